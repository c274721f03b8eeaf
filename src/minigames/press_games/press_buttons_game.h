// The press-sequence game (game type 21) and the base of the games that reuse its
// demonstration: button cells ("mutex" below 100) must be pressed in the order of "words",
// or of the phrases of "words_array" one after another. The game first presses the cells
// itself; a wrong entry flashes the overlay "mask_spt" and starts again from phrase 0. With
// the replay switch (entry 0 of "int_vec_array") the whole order is played back once the
// last phrase is entered. Derived games: change_display_game.h, medical_puzzle_game.h.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "minigames/framework/template_mini_game.h"

class CPressButtonsGame : public CTemplateMiniGame {
public:
    enum SequenceState {
        kPause = 0,        // waiting before the first demonstration
        kPlayerTurn = 1,   // only now do the buttons take presses
        kDemonstrating = 2,
        kFlash = 3,        // the overlay fades in and out
        kBlocked = 4,      // set by derived games; nothing runs
        kReplay = 5,       // the whole order played back after the last phrase
        kDone = 6,
    };
    // Cells whose "mutex" is below this are buttons.
    static constexpr int kButtonLimit = 100;

    CPressButtonsGame() = default;
    ~CPressButtonsGame() override = default;

    // The field's own set-up only; "super_light" makes every button glow.
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    // No save state: a resumed game starts again from its pause.
    [[nodiscard]] std::string Serialize() override { return {}; }
    bool Deserialize(const std::string& /*text*/) override { return true; }
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // The current phrase is demonstrated again at once.
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    // Appends the cell indices of the text (decimal numbers separated by single spaces) to
    // the target; with clear, both sequences are emptied first. An empty text adds nothing.
    void LoadSequence(const std::string& text, bool clear);
    // Presses the cell of target entry step as the player would; an entry naming no cell
    // is skipped.
    void PressDemoCell(int step);
    // The last presses equal the target. An empty target asks for nothing and always matches.
    [[nodiscard]] bool SequenceMatches() const;
    void OnWrongSequence();
    // Whether the cell's press was the demonstration's (the report is then used up); games
    // that take presses of their own drop those reports as this game does.
    [[nodiscard]] bool TakeDemoPress(int index) { return m_demoPending.erase(index) != 0; }
    // A reset lets go of the cells the demonstration holds down: their presses will never be
    // reported, and a report kept waiting would swallow the player's next press of the cell.
    void ForgetReleasedDemoPresses();

    std::vector<int> m_target;
    std::vector<int> m_input;  // a window of the last presses, never longer than the target
    int m_stepIndex = 0;
    float m_stepTimer = 0.0f;
    float m_pauseTimer = 0.0f;
    int m_phraseIndex = 0;
    float m_effectTimer = 0.0f;
    int m_state = kPlayerTurn;
    int m_flashPhase = 0;  // 0 fading in, 1 fading out

private:
    void UpdateState(float dt);
    void UpdateDemonstration(float dt);
    // The mask alpha moves at the engine's frame time, like every approach.
    void UpdateFlash();
    void UpdateReplay(float dt);
    void OnSequenceSolved();
    void StartReplay();
    // Both effects stopped at once, then the one given started for two seconds.
    void PlayEffect(int handle);
    [[nodiscard]] bool ReplayWanted() const;

    // Cells pressed by the demonstration whose press has not been reported yet: their
    // reports are part of the show, never the player's entry.
    std::set<int> m_demoPending;
};
