// The shop of the hidden-object screen ("shop_dialog"): buy decorative items with the
// money earned by finding objects, and place them in the garden. The rules are in
// CShopCatalogue; this class is the list, the drag and the drawing.
#pragma once

#include <memory>

#include "dialogs/shop_catalogue.h"
#include "gui/dialog.h"
#include "services/media/black_blender.h"

class CBaseListBox;
class CListBoxBaseElement;
class CProfile;
class hgeResourceManager;

class CShopDialog : public CXDialog, public CBlackBlender {
public:
    CShopDialog();
    ~CShopDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void Show() override;

    int mode = kShopMode;
    CBaseGui* button_in_garden = nullptr;
    CBaseGui* button_in_shop = nullptr;
    CBaseListBox* list_shop = nullptr;
    CBaseGui* money_text = nullptr;
    CBaseGui* scores_text = nullptr;
    std::unique_ptr<hgeResourceManager> item_resources;
    CShopCatalogue catalogue;
    int next_category = 0;
    const ShopItem* dragged = nullptr;
    bool placement_valid = false;
    hgeVector last_drawn;
    int under = -1;  // the placement the dragged "killer" would remove

private:
    void RebuildList();
    void AddCategoryLines(std::map<int, CListBoxBaseElement*>& lines);
    void SelectLine(const std::map<int, CListBoxBaseElement*>& lines);
    void UpdateAvailability();
    void StartDrag(CListBoxBaseElement& element, const ShopItem& item);
    void Drop();
    void Buy();
    void CheckPlacement();
    [[nodiscard]] bool MouseOverList();
    [[nodiscard]] hgeVector DragPosition() const;
    void RenderGarden(const CProfile& profile);
    void RenderDragged();
    void UpdateTexts(const CProfile& profile);
    void SubscribeHandlers();

    static void OnToggleMode(void* sender, void* dialog);
    static void OnHover(void* sender, void* dialog);
    static void OnDrag(void* sender, void* dialog);
    static void OnDrop(void* sender, void* dialog);
    static void OnBuy(void* sender, void* dialog);
    static void OnCancelBuy(void* sender, void* dialog);
};
