/*
 * Runs the shop screen, where one list serves two modes: buying in shop mode and placing in garden
 * mode. A drag event sets dragged to a catalogue item, and the pointer marks the drag until it is
 * cleared. In shop mode a drop outside the list opens a question whose OK or cancel ends the drag;
 * in garden mode the drop is checked and carried out at once. Purchases and placements change the
 * player's progress, after which the list is rebuilt from it. Drawing takes part in this too,
 * since RenderDragged notices a released mouse button and calls Drop.
 */
#include "dialogs/shop_dialog.h"

#include <string>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/text.h"
#include "dialogs/control_text.h"
#include "dialogs/player_progress.h"
#include "engine/hge.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/mouse_input.h"
#include "gui/tool_tip.h"
#include "scenes/profile_manager.h"
#include "services/categories.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr const char* kPurchasesList = "Data/Scripts/Shoping/Purchases.xml";
constexpr const char* kPurchasesResources = "Data/Scripts/Shoping/Purchases.res";
constexpr const char* kGardenFile = "Data/Scripts/Shoping/Garden.xml";
constexpr const char* kCategoriesFile = "data/scripts/game/Categories.xml";
constexpr const char* kBuyQuestion = "cast_shop_dialog";
constexpr hgeVector kCountShift{60.0f, 25.0f};
constexpr uint32_t kPlacedColour = 0xFFFFFFFF;
constexpr uint32_t kUnderKillerColour = 0xFF00FF00;
// The colours are ARGB: a leading 80 draws the dragged picture half transparent, FF draws it
// solid.
constexpr uint32_t kShopDragColour = 0x80FFFFFF;
constexpr uint32_t kFitsColour = 0x8000FF00;
constexpr uint32_t kBlockedColour = 0x80FF0000;

// A list element's value is the address of its item in the catalogue.
const ShopItem* ItemOf(intptr_t data) {
    // Valid only while the catalogue keeps its items, so loading the items again calls for a
    // rebuilt list.
    return reinterpret_cast<const ShopItem*>(data);  // NOLINT(performance-no-int-to-ptr)
}

// The sender must be a list box; its event_data carries the value of the element the event is
// about.
const ShopItem* EventItem(void* sender) {
    return ItemOf(static_cast<CBaseListBox*>(sender)->event_data);
}

// Both are changed together, so a hidden button cannot be left enabled.
void ShowAndEnable(CBaseGui* control, bool show) {
    control->SetVisible(show);
    control->SetEnabled(show);
}

}  // namespace

CShopDialog::CShopDialog() = default;

// Defined where hgeResourceManager is a complete type; a unique_ptr to a type that is only
// declared cannot be destroyed.
CShopDialog::~CShopDialog() = default;

bool CShopDialog::Load() {
    CXDialog::Load();
    button_in_garden = FindChild("button_in_garden");
    button_in_shop = FindChild("button_in_shop");
    list_shop = dynamic_cast<CBaseListBox*>(FindChild("list_shop"));
    for (CBaseGui* button : {button_in_garden, button_in_shop}) {
        if (button != nullptr) {
            g_eventDispatcher.Subscribe(0, kGuiClick, button, this, OnToggleMode);
        }
    }
    // Categories and items have to be loaded before RebuildList, which makes its lines and
    // elements from them.
    LoadCategories(kCategoriesFile);
    // Kept as a member because the items hold raw sprite pointers obtained from this manager.
    item_resources = std::make_unique<hgeResourceManager>(kPurchasesResources);
    catalogue.LoadItems(kPurchasesList, *item_resources);
    RebuildList();
    catalogue.LoadGarden(kGardenFile);
    SubscribeHandlers();
    money_text = FindChild("money_text");
    scores_text = FindChild("scores_text");
    return true;
}

void CShopDialog::SubscribeHandlers() {
    if (list_shop != nullptr) {
        // Hover events are taken from the linked box that shows the elements, drag and drop events
        // from the category list, so the handlers get different senders.
        if (CBaseListBox* elements = list_shop->LinkedBox()) {
            g_eventDispatcher.Subscribe(0, kListItemHovered, elements, this, OnHover);
        }
        g_eventDispatcher.Subscribe(0, kListItemDragged, list_shop, this, OnDrag);
        g_eventDispatcher.Subscribe(0, kListItemDropped, list_shop, this, OnDrop);
    }
    if (CBaseGui* question = g_guiManager.FindGui(kHiddenObjectLayer, kBuyQuestion)) {
        g_eventDispatcher.Subscribe(0, kGuiDialogOk, question, this, OnBuy);
        g_eventDispatcher.Subscribe(0, kGuiDialogCancel, question, this, OnCancelBuy);
    }
}

void CShopDialog::Show() {
    CXDialog::Show();
    // The dialog opens in shop mode whatever it was left in, and the rebuild brings the counts up
    // to date with the current player.
    mode = kShopMode;
    RebuildList();
}

// ---- the list ----

void CShopDialog::RebuildList() {
    if (list_shop == nullptr) {
        return;
    }
    list_shop->ClearItems();
    // Finds the line of a category number while the items are sorted in; it serves this one
    // rebuild.
    std::map<int, CListBoxBaseElement*> lines;
    AddCategoryLines(lines);
    const TProfileProgress* progress = CurrentPlayerProgress();
    for (const auto& [name, item] : catalogue.items) {
        // In shop mode this is what can still be bought, in garden mode what is bought but not yet
        // placed.
        const int count = catalogue.Count(item, mode, progress);
        const auto line = lines.find(item.desc.category);
        if (item.icon == nullptr || count <= 0 || line == lines.end()) {
            continue;
        }
        // The item is bound by reference, so this is the address of the catalogue's own entry; a
        // copy's address would dangle after the loop step.
        CListBoxBaseElement* element = line->second->AddSubItem(item.icon, reinterpret_cast<intptr_t>(&item));
        element->text = L"x" + std::to_wstring(count);
        element->text_shift = kCountShift;
        element->enabled = true;
    }
    // Comes after the elements are added, because it looks for a line that has some and copies
    // them.
    SelectLine(lines);
    // The wish holds for one rebuild; the next one without a drag opens the first line that has
    // elements.
    next_category = -1;
}

void CShopDialog::AddCategoryLines(std::map<int, CListBoxBaseElement*>& lines) {
    const TProfileProgress* progress = CurrentPlayerProgress();
    for (const auto& [number, name] : g_categoryNames) {
        // Copied because before C++20 a lambda cannot capture a structured binding.
        const int category = number;
        const bool offered =
            std::any_of(catalogue.items.begin(), catalogue.items.end(), [&](const auto& entry) {
                return entry.second.desc.category == category &&
                       catalogue.Count(entry.second, mode, progress) != 0;
            });
        std::wstring title;
        ToWide(name, title);
        if (CListBoxBaseElement* line = offered ? list_shop->AddItem(title, number, nullptr) : nullptr) {
            lines[number] = line;
        }
    }
}

void CShopDialog::SelectLine(const std::map<int, CListBoxBaseElement*>& lines) {
    int chosen = -1;
    // A wanted category that still has a line is kept, and if that line is empty nothing is
    // chosen. If the line is gone, say after its last item was bought, the first line with
    // elements is taken; the same happens when next_category is -1.
    if (const auto wanted = lines.find(next_category); wanted != lines.end()) {
        chosen = wanted->second->sub_items.empty() ? -1 : next_category;
    } else {
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [](const auto& entry) { return !entry.second->sub_items.empty(); });
        chosen = first != lines.end() ? first->first : -1;
    }
    CBaseListBox* elements = list_shop->LinkedBox();
    int index = 0;
    for (CListBoxBaseElement& line : list_shop->items) {
        // The count test keeps a chosen of -1, meaning none, from matching a line that happens to
        // carry that value.
        if (static_cast<int>(line.data) == chosen && lines.count(chosen) != 0) {
            list_shop->selected = index;
            line.expanded = true;
            line.CopySubItemsTo(elements);
            return;
        }
        ++index;
    }
    // Nothing on offer: the element list must not keep the last category's items.
    if (elements != nullptr) {
        elements->ClearItems();
    }
}

// Greys what the player cannot pay for: with 50 in hand an item at 50 stays enabled and one at 60
// does not. It works on the linked box, which holds the open category's elements.
void CShopDialog::UpdateAvailability() {
    const TProfileProgress* progress = CurrentPlayerProgress();
    CBaseListBox* elements = list_shop != nullptr ? list_shop->LinkedBox() : nullptr;
    if (elements == nullptr || progress == nullptr) {
        return;
    }
    for (CListBoxBaseElement& element : elements->items) {
        const ShopItem* item = ItemOf(element.data);
        element.enabled = item != nullptr && progress->money >= item->desc.price;
    }
}

void CShopDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (button_in_garden != nullptr && button_in_shop != nullptr) {
        ShowAndEnable(button_in_garden, mode == kShopMode);
        ShowAndEnable(button_in_shop, mode == kGardenMode);
    }
    // In garden mode the price plays no part, and the elements stay enabled as RebuildList made
    // them.
    if (mode == kShopMode) {
        UpdateAvailability();
    }
}

// ---- dragging, dropping and buying ----

// The list's own position is moved by the dialog's only while its layer is being updated
// or drawn; a drop also comes from the dialog's Render, outside that.
bool CShopDialog::MouseOverList() {
    const CGuiLayer* children = ChildLayer();
    // With pos (100, 50) and an offset of zero, a mouse at (130, 80) is tested at (30, 30). When
    // the offset equals pos the shift is zero and the mouse is tested as it is.
    const hgeVector shift = children != nullptr ? pos - children->offset : hgeVector{};
    const hgeVector mouse = MousePosition();
    return list_shop->HitTestRect(mouse.x - shift.x, mouse.y - shift.y);
}

// Centres the picture on the mouse and returns its top left corner, the point CheckPlace and Place
// expect: an 80 by 60 sprite with the mouse at (400, 300) gives (360, 270).
hgeVector CShopDialog::DragPosition() const {
    if (dragged == nullptr || dragged->sprite == nullptr) {
        return {};
    }
    const hgeVector mouse = MousePosition();
    return {mouse.x - dragged->sprite->GetWidth() / 2.0f, mouse.y - dragged->sprite->GetHeight() / 2.0f};
}

void CShopDialog::CheckPlacement() {
    // Reset before the early return, so that no placement stays marked from an earlier check.
    under = -1;
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (dragged == nullptr || progress == nullptr) {
        placement_valid = false;
        return;
    }
    const PlaceCheck check = catalogue.CheckPlace(*dragged, DragPosition(), *progress);
    placement_valid = check.allowed;
    under = check.under;
}

void CShopDialog::StartDrag(CListBoxBaseElement& element, const ShopItem& item) {
    // Also arms the release test in RenderDragged. In garden mode the check below replaces it with
    // the real answer.
    placement_valid = true;
    element.text = std::to_wstring(catalogue.Count(item, mode, CurrentPlayerProgress()));
    // Makes the rebuild after a purchase or placement reopen the category the item came from.
    next_category = item.desc.category;
    dragged = &item;
    if (mode == kGardenMode) {
        CheckPlacement();
    }
}

void CShopDialog::Drop() {
    // Drop is reached from the list's event and from RenderDragged. Once one of them has ended the
    // drag, the other returns here.
    if (dragged == nullptr || list_shop == nullptr) {
        return;
    }
    // Letting go over the list calls the drag off in both modes.
    if (MouseOverList()) {
        dragged = nullptr;
        return;
    }
    if (mode == kGardenMode) {
        TProfileProgress* progress = CurrentPlayerProgress();
        // Checked anew at the position of the drop: placement_valid may stem from an earlier mouse
        // position, and RenderDragged clears it before calling. Without progress the default
        // answer is not allowed, so Place gets a valid pointer.
        const PlaceCheck check =
            progress != nullptr ? catalogue.CheckPlace(*dragged, DragPosition(), *progress) : PlaceCheck{};
        if (check.allowed) {
            catalogue.Place(*dragged, DragPosition(), check, *progress);
            RebuildList();
        }
        dragged = nullptr;
        under = -1;
        return;
    }
    // dragged stays set while the question is open, because Buy needs it; Buy and OnCancelBuy
    // clear it.
    under = -1;
    if (auto* question = dynamic_cast<CXDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, kBuyQuestion))) {
        question->Show();
    }
}

void CShopDialog::Buy() {
    TProfileProgress* progress = CurrentPlayerProgress();
    if (dragged == nullptr || progress == nullptr) {
        return;
    }
    // The result is dropped because the drag ends either way; the catalogue logs a refusal itself.
    static_cast<void>(catalogue.Buy(*dragged, *progress));
    dragged = nullptr;
    RebuildList();
}

void CShopDialog::OnToggleMode(void*, void* dialog) {
    auto* shop = static_cast<CShopDialog*>(dialog);
    shop->mode = shop->mode == kShopMode ? kGardenMode : kShopMode;
    // The same items have other counts in the other mode, so the list cannot be kept.
    shop->RebuildList();
}

void CShopDialog::OnHover(void* sender, void*) {
    const ShopItem* item = EventItem(sender);
    // The tip belongs to the box that sent the event, and is filled with the hovered item just
    // before use.
    auto* tip = dynamic_cast<CToolTip*>(static_cast<CBaseListBox*>(sender)->tool_tip);
    if (item == nullptr || tip == nullptr) {
        return;
    }
    std::wstring title;
    ToWide(item->desc.name_desc, title);
    tip->SetTitle(title);
    static_cast<void>(tip->SetDesc(FormatTextW(L"Цена: %d", item->desc.price)));
}

void CShopDialog::OnDrag(void* sender, void* dialog) {
    auto* shop = static_cast<CShopDialog*>(dialog);
    // Drag events keep coming during a drag. Those after the first only test the placement again,
    // and only in garden mode.
    if (shop->dragged != nullptr) {
        if (shop->mode == kGardenMode) {
            shop->CheckPlacement();
        }
        return;
    }
    auto* list = static_cast<CBaseListBox*>(sender);
    const ShopItem* item = EventItem(sender);
    // The drag begins once the mouse has left the list; until then the events are ignored.
    if (item == nullptr || list->event_item == nullptr || shop->MouseOverList()) {
        return;
    }
    shop->StartDrag(*list->event_item, *item);
}

void CShopDialog::OnDrop(void*, void* dialog) {
    static_cast<CShopDialog*>(dialog)->Drop();
}

void CShopDialog::OnBuy(void*, void* dialog) {
    static_cast<CShopDialog*>(dialog)->Buy();
}

void CShopDialog::OnCancelBuy(void*, void* dialog) {
    // Nothing was taken from the progress before the answer, so there is nothing to give back.
    static_cast<CShopDialog*>(dialog)->dragged = nullptr;
}

// ---- drawing ----

void CShopDialog::RenderGarden(const CProfile& profile) {
    // Goes by index because under is an index into this same list.
    for (size_t i = 0; i < profile.progress.placedItems.size(); ++i) {
        const TPlacedItem& placed = profile.progress.placedItems[i];
        const ShopItem* item = catalogue.Find(placed.itemName);
        if (placed.itemValue != catalogue.fieldNumber || item == nullptr || item->sprite == nullptr) {
            continue;
        }
        const uint32_t colour = static_cast<int>(i) == under ? kUnderKillerColour : kPlacedColour;
        DrawSpriteAt(item->sprite, {placed.x, placed.y}, 0.0f, 1.0f, 1.0f, &colour);
    }
}

void CShopDialog::RenderDragged() {
    if (dragged == nullptr || dragged->sprite == nullptr) {
        return;
    }
    // In shop mode placement_valid turns false on release, so the picture stays where it was
    // dropped while the question is open instead of following the mouse.
    const hgeVector at = placement_valid || mode == kGardenMode ? DragPosition() : last_drawn;
    uint32_t colour = kShopDragColour;
    if (mode == kGardenMode) {
        colour = placement_valid ? kFitsColour : kBlockedColour;
    }
    DrawSpriteAt(dragged->sprite, at, 0.0f, 1.0f, 1.0f, &colour);
    last_drawn = at;
    // Catches a release from the drawing side. The flag is cleared first, since in shop mode
    // dragged outlives Drop and the question would otherwise be shown again every frame. A blocked
    // garden item does not pass this test. Drop may clear dragged, so it comes after the drawing.
    if (!LeftButtonDown() && placement_valid) {
        placement_valid = false;
        Drop();
    }
}

void CShopDialog::UpdateTexts(const CProfile& profile) {
    SetControlText(money_text, std::to_wstring(profile.progress.money));
    SetControlText(scores_text, std::to_wstring(profile.totalScore));
}

void CShopDialog::Render() {
    CXDialog::Render();
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    // The garden is drawn before the dragged item, which therefore lies on top, and before a drop
    // in RenderDragged can change the placements.
    if (mode == kGardenMode && profile != nullptr) {
        RenderGarden(*profile);
    }
    RenderDragged();
    // Set after the dialog has been drawn, so a change of money shows from the next frame.
    if (profile != nullptr) {
        UpdateTexts(*profile);
    }
}
