// The result window at the end of a level ("exit_splash" of layers 0 and 2): the level score,
// the bonus and their sum, the rank title, the time, and up to 14 stars for the running
// physics level's place in its group of levels. The callers set score, bonus and time, then
// show it.
#pragma once

#include "gui/dialog.h"

class hgeSprite;

class CLevelEndDialog : public CXDialog {
public:
    static constexpr int kMaxStars = 14;

    void Render() override;
    void Update(float dt) override;
    void Clear() override;
    bool Load() override;
    void Show() override;

    // The stars of the running physics level; the count as it was without one.
    void CountStars();

    int bonus = 0;
    int score = 0;
    hgeSprite* star_sprite = nullptr;
    int star_count = 0;  // 0-14
    float time = 0.0f;   // seconds

private:
    void FillTexts();
};
