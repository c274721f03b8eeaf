/*
 * Runs the location map: it works out the state of each place, draws the matching picture and
 * turns a click into a jump to another game. SetNotePad must come before Show, which loads the
 * sprites and settles which places have hints, were visited, can be reached and are current.
 * Update then tests the pointer against the places and leaves hover state in them, and Render
 * turns that state into pictures through PageSprite. The places vector runs parallel to the map's
 * pages, so the loops start at 1 and stop at the shorter of the two.
 */
#include "dialogs/map_dialog.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/mouse.h"
#include "core/text.h"
#include "data/records/game_desc.h"
#include "dialogs/control_text.h"
#include "dialogs/dialog_helpers.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "gui/text.h"
#include "scenes/location_state.h"
#include "scenes/profile_manager.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"
#include "services/render_targets.h"

namespace {

// At this speed the full glow of 73 takes about 0.15 seconds to build up or die away.
constexpr float kGlowSpeed = 500.0f;  // alpha units per second
constexpr float kHitAlpha = 0.5f;
constexpr int kPlaceCursor = 8;
constexpr float kDebugStep = 0.1f;
constexpr float kDebugShiftStep = 2.0f;

// The arrow keys held now, as one step of the debug placement.
hgeVector DebugStep() {
    // The step is per update and not scaled by time; opposite keys held together cancel out.
    const float step = g_hge->Input_GetKeyState(HGEK_SHIFT) ? kDebugShiftStep : kDebugStep;
    hgeVector delta;
    delta.x += g_hge->Input_GetKeyState(HGEK_LEFT) ? -step : 0.0f;
    delta.x += g_hge->Input_GetKeyState(HGEK_RIGHT) ? step : 0.0f;
    delta.y += g_hge->Input_GetKeyState(HGEK_UP) ? -step : 0.0f;
    delta.y += g_hge->Input_GetKeyState(HGEK_DOWN) ? step : 0.0f;
    return delta;
}

}  // namespace

bool CMapDialog::Load() {
    CXDialog::Load();
    desc_offset = {GetPropertyFloat("delta_x_desc"), GetPropertyFloat("delta_y_desc")};
    desc_text = dynamic_cast<CText*>(FindChild("template_desc_text"));
    ok_button = FindChild("button_ok");
    return true;
}

void CMapDialog::SetNotePad(const TNodePad& notepad, hgeResourceManager* mapResources) {
    map = notepad;
    resources = mapResources;
    // Fresh places drop the sprite pointers taken from the former resources. Until Show fills them
    // again a place has no sprites, and PageSprite returns null for it.
    places.assign(map.pages.size(), Place{});
    debug_page = -1;
    current_page = -1;
}

void CMapDialog::Show() {
    CXDialog::Show();
    // FindCurrentPage uses the current game without a check of its own, so this test must stay
    // ahead of it.
    if (g_controllerHooks.currentGame() == nullptr) {
        return;
    }
    picked = false;
    const TGame* record = g_controllerHooks.currentGameRecord();
    current_game = record != nullptr ? record->n : -1;
    debug_page = -1;
    current_page = -1;
    // One page means the dialog's own page and no places. FindCurrentPage also starts its search
    // at begin() + 1, which needs at least one page to be valid.
    if (resources == nullptr || map.pages.size() < 2) {
        return;
    }
    places.resize(map.pages.size());
    PreparePlaces();
    FindCurrentPage();
}

void CMapDialog::PreparePlaces() {
    for (size_t page = 1; page < map.pages.size(); ++page) {
        TNotePadPage& record = map.pages[page];
        Place& place = places[page];
        // Forgetting the last picture lets the first frame of this showing choose by state again,
        // even while result_ok is still set from an earlier one.
        place.last_drawn = nullptr;
        place.sprites.assign(record.nodes.size(), nullptr);
        for (size_t node = 0; node < record.nodes.size(); ++node) {
            TNotePadNode& entry = record.nodes[node];
            // Each node takes the page's position in place of its own, so a place does not shift
            // when its picture changes, and the hit test can use node 0 for whichever sprite it
            // tests. It also undoes debug moves at the next Show, as those change only the nodes.
            entry.delta = record.delta;
            place.sprites[node] = resources->GetSprite(entry.sprite.c_str());
            // A node with an empty sprite name is passed over without a log line; the null sprite
            // stays in the list to keep the indexes in step with the nodes.
            if (place.sprites[node] == nullptr && !entry.sprite.empty()) {
                g_hge->System_Log("Location map: no sprite '%s' for node %zu of game %d",
                                  entry.sprite.c_str(), node, record.block_num);
            }
        }
        place.hint = HasHintInPage(record.block_num);
        place.visited = IsPageVisited(record.block_num);
    }
}

// The game being played, or the one the sub-location's state stored when the current game
// asks for that, is the current page; the current game can lead to the others it finds a
// way to. The current place itself is always within reach, so it can be clicked to close
// the map where the player stands.
void CMapDialog::FindCurrentPage() {
    const TLocationState* state = g_controllerHooks.currentSubLocationState();
    const bool marksStored = state != nullptr && g_controllerHooks.mapMarksStoredGame();
    const auto stored = std::find_if(map.pages.begin() + 1, map.pages.end(), [&](const TNotePadPage& page) {
        // The state is read only when marksStored holds, which already requires it to be non-null.
        return marksStored && page.block_num == state->storedNumber;
    });
    if (stored != map.pages.end()) {
        current_game = stored->block_num;
    }
    CBaseGame* game = g_controllerHooks.currentGame();
    for (size_t page = 1; page < map.pages.size(); ++page) {
        const int block = map.pages[page].block_num;
        // The first page with the current game's number wins. A second page with the same number
        // would go to the other branch and need a hint path like any other place.
        if (current_page == -1 && current_game != -1 && block == current_game) {
            current_page = static_cast<int>(page);
            places[page].available = true;
        } else {
            places[page].available = game->FindHintObjectInRoom(block) != nullptr;
        }
    }
}

bool CMapDialog::HasHintInPage(int blockNum) {
    CBaseGame* game = g_controllerHooks.currentGame();
    const TGame* record = g_controllerHooks.currentGameRecord();
    if (game == nullptr || record == nullptr) {
        return false;
    }
    // The flag is up only while the search runs. Both branches meet at the reset below, so an
    // early return added between them would leave it set on the game.
    game->m_hintSearch = true;
    CWorldObject* found = nullptr;
    if (blockNum == record->n) {
        game->ResetHintHistory();
        CWorldObject* secondary = nullptr;
        found = game->PickHintObject(&secondary);
    } else {
        found = game->ShowHintFor(blockNum);
    }
    game->m_hintSearch = false;
    return found != nullptr;
}

bool CMapDialog::IsPageVisited(int blockNum) {
    const TGame* record = g_controllerHooks.currentGameRecord();
    if (g_profileManager.GetCurrentProfile() == nullptr || g_controllerHooks.currentGame() == nullptr ||
        record == nullptr) {
        return false;
    }
    // The game being played counts as visited even when the sub-location has no saved state or
    // does not list it yet.
    if (blockNum == record->n) {
        return true;
    }
    // The sub-location's games are those of its number set and those whose state it keeps,
    // stored when the player left them.
    const TLocationState* state = g_controllerHooks.currentSubLocationState();
    return state != nullptr && (state->gameNumberSet.contains(blockNum) || state->gameStateTexts.contains(blockNum));
}

hgeSprite* CMapDialog::PageSprite(size_t page, hgeVector* position, hgeSprite* find) const {
    if (page >= map.pages.size() || page >= places.size()) {
        return nullptr;
    }
    const std::vector<TNotePadNode>& nodes = map.pages[page].nodes;
    const Place& place = places[page];
    // Nodes and sprites can differ in length, for instance before Show has loaded the sprites; the
    // smaller count keeps each index valid in both.
    const size_t count = std::min(nodes.size(), place.sprites.size());
    // This search comes before the visited test, so a picture already drawn is found again
    // whatever the place's state is now.
    if (find != nullptr) {
        const auto found = std::find(place.sprites.begin(), place.sprites.begin() + count, find);
        if (found == place.sprites.begin() + count) {
            return nullptr;
        }
        *position = nodes[static_cast<size_t>(found - place.sprites.begin())].delta;
        return find;
    }
    if (count == 0 || !place.visited) {
        return nullptr;
    }
    int node = place.hover_node >= 0 ? place.hover_node : kDefault;
    // The order of the tests sets the priority: current, then locked, then hint, then plain hover.
    // A reachable place with a hint under the pointer (hover_node 1) asks for node 3; if its page
    // has only two nodes, it gets node 0 instead. The sprite returned can still be null where the
    // resources lacked its name.
    if (static_cast<int>(page) == current_page) {
        node = kCurrent;
    } else if (!place.available) {
        // A locked place does not fall back to the default picture: with four nodes or fewer it is
        // not drawn at all, so it does not look open.
        if (count <= kLocked) {
            return nullptr;
        }
        node = kLocked;
    } else if (place.hint) {
        node = place.hover_node == kHovered ? kHintHovered : kHint;
    }
    // A page with fewer nodes than its state asks for shows its default picture.
    const size_t chosen = static_cast<size_t>(node) < count ? static_cast<size_t>(node) : size_t{kDefault};
    *position = nodes[chosen].delta;
    return place.sprites[chosen];
}

hgeSprite* CMapDialog::PageHoverSprite(size_t page, hgeVector* position) const {
    if (page >= map.pages.size() || page >= places.size() || map.pages[page].nodes.empty() ||
        !places[page].visited) {
        return nullptr;
    }
    const std::vector<hgeSprite*>& sprites = places[page].sprites;
    // A separate hit area keeps the clickable shape the same whichever picture the place shows.
    if (map.pages[page].nodes.size() > kHitArea && sprites.size() > kHitArea &&
        sprites[kHitArea] != nullptr) {
        return sprites[kHitArea];
    }
    return PageSprite(page, position, nullptr);
}

hgeSprite* CMapDialog::FirstNodeSprite(size_t page) const {
    if (page >= map.pages.size() || page >= places.size() || map.pages[page].nodes.empty() ||
        !places[page].visited) {
        return nullptr;
    }
    const std::vector<hgeSprite*>& sprites = places[page].sprites;
    const auto found =
        std::find_if(sprites.begin(), sprites.end(), [](hgeSprite* sprite) { return sprite != nullptr; });
    return found != sprites.end() ? *found : nullptr;
}

void CMapDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (desc_text != nullptr) {
        desc_text->Update(dt);
        // The text is emptied on each update and written again by UpdatePlace for a hovered place,
        // so the description goes away once the pointer leaves.
        desc_text->SetText(L"");
    }
    // A closing map takes no more picks: closing runs this update once more while the
    // button that picked is still held.
    if (state == kClosed) {
        return;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // The right button counts only with cheats on; it chooses the page that the arrow keys move.
    const bool right = g_cheatsOn && g_hge->Input_GetKeyState(HGEK_RBUTTON);
    MoveDebugPage();
    const size_t count = std::min(map.pages.size(), places.size());
    for (size_t page = 1; page < count; ++page) {
        // The loop ends at the first pick, so one click where places overlap cannot start two
        // jumps.
        if (UpdatePlace(page, mouse, left, right, dt)) {
            break;
        }
    }
}

void CMapDialog::MoveDebugPage() {
    if (debug_page < 1 || static_cast<size_t>(debug_page) >= map.pages.size()) {
        return;
    }
    std::vector<TNotePadNode>& nodes = map.pages[static_cast<size_t>(debug_page)].nodes;
    const hgeVector step = DebugStep();
    for (TNotePadNode& node : nodes) {
        // The nodes move together, which keeps them at the one position the hit test relies on.
        node.delta = node.delta + step;
    }
    if (!nodes.empty()) {
        SetControlText(FindChild("pos_debug"), FormatTextW(L"X: %d Y: %d", static_cast<int>(nodes[0].delta.x),
                                                           static_cast<int>(nodes[0].delta.y)));
    }
}

bool CMapDialog::UpdatePlace(size_t page, const hgeVector& mouse, bool left, bool right, float dt) {
    Place& place = places[page];
    // The glow follows the hover found in the previous update, as the flag is cleared just below
    // and set again only after the hit test. Doing this before the early returns lets the glow
    // fade on a place that can no longer be hovered.
    ApproachValue(&place.glow, place.hovered ? kGlowAlpha : 0.0f, kGlowSpeed);
    place.hovered = false;
    // The right button lets a locked place through to be chosen for moving. One not visited still
    // ends below, because both sprite lookups return null for it.
    if (!(place.available && place.visited) && !right) {
        return false;
    }
    // Resetting the node before the lookup makes the test use the picture without hover. Otherwise
    // a hovered picture of another shape could change the result from one update to the next.
    place.hover_node = kDefault;
    hgeVector unused;
    hgeSprite* sprite = PageHoverSprite(page, &unused);
    if (sprite == nullptr) {
        sprite = FirstNodeSprite(page);
    }
    const TNotePadPage& record = map.pages[page];
    if (sprite == nullptr || record.nodes.empty() ||
        !HitTestSpritePixel(sprite, mouse - record.nodes[0].delta, 0.0f, kHitAlpha, false, false, 0, false,
                            false)) {
        return false;
    }
    place.hovered = true;
    SetControlText(desc_text, g_localizationTable.Localize(record.desc.c_str()));
    if (right) {
        debug_page = static_cast<int>(page);
    }
    place.hover_node = kHovered;
    if (left) {
        Pick(page, dt);
        return true;
    }
    g_cursorManager.SetCursorKind(kPlaceCursor);
    return false;
}

void CMapDialog::Pick(size_t page, float dt) {
    // The index is -1 when no page matched the current game, hence the range check.
    if (current_page >= 1 && static_cast<size_t>(current_page) < places.size()) {
        places[static_cast<size_t>(current_page)].available = true;
    }
    picked = true;
    Close(1);
    // Picking the place where the player already stands only closes the map.
    if (g_controllerHooks.currentGame() != nullptr && static_cast<int>(page) != current_page) {
        g_controllerHooks.jumpFromMap(map.pages[page].block_num, dt);
    }
}

void CMapDialog::Render() {
    // The game's picture goes under the dialog with the effect's own alpha; it is left out while a
    // game is fading.
    if (g_controllerHooks.fadingGame() == nullptr) {
        const RenderTargetEntry* game = g_renderTargets.Find("GameTexture2");
        if (game != nullptr && game->sprite != nullptr) {
            const uint32_t colour = WhiteWithAlpha(static_cast<int>(effect_alpha));
            DrawSpriteAt(game->sprite.get(), hgeVector(), 0.0f, 1.0f, 1.0f, &colour);
        }
    }
    CXDialog::Render();
    const size_t count = std::min(map.pages.size(), places.size());
    for (size_t page = 1; page < count; ++page) {
        RenderPlace(page);
    }
    if (ok_button != nullptr) {
        // The button is drawn after the places so that none of them can cover it; the description
        // follows and lies on top of both.
        RenderChildInPlace(*this, *ok_button);
    }
    RenderDescription();
}

// After a showing that ended with OK each place keeps the picture of its first frame.
void CMapDialog::RenderPlace(size_t page) {
    Place& place = places[page];
    hgeVector position;
    hgeSprite* sprite = PageSprite(page, &position, result_ok ? place.last_drawn : nullptr);
    if (sprite == nullptr) {
        return;
    }
    // Remembered on each drawn frame, so once result_ok is set the next frame asks for this same
    // sprite.
    place.last_drawn = sprite;
    const uint32_t colour = WhiteWithAlpha(alpha);
    DrawSpriteAt(sprite, position, 0.0f, 1.0f, 1.0f, &colour);
    if (place.glow <= 0.0f) {
        return;
    }
    const int blend = sprite->GetBlendMode();
    // The glow is the same sprite drawn a second time with additive blending. The sprite belongs
    // to the resources and is used again, so its former blend mode must be put back afterwards.
    sprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    // The dialog's alpha caps the glow: with alpha 40 and glow 73 it is drawn at 40, so it fades
    // out together with the map.
    const uint32_t glow = WhiteWithAlpha(std::min(alpha, static_cast<int>(place.glow)));
    DrawSpriteAt(sprite, position, 0.0f, 1.0f, 1.0f, &glow);
    sprite->SetBlendMode(blend);
}

void CMapDialog::RenderDescription() {
    if (desc_text == nullptr || desc_text->text.empty()) {
        return;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // The position is taken at drawing time, so the text keeps up with the pointer between
    // updates.
    desc_text->SetPosV(mouse + desc_offset);
    desc_text->Render();
}
