// The help book of the main menu and the physics screen ("help_global"): each page is a
// picture, the profile lists the page numbers the player may see, and the page being left
// fades out over the new one. The pictures come from the dialog's own keys: "pages_res" is
// a resource script the dialog owns and "pages" lists its sprite names, page number k
// selecting the k-th name.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/dialog.h"
#include "services/media/black_blender.h"

class hgeResourceManager;
class hgeSprite;

class CGlobalHelpDialog : public CXDialog, public CBlackBlender {
public:
    CGlobalHelpDialog();
    ~CGlobalHelpDialog() override;

    void Render() override;
    void Update(float dt) override;
    void Clear() override;
    bool Load() override;
    // Always closes with OK.
    void Close(int result) override;
    void Show() override;

    // The current page's picture onto "MainBackGround"; a page number without a picture
    // leaves only the dialog's frame.
    void ShowPage();
    // Ignored while the previous turn still fades or when there is no page to turn to.
    void TurnPage(bool forward);

    std::unique_ptr<hgeResourceManager> resources;
    std::vector<hgeSprite*> page_pictures;  // null where a named sprite is missing
    int page = 0;                           // position in the profile's page numbers
    hgeSprite* fading_picture = nullptr;    // the page being left, while it fades
    float fade_alpha = 0.0f;

private:
    void LoadPages();
    void RenderPage(const char* name);
    // Buttons shown and enabled, except "button_next" on the last page and "button_prev"
    // on the first, or with no page at all.
    void UpdateButtons();
    // Null without a current profile.
    [[nodiscard]] static const std::vector<int32_t>* PageNumbers();
    // Null for a page position or number without a picture.
    [[nodiscard]] hgeSprite* PictureAt(int position) const;
    void SubscribeButton(const char* name, void (*handler)(void*, void*));
    static void OnNext(void* sender, void* dialog);
    static void OnPrev(void* sender, void* dialog);
    static void OnBlack(void* sender, void* dialog);
};
