/*
 * Draws a notebook of two-page spreads by joining page descriptions read from XML with the current
 * profile's progress, which says what spreads exist and which entries are earned. Load reads the
 * pages and resolves their sprites, Show takes the spread index from the profile, and turning
 * moves that index and writes it back. Rendering uses the index to find the spread and draws the
 * earned entries of both sides. The progress pointer is fetched again on use and not kept as a
 * member.
 */
#include "dialogs/notepad_dialog.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "dialogs/dialog_helpers.h"
#include "dialogs/player_progress.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr const char* kPagesFile = "data/Scripts/Notepad/pages.xml";

}  // namespace

CNotePadDialog::CNotePadDialog() = default;

CNotePadDialog::~CNotePadDialog() {
    // The cast matches the pointer given to Subscribe in Load. With two base classes, the address
    // of another base could differ and leave the subscriptions in place.
    g_eventDispatcher.RemoveSubscriber(static_cast<CXDialog*>(this));
}

bool CNotePadDialog::Load() {
    CXDialog::Load();
    ClearAlpha();
    if (CBaseGui* next = FindChild("button_next")) {
        g_eventDispatcher.Subscribe(0, kGuiClick, next, static_cast<CXDialog*>(this), TurnForward);
    }
    if (CBaseGui* prev = FindChild("button_prev")) {
        g_eventDispatcher.Subscribe(0, kGuiClick, prev, static_cast<CXDialog*>(this), TurnBack);
    }
    if (!LoadXmlWithPackFallback(kPagesFile, "NotePad", &desc_)) {
        g_hge->System_Log("Notepad pages %s cannot be read or have no root NotePad; the notebook is empty",
                          kPagesFile);
        // The dialog still counts as loaded. resources_ stays null here, so ResolveSprites, which
        // dereferences it, must not run.
        return true;
    }
    // The manager owns the sprites it hands out, so it must live as long as the raw pointers in
    // nodeSprites_.
    resources_ = std::make_unique<hgeResourceManager>(desc_.resources.c_str());
    ResolveSprites();
    return true;
}

void CNotePadDialog::ResolveSprites() {
    nodeSprites_.clear();
    for (const TNotePadPage& page : desc_.pages) {
        std::vector<hgeSprite*>& sprites = nodeSprites_.emplace_back();
        for (const TNotePadNode& node : page.nodes) {
            hgeSprite* sprite = resources_->GetSprite(node.sprite.c_str());
            if (sprite == nullptr) {
                g_hge->System_Log("Notepad page %d: no sprite %s; the entry is not drawn", page.block_num,
                                  node.sprite.c_str());
            }
            // A null is stored too, since RenderPage finds a sprite by its entry's position: with
            // the second of three missing, the list is sprite, null, sprite, and the third keeps
            // index 2.
            sprites.push_back(sprite);
        }
    }
}

void CNotePadDialog::Update(float dt) {
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
}

void CNotePadDialog::Show() {
    CXDialog::Show();
    if (const TProfileProgress* progress = CurrentPlayerProgress()) {
        // The saved index is taken as it is; Render checks it against the number of spreads before
        // use.
        currentSpread_ = progress->notePadCurrentPage;
        LogMissingPages(*progress);
    }
    RefreshButtons();
}

// A spread may name a page the description lacks: that side stays empty. A free side (-1)
// is no page at all.
void CNotePadDialog::LogMissingPages(const TProfileProgress& progress) const {
    constexpr int kFreeSide = -1;
    for (const TNotePadEntry& spread : progress.notePadEntries) {
        for (const int blockNum : {spread.valueA, spread.valueB}) {
            if (blockNum != kFreeSide && FindPage(blockNum) == nullptr) {
                g_hge->System_Log("Notepad: no page %d in %s; that side stays empty", blockNum, kPagesFile);
            }
        }
    }
}

void CNotePadDialog::TurnToBlock(int blockNum) {
    TProfileProgress* progress = CurrentPlayerProgress();
    if (progress == nullptr) {
        return;
    }
    const std::vector<TNotePadEntry>& spreads = progress->notePadEntries;
    const auto found = std::find_if(spreads.begin(), spreads.end(), [&](const TNotePadEntry& spread) {
        // -1 marks a free side, so without this test it would match the first half-empty spread.
        // With spreads (1, 2) and (3, -1), block 3 gives index 1 and -1 gives none.
        return blockNum != -1 && (spread.valueA == blockNum || spread.valueB == blockNum);
    });
    if (found != spreads.end()) {
        currentSpread_ = static_cast<int>(found - spreads.begin());
        progress->notePadCurrentPage = currentSpread_;
    }
    RefreshButtons();
}

const TNotePadPage* CNotePadDialog::FindPage(int blockNum) const {
    const auto found = std::find_if(desc_.pages.begin(), desc_.pages.end(),
                                    [&](const TNotePadPage& page) { return page.block_num == blockNum; });
    // Points into desc_.pages; RenderPage relies on that to work out the page's index.
    return found != desc_.pages.end() ? &*found : nullptr;
}

void CNotePadDialog::TurnForward(void*, void* dialog) {
    // The void pointer was made from a CXDialog pointer, so it goes back to that type before the
    // downcast.
    static_cast<CNotePadDialog*>(static_cast<CXDialog*>(dialog))->Turn(1);
}

void CNotePadDialog::TurnBack(void*, void* dialog) {
    static_cast<CNotePadDialog*>(static_cast<CXDialog*>(dialog))->Turn(-1);
}

// A turn stays within the spreads: a spread one past the last would open on two blank pages.
void CNotePadDialog::Turn(int step) {
    TProfileProgress* progress = CurrentPlayerProgress();
    if (progress == nullptr) {
        return;
    }
    const int last = static_cast<int>(progress->notePadEntries.size()) - 1;
    // The lower bound is applied last: without spreads, last is -1 and the outer max still gives
    // 0. With three spreads, a step forward from 2 gives min(3, 2) and stays at 2.
    currentSpread_ = std::max(0, std::min(currentSpread_ + step, last));
    RefreshButtons();
    progress->notePadCurrentPage = currentSpread_;
}

void CNotePadDialog::RefreshButtons() {
    const TProfileProgress* progress = CurrentPlayerProgress();
    const int count = progress != nullptr ? static_cast<int>(progress->notePadEntries.size()) : 0;
    // With three spreads this shows at 0 and 1 and hides at 2; with a single spread both buttons
    // hide.
    SetShownAndEnabled(FindChild("button_next"), count > 0 && currentSpread_ != count - 1);
    SetShownAndEnabled(FindChild("button_prev"), count > 0 && currentSpread_ != 0);
    // An empty notebook says so instead of opening on two blank pages.
    SetShownAndEnabled(FindChild("text_no_notes"), count == 0);
}

void CNotePadDialog::Render() {
    CXDialog::Render();
    CBlackBlender::Render();
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (progress != nullptr && currentSpread_ >= 0 &&
        currentSpread_ < static_cast<int>(progress->notePadEntries.size())) {
        const TNotePadEntry& spread = progress->notePadEntries[static_cast<size_t>(currentSpread_)];
        RenderPage(*progress, spread.valueA, desc_.delta_left);
        RenderPage(*progress, spread.valueB, desc_.delta_right);
    }
    // The flag is global and must be cleared after this second pass, or later rendering would
    // still see it set.
    g_manualRenderPass = true;
    CXDialog::Render();
    g_manualRenderPass = false;
}

void CNotePadDialog::RenderPage(const TProfileProgress& progress, int blockNum, const hgeVector& side) {
    const TNotePadPage* page = FindPage(blockNum);
    const auto& earnedPages = progress.notePadState.notePadPages;
    const auto earned = std::find_if(earnedPages.begin(), earnedPages.end(),
                                     [&](const auto& candidate) { return candidate.page == blockNum; });
    if (page == nullptr || earned == earnedPages.end()) {
        return;
    }
    // The pointer difference is the page's index, 2 for the third page, and ResolveSprites made
    // one sprite list per page in that order.
    const std::vector<hgeSprite*>& sprites = nodeSprites_[static_cast<size_t>(page - desc_.pages.data())];
    const uint32_t colour = WhiteWithAlpha(alpha);
    for (const int number : earned->numbers) {
        const auto node =
            std::find_if(page->nodes.begin(), page->nodes.end(),
                         [&](const TNotePadNode& candidate) { return candidate.node_num == number; });
        if (node == page->nodes.end()) {
            continue;
        }
        if (hgeSprite* sprite = sprites[static_cast<size_t>(node - page->nodes.begin())]) {
            // The side offset lets one entry position serve either half: with x values of 100 for
            // pos, 20 for the entry and 300 for the side, it is drawn at 420.
            DrawSpriteAt(sprite, pos + node->delta + side, 0.0f, 1.0f, 1.0f, &colour);
        }
    }
}
