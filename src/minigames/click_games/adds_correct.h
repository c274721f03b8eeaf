// Add the right ingredient (game type 22): the icon of the wanted ingredient shows over the
// pot; the player takes an ingredient cell with a click and drops it with a second click
// on the pot (the opaque pixels of "mask_boiler"). A right drop counts, a wrong one starts
// the count again; "max_count" right drops in a row solve it. Steam over the pot tells
// right from wrong for "steam_time" seconds; a fire burns under it. No save text.
#pragma once

#include "minigames/framework/template_mini_game.h"

class CAddsCorrect : public CTemplateMiniGame {
public:
    CAddsCorrect() = default;
    ~CAddsCorrect() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override { return m_hits >= m_wordsDesc.max_count; }

    enum Feedback { kFeedbackIdle = 0, kFeedbackRight = 1, kFeedbackWrong = 2, kFeedbackShowing = 3 };
    enum Click { kNothingTaken = 0, kTaken = 1, kDropped = 2 };

    int m_fireEmitter = -1;
    int m_idleSteam = -1;
    int m_rightSteam = -1;
    int m_wrongSteam = -1;
    float m_feedbackTimer = 0.0f;
    int m_target = -1;  // the wanted cell's index; -1 without cells
    int m_hits = 0;
    bool m_leftWasDown = false;
    int m_feedback = kFeedbackIdle;
    int m_click = kNothingTaken;

protected:
    // The emitters and the first wanted cell, once the description is read.
    void AttachResources() override;

private:
    void ReleaseEmitters();
    void DrawTarget();
    void UpdateFeedback(float dt);
    void Judge();
    [[nodiscard]] bool OverPot(const hgeVector& mouse) const;
    [[nodiscard]] hgeVector FieldOrigin() const { return m_puzzleDesc.field_data.position; }
};
