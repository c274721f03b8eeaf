// The portrait ("korum_dialog"): the photograph "spt_korum" full screen on black, slowly
// zooming out, between a fade in from black and a fade out to black; it closes by itself
// after the "time" of its GUI file.
#pragma once

#include "core/engine/vector.h"
#include "dialogs/blender_dialog.h"

class hgeSprite;

class CKorumBellweth : public CBlenderDialog {
public:
    void Render() override;
    void Update(float dt) override;
    // Reads "photo_x", "photo_y" and "time"; the portrait draws no frame and no children.
    bool Load() override;
    // Every show starts the time and the zoom again, so a second show closes by itself too.
    void Show() override;
    [[nodiscard]] bool PlaysOpenSound() override { return false; }

    [[nodiscard]] float GetZoom() const { return zoom_; }

private:
    hgeSprite* photo_ = nullptr;
    hgeVector photoPos_;
    float showTime_ = 0.0f;
    float remaining_ = 0.0f;
    bool closeRequested_ = false;
    float zoom_ = 1.0f;
};
