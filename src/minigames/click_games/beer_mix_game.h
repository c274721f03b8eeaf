// The pouring game (game type 59): vessels ("mutex" 0) hold whole units of liquid, shown by
// their state (state index = units; a vessel holds one unit less than it has states). A click
// takes a vessel that is not empty, a second click on another that is not full pours as much
// as fits: the taken vessel fades out, its pouring picture ("mutex" 1 with the vessel's
// "second_mutex") and the pouring clip play at the other one, whose level cross-fades to the
// new one. A click on nothing puts the taken vessel back. "words" lists the levels at start,
// "matrix_fill" the target of each vessel (-1 none); the game is solved 0.7 s after any vessel
// holds its target. Each vessel's "int_vec_array" names its clip per destination: the entry
// whose "int_value" is the destination's "second_mutex" gives the clip ("string_value"), its
// offset from the destination ("vec_value"), whether the clip and the vessel are mirrored
// ("bool_value") and the clip's own offset ("vec_value2").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "minigames/press_games/press_buttons_game.h"

class CTheoraObject;
class hgeSprite;

class CBeerMixGame : public CPressButtonsGame {
public:
    static constexpr int kVessel = 0;
    static constexpr int kPouringPicture = 1;

    enum PourState {
        kIdle = 0,
        kTaken = 1,  // a vessel taken, waiting for the click on the other one
        kPour = 2,
        kLift = 3,  // the taken vessel fades out
        kClip = 4,
        kAfter = 5,
        kFinish = 6,
        kSolved = 7,  // input locked for good
    };

    CBeerMixGame();
    ~CBeerMixGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // Every cell's state, mirror flag and own-drawing flag.
    [[nodiscard]] std::string Serialize() override;
    // Refuses a text whose lists are shorter than the cells or that names a state a cell lacks.
    bool Deserialize(const std::string& text) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool CellSetsCursor(TSpriteStates* cell) override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell != nullptr && cell->mutex == kVessel; }
    // The game draws its vessels and pouring pictures itself, in its own order.
    [[nodiscard]] bool IsCellVisible(int index) override;

    // The units the vessel holds when full: its states less one.
    [[nodiscard]] static int Capacity(const TSpriteStates& vessel);
    [[nodiscard]] bool ClipPlaying() const;

    std::vector<TSpriteStates*> m_vessels;
    std::vector<int> m_initialLevels;  // one per vessel at most
    std::vector<int> m_targets;        // one per vessel at most; -1 none
    TSpriteStates* m_source = nullptr;
    TSpriteStates* m_picture = nullptr;  // the source's pouring picture
    TSpriteStates* m_destination = nullptr;
    hgeVector m_sourceHome;
    int m_pourState = kIdle;
    bool m_pickLock = false;  // a cancelled take keeps its click from taking again at once
    int m_framesSinceLock = 0;
    std::unique_ptr<CTheoraObject> m_clip;
    bool m_clipMirrored = false;
    bool m_clipStarted = false;
    hgeVector m_clipPosition;
    hgeVector m_clipOffset;
    // The level cross-fade and the vessel it is drawn on: the vessel poured into, not the
    // destination of the moment, which may be another vessel before the fade has ended.
    TSpriteStates* m_fadeVessel = nullptr;
    hgeSprite* m_oldLevelSprite = nullptr;
    hgeSprite* m_newLevelSprite = nullptr;
    float m_fadeAlpha = 0.0f;
    float m_fadeSpeed = 100.0f;
    float m_fadeDelay = 0.0f;
    float m_sourceAlpha = 255.0f;
    float m_solveDelay = 0.0f;
    bool m_solveArmed = false;

private:
    void UpdateFade(float dt);
    void UpdateIdle(const hgeVector& mouse);
    void UpdateTaken(const hgeVector& mouse, bool newPress);
    void UpdateLift();
    void Pour();
    void StartClip();
    void UpdateClip(float dt);
    void UpdateAfter();
    void Finish();
    // The first vessel under the point that passes the test; null when none.
    template <class Test>
    [[nodiscard]] TSpriteStates* VesselUnder(const hgeVector& point, Test test);
    // Every vessel but the spare loses its glow, then the given one glows (the spare too).
    void GlowOnly(TSpriteStates* vessel, const TSpriteStates* spare);
    [[nodiscard]] TSpriteStates* PouringPictureOf(const TSpriteStates& vessel);
    void StopClip();
    // The vessel of the level cross-fade shows its old and new level pictures over its first.
    void RenderVessel(TSpriteStates* vessel);
    void RenderSource();

    bool m_buttonWasDown = true;
};
