// The credits of the main menu ("credits_dialog"): pairs of a role line and a name line
// roll up through a window, fading in inside it and out beyond it, over and over, while a
// looping clip plays beside them.
#pragma once

#include <memory>

#include "data/records/dialog_desc.h"
#include "gui/dialog.h"
#include "services/media/theora_object.h"

class CRichText;
class CText;

class CCredits : public CXDialog {
public:
    CCredits();
    ~CCredits() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void Close(int result) override;
    void OnClosed() override;
    void Show() override;

    TCredits credits;
    CText* token = nullptr;     // the role line's template
    CRichText* text = nullptr;  // the name line's template
    float role_gap = 0.0f;      // between a role line and its name line
    float entry_gap = 0.0f;     // between entries
    float scroll = 0.0f;        // how far the roll has moved
    bool shown_something = false;
    std::unique_ptr<CTheoraObject> video;
    std::string video_file;
    hgeVector video_pos;

private:
    void LoadCredits();
    void RestartRoll(float from);
    // True when the entry was visible this frame.
    bool RenderEntry(TUniVec& entry, float y);
    void DestroyVideo();
};
