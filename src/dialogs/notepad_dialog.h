// The notebook ("notepad_dialog"): spreads of two facing pages whose earned entries come
// from the current profile; "button_next" and "button_prev" turn the spreads, and
// "text_no_notes", when the layout has it, shows only while there is no spread. The pages are
// declared in "data/Scripts/Notepad/pages.xml" (root "NotePad").
#pragma once

#include <memory>
#include <vector>

#include "data/records/notepad_desc.h"
#include "gui/dialog.h"
#include "services/media/black_blender.h"

class hgeResourceManager;
class hgeSprite;
struct TProfileProgress;

class CNotePadDialog : public CXDialog, public CBlackBlender {
public:
    CNotePadDialog();
    ~CNotePadDialog() override;

    // The controls without "manual_render", the fade, the current spread's entries, then the
    // controls with "manual_render".
    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    // Opens on the spread the profile saved.
    void Show() override;

    // Makes the first spread holding the page current (and saved in the profile); -1 or a
    // page on no spread only refreshes the buttons.
    void TurnToBlock(int blockNum);
    // The first page of the description with that number; null when none.
    [[nodiscard]] const TNotePadPage* FindPage(int blockNum) const;

private:
    static void TurnForward(void* sender, void* dialog);
    static void TurnBack(void* sender, void* dialog);
    void Turn(int step);
    void RefreshButtons();
    void ResolveSprites();
    void LogMissingPages(const TProfileProgress& progress) const;
    void RenderPage(const TProfileProgress& progress, int blockNum, const hgeVector& side);

    TNodePad desc_;
    // The sprite of every entry of every page of desc_, in the same order; null when missing.
    std::vector<std::vector<hgeSprite*>> nodeSprites_;
    std::unique_ptr<hgeResourceManager> resources_;
    int currentSpread_ = 0;
};
