/*
 * Runs a shop whose goods, prices and effects come from an XML description. Load reads it and
 * keeps one entry of effects per item at the same index; Show creates the lasting emitters and
 * fills the strip of offers. Update points selected at the strip's current item when the player
 * can pay for it, and a click on the buy button makes Buy charge for that item, start its effect
 * and rebuild the strip. Render advances the buying effects and clears effect_running when one
 * ends, after which a bought item is drawn at its place.
 */
#include "dialogs/laboratory_dialog.h"

#include <algorithm>
#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "dialogs/control_text.h"
#include "dialogs/player_progress.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "scenes/globals.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr const char* kLaboratoryFile = "Data/Scripts/Game/Laboratory/Laboratory.xml";
constexpr hgeVector kArtefactTarget{1124.0f, 868.0f};  // beyond the lower right corner
constexpr hgeVector kElementTextOffset{-15.0f, 20.0f};

// An entry under the name is enough; its count is not looked at.
bool IsBought(const TProfileProgress& progress, const std::string& name) {
    return progress.purchases.count(name) != 0;
}

// True for an item with no dependencies, so such an item is on offer from the start.
bool DependenciesBought(const TProfileProgress& progress, const TLabDesc& item) {
    return std::all_of(item.dependes_objects.begin(), item.dependes_objects.end(),
                       [&](const std::string& name) { return IsBought(progress, name); });
}

}  // namespace

CLaboratoryDialog::CLaboratoryDialog() = default;

// The emitters are plain numbers handed out by the global particle manager, so destroying the
// vector would not release them.
CLaboratoryDialog::~CLaboratoryDialog() {
    for (ItemEffects& running : effects) {
        running.buying.Release();
        for (int& emitter : running.emitters) {
            g_particleManager.ReleaseEmitter(emitter);
        }
    }
}

bool CLaboratoryDialog::Load() {
    CXDialog::Load();
    LoadDescription();
    if (CBaseGui* buy = FindChild("button_buy")) {
        // The dialog itself is registered with the handler, and OnBuy casts it back.
        g_eventDispatcher.Subscribe(0, kGuiClick, buy, this, OnBuy);
    }
    background = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_back_lab") : nullptr;
    return true;
}

// The item sprites come from the resource script the description names.
void CLaboratoryDialog::LoadDescription() {
    // Load still succeeds without the description; effects stays empty and the shop has nothing to
    // offer.
    if (!LoadXmlWithPackFallback(kLaboratoryFile, nullptr, &desc)) {
        return;
    }
    item_resources =
        std::make_unique<hgeResourceManager>(desc.Resources.empty() ? nullptr : desc.Resources.c_str());
    for (TLabDesc& item : desc.Objects_Descs) {
        item.icon = item_resources->GetSprite(item.icon_spt.c_str());
        item.element = item_resources->GetSprite(item.element_spt.c_str());
        // Only logged: OfferItem leaves out an item with no icon, and RenderItem does not draw a
        // missing element.
        if (item.icon == nullptr || item.element == nullptr) {
            g_hge->System_Log("Laboratory: '%s' lacks its sprite '%s' or '%s' in %s", item.name.c_str(),
                              item.icon_spt.c_str(), item.element_spt.c_str(), desc.Resources.c_str());
        }
    }
    // The two lists must keep the same length and order, since updating, drawing and Buy pair them
    // by index.
    effects.resize(desc.Objects_Descs.size());
    for (size_t i = 0; i < effects.size(); ++i) {
        // -1 marks an emitter not made yet.
        effects[i].emitters.assign(desc.Objects_Descs[i].const_particles.size(), -1);
    }
}

// The emitters wait for the particle kit, which starts after the GUI files are read.
void CLaboratoryDialog::MakeEmitters() {
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::vector<TParticleConst>& lasting = desc.Objects_Descs[i].const_particles;
        for (size_t k = 0; k < lasting.size(); ++k) {
            int& emitter = effects[i].emitters[k];
            // Runs at every showing, but fills only slots still at -1, so emitters made earlier
            // are kept.
            if (emitter == -1) {
                emitter =
                    g_particleManager.CreateEmitter(lasting[k].particle_constantly.c_str(), nullptr, nullptr);
            }
        }
    }
}

void CLaboratoryDialog::Show() {
    CXDialog::Show();
    MakeEmitters();
    RebuildStrip();
}

// Null when the child is missing or is of another type; callers check for it.
CMultiElement* CLaboratoryDialog::Strip() {
    return dynamic_cast<CMultiElement*>(FindChild("shoping"));
}

// The pointer goes into desc.Objects_Descs, and selected keeps it between frames, so that list
// must not be resized while the dialog is in use. Of two items with one name the first is found.
TLabDesc* CLaboratoryDialog::FindItem(const std::string& name) {
    const auto found = std::find_if(desc.Objects_Descs.begin(), desc.Objects_Descs.end(),
                                    [&](const TLabDesc& item) { return item.name == name; });
    return found != desc.Objects_Descs.end() ? &*found : nullptr;
}

// An offered item is draggable and flies in with its object's effect.
void CLaboratoryDialog::OfferItem(CMultiElement& strip, const TLabDesc& item) {
    // Items already in the strip are skipped, so a rebuild keeps their order and puts new offers
    // at the end.
    if (item.icon == nullptr || strip.FindElementIndex(item.name) != -1) {
        return;
    }
    ElementLayer layer;
    layer.sprite = item.icon;
    layer.text_offset = kElementTextOffset;
    strip.InsertElement(layer, item.name, strip.GetElementCount(), "", "", 1, true, true, -1);
}

// Adds offers but takes none away: Buy erases a bought item itself before calling this.
void CLaboratoryDialog::RebuildStrip() {
    CMultiElement* strip = Strip();
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (strip == nullptr || progress == nullptr) {
        return;
    }
    // Read before anything is inserted, so the scroll position can be put back at the end.
    const int first = strip->first;
    strip->selected = -1;
    for (TLabDesc& item : desc.Objects_Descs) {
        // Restores the bought mark from the player's progress. Artefacts never come this way, so
        // they stay on offer after a purchase.
        if (IsBought(*progress, item.name) && !item.artefact) {
            item.bought = true;
        } else if (DependenciesBought(*progress, item)) {
            OfferItem(*strip, item);
        }
    }
    // Keeps the old scroll position within the strip: 5 with four elements becomes 3, and an empty
    // strip gives 0 instead of -1.
    strip->SetScrollIndex(std::max(0, std::min(first, strip->GetElementCount() - 1)));
}

// ---- every frame ----

void CLaboratoryDialog::UpdateSelection(const TProfileProgress& progress) {
    CMultiElement* strip = Strip();
    const StripElement* current = strip != nullptr ? strip->GetCurrentElement() : nullptr;
    TLabDesc* item = current != nullptr ? FindItem(current->name) : nullptr;
    // The exact price is enough. An item that costs too much still shows its price below, but
    // selected stays null and the button is disabled.
    selected = item != nullptr && progress.money >= item->money ? item : nullptr;
    if (CBaseGui* buy = FindChild("button_buy")) {
        buy->SetEnabled(selected != nullptr);
    }
    if (item == nullptr) {
        return;
    }
    CBaseGui* need = FindChild("money_need_text");
    SetControlText(need, std::to_wstring(item->money));
    // The primary font marks a price the player can pay.
    if (auto* text = dynamic_cast<CText*>(need)) {
        text->UsePrimaryFont(selected != nullptr);
    }
}

void CLaboratoryDialog::UpdateEmitters(float dt) {
    for (size_t i = 0; i < effects.size(); ++i) {
        const TLabDesc& item = desc.Objects_Descs[i];
        // An artefact is not marked as bought, so its lasting particles run only while its buying
        // effect does.
        if (!item.bought && !item.effect_running) {
            continue;
        }
        for (int emitter : effects[i].emitters) {
            // An emitter that has run out is started again, which keeps the effect going for as
            // long as the item qualifies.
            if (emitter != -1 && !g_particleManager.IsPlaying(emitter)) {
                g_particleManager.Start(emitter);
            }
            g_particleManager.Update(dt, emitter);
        }
    }
}

void CLaboratoryDialog::Update(float dt) {
    CXDialog::Update(dt);
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (progress == nullptr) {
        return;
    }
    SetControlText(FindChild("money_text"), std::to_wstring(progress->money));
    // Cleared first, because UpdateSelection returns without writing a price when there is no
    // current item.
    SetControlText(FindChild("money_need_text"), L"");
    UpdateSelection(*progress);
    UpdateEmitters(dt);
}

// ---- buying ----

bool CLaboratoryDialog::Buy() {
    TProfileProgress* progress = CurrentPlayerProgress();
    if (selected == nullptr || progress == nullptr) {
        return false;
    }
    TLabDesc& item = *selected;
    // Checked again because selected dates from the last Update and the money may have changed
    // since.
    if (progress->money < item.money || (!item.artefact && IsBought(*progress, item.name))) {
        g_hge->System_Log("Laboratory: '%s' not bought: price %d, money %d", item.name.c_str(), item.money,
                          progress->money);
        return false;
    }
    // An artefact keeps its place in the strip; any other item leaves it for good.
    if (!item.artefact) {
        if (CMultiElement* strip = Strip()) {
            strip->EraseSelectedElement();
        }
    }
    progress->money -= item.money;
    // A first purchase creates the entry at 0 and makes it 1; buying an artefact again counts on
    // from there.
    progress->purchases[item.name] += 1;
    // The item's index is its distance from the start of the list, so the third item uses
    // effects[2].
    StartBuyingEffect(item, effects[&item - desc.Objects_Descs.data()]);
    if (item.artefact) {
        GiveArtefact(item, *progress);
        PlayGuiSound("buy_shop_artefact");
    } else {
        PlayGuiSound("buy_shop");
        // Set at once, though RenderItem holds the finished picture back until the effect is over.
        item.bought = true;
    }
    // A second click before the next Update then buys nothing.
    selected = nullptr;
    // Items that depended on this purchase come on offer straight away.
    RebuildStrip();
    return true;
}

void CLaboratoryDialog::StartBuyingEffect(TLabDesc& item, ItemEffects& running) {
    item.effect_running = true;
    CScaleFadeEffect::Settings settings;
    // An artefact flies off towards the corner with a bounce; any other item appears at its own
    // position.
    settings.targetScale = item.artefact ? 1.1f : 1.0f;
    settings.scaleSpeed = 350.5f;
    settings.trailName = item.particle;
    settings.trail = !item.particle.empty();
    settings.target = item.artefact ? kArtefactTarget : item.position;
    settings.bounceDepth = item.artefact ? 10.0f : 0.0f;
    settings.trailOffset = item.particle_delta;
    // From transparent, so the picture fades in where it will stand.
    settings.startAlpha = 0.0f;
    settings.worldSpace = true;
    settings.directSpeed = 3.0f;
    // An artefact can be bought again while its last effect still runs, so the old one is released
    // before it is overwritten.
    running.buying.Release();
    running.buying = CScaleFadeEffect(item.element, settings);
    item.effect_position = item.position;
}

void CLaboratoryDialog::GiveArtefact(const TLabDesc& item, TProfileProgress& progress) {
    CInventoryItemStore& store = progress.GetItemStore(g_currentLocationIndex);
    // Must be read before AddItem, after which the item would be found either way.
    const bool held = store.FindInventoryItem(item.name, CInventoryItemStore::kMainList) != nullptr;
    store.AddItem(item.name, -1, 1, 0, CInventoryItemStore::kMainList);
    auto* inventory = dynamic_cast<CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
    // The store already has the item, so without the panel only the display is skipped.
    if (inventory == nullptr) {
        return;
    }
    if (held) {
        // Looked up again after AddItem to show the new count; an artefact not held before gets a
        // new element with a count of 1.
        const InventoryItem* now = store.FindInventoryItem(item.name, CInventoryItemStore::kMainList);
        inventory->SetElementCount(item.name, now->count, 0, false);
    } else {
        inventory->AddElement(item.name, 1, -1, 0, false, false);
    }
}

void CLaboratoryDialog::OnBuy(void*, void* dialog) {
    // The result can be dropped, since a refused purchase changes nothing.
    static_cast<void>(static_cast<CLaboratoryDialog*>(dialog)->Buy());
}

// ---- drawing ----

void CLaboratoryDialog::RenderItem(TLabDesc& item, ItemEffects& running) {
    running.buying.Render(item.effect_position.x, item.effect_position.y, 0.0f, nullptr, 1.0f, 255.0f);
    // Tested after drawing, so when the effect ends the standing picture follows in the same
    // frame, without a gap.
    if (running.buying.IsFinished()) {
        item.effect_running = false;
    }
    if (item.bought && !item.effect_running && item.element != nullptr) {
        DrawSpriteAt(item.element, item.position, 0.0f, 1.0f, 1.0f);
    }
    if (!item.bought && !item.effect_running) {
        return;
    }
    // LoadDescription makes both counts equal; the smaller one keeps the index within both lists.
    const size_t count = std::min(running.emitters.size(), item.const_particles.size());
    for (size_t k = 0; k < count; ++k) {
        const hgeVector& at = item.const_particles[k].particle_constantly_pos;
        const float position[2] = {at.x, at.y};
        g_particleManager.MoveTo(running.emitters[k], position, true);
        g_particleManager.Render(running.emitters[k], nullptr, false, nullptr, nullptr);
    }
}

void CLaboratoryDialog::Render() {
    if (background != nullptr) {
        DrawSpriteAt(background, {0.0f, 0.0f}, 0.0f, 1.0f, 1.0f);
    }
    // The buying effects advance here and not in Update, which moves only the lasting emitters.
    const float dt = g_hge->Timer_GetDelta();
    for (ItemEffects& running : effects) {
        running.buying.Update(dt);
    }
    for (size_t i = 0; i < effects.size(); ++i) {
        RenderItem(desc.Objects_Descs[i], effects[i]);
    }
    // Drawn last, so the dialog's own controls lie over the background and the items.
    CXDialog::Render();
}
