// The laboratory of the hidden-object screen ("laboratory_dialog"): the player furnishes
// it with items bought with the profile's money. A bought item stands in the picture with
// a buying effect and lasting particles; an artefact goes to the location's inventory
// instead and stays on offer. Items are offered once the items they depend on are bought.
#pragma once

#include <memory>
#include <vector>

#include "data/records/shop_desc.h"
#include "gui/dialog.h"
#include "services/media/black_blender.h"
#include "services/media/sprite_effects.h"

class CMultiElement;
class hgeResourceManager;
class hgeSprite;
struct TProfileProgress;

class CLaboratoryDialog : public CXDialog, public CBlackBlender {
public:
    CLaboratoryDialog();
    ~CLaboratoryDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void Show() override;

    // Buys the selected item; false, with a log line, when the money is short or a
    // furnishing item is already bought.
    bool Buy();

    // What runs for an item once it is bought, beside its record.
    struct ItemEffects {
        CScaleFadeEffect buying;
        std::vector<int> emitters;  // one per lasting particle effect; -1 until made
    };

    TLaboratoryDesc desc;
    std::vector<ItemEffects> effects;  // one per item of desc
    std::unique_ptr<hgeResourceManager> item_resources;
    TLabDesc* selected = nullptr;
    hgeSprite* background = nullptr;

private:
    void LoadDescription();
    void RebuildStrip();
    void OfferItem(CMultiElement& strip, const TLabDesc& item);
    void UpdateSelection(const TProfileProgress& progress);
    void UpdateEmitters(float dt);
    void MakeEmitters();
    void StartBuyingEffect(TLabDesc& item, ItemEffects& running);
    void GiveArtefact(const TLabDesc& item, TProfileProgress& progress);
    void RenderItem(TLabDesc& item, ItemEffects& running);
    [[nodiscard]] CMultiElement* Strip();
    [[nodiscard]] TLabDesc* FindItem(const std::string& name);
    static void OnBuy(void* sender, void* dialog);
};
