// The click of the find game's frame: the prompts of find-then-open objects, a click on a
// listed object becoming a find with its score, and the punishment of clicks on nothing.
#include <cstdlib>

#include "core/engine/sprite.h"
#include "core/profile_settings.h"
#include "data/records/game_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/promt_dialog.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"

namespace {

constexpr int kGlobalObjectScoreFactor = 5;
// A find at most this many seconds after the previous one is quick.
constexpr float kQuickFindSeconds = 20.0f;
constexpr float kPauseAfterFind = 0.25f;
constexpr float kFindEffectSeconds = 3.0f;
constexpr int kAchievementFindsAll = 4;

bool StripCarriesItem() {
    const auto* strip = dynamic_cast<const CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
    return strip != nullptr && strip->drag_state != CMultiElement::kIdle;
}

bool RelaxMode() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr && profile->settings.relaxMode != 0;
}

// Every registered object hidden in the secret container comes out and shows its find effect.
void OpenSecretContainer(int key) {
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        for (CWorldObject* object : field.objects) {
            if (object->hide_object_mutex == key) {
                object->hide_object_mutex = -1;
                object->StartFoundEffect();
            }
        }
    }
}

}  // namespace

void CFindObject::PlaySoundOnce(const std::string& name) {
    g_soundManager.PlaySoundByName(name, false, SoundVolume(), 1);
}

// The click: the mode action of the clicked object, a sub-game, the prompt, the held item,
// then a find or a click on nothing.
void CFindObject::PlayClick(FrameInput* input) {
    ClickOutcome outcome;
    CWorldObject* acted = m_hoverObject != nullptr ? m_hoverObject : WaitingDialogObject(*input);
    if (input->clickEdge && acted != nullptr) {
        outcome = RunModeAction(acted);
        input->clickFree = input->clickFree && !outcome.consumed;
    }
    if (OpenSubGameOnClick(input->clickEdge, input->button)) {
        return;
    }
    // A click that brings a held item is that item's use: the prompt of a locked object (the
    // boathouse's lockbox: "it needs a key") would otherwise pop up over the key opening it.
    const bool prompting = input->clickEdge && !StripCarriesItem();
    const ClickPrompt prompt = prompting ? ShowClickPrompt(m_hoverObject) : ClickPrompt{};
    const InventoryUse use = UseHeldItem(input->button);
    if (use.pressed) {
        input->button = true;
    }
    CWorldObject* object = use.target != nullptr ? use.target : m_hoverObject;
    const bool accepted = outcome.acceptObject && object == m_hoverObject;
    const bool examined =
        (use.findable && !m_buttonWasDown && input->button && !prompt.alreadyFound) || use.forced || accepted;
    if (!examined) {
        return;
    }
    if (object != nullptr && object->hide_mutex_secret > 0) {
        OpenSecretContainer(object->hide_mutex_secret);
    }
    if (IsFind(object, prompt, accepted, outcome.tookToInventory)) {
        CountFind(object, use.created);
    } else if (input->clickFree) {
        CountFalseClick();
    }
}

// An object whose description a click shows even while what it depends on is not found yet:
// the "DialogActive" object that only its requirement kept from the pointer. Every other drop
// of the picking holds for it too (the sub-game window fading, the free-play visibility).
CWorldObject* CFindObject::WaitingDialogObject(const FrameInput& input) {
    CWorldObject* object = input.beforeRequirements;
    return object != nullptr && object->GetStateMode() == kModeDialogActive ? object : nullptr;
}

// The first find-then-open block of the owner naming the type, as the object to find or the
// one it opens.
const TBlockFindOpen* CFindObject::FindOpenBlockOf(const std::string& type) const {
    if (m_owner == nullptr) {
        return nullptr;
    }
    for (const TBlockFindOpen& block : m_owner->find_open_objects) {
        if (block.find == type || block.open == type) {
            return &block;
        }
    }
    return nullptr;
}

CFindObject::ClickPrompt CFindObject::ShowClickPrompt(CWorldObject* object) {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    const TBlockFindOpen* block = desc != nullptr ? FindOpenBlockOf(desc->type) : nullptr;
    if (block == nullptr) {
        return {};
    }
    bool hit = false;
    bool empty = false;
    hgeVector position;
    const std::string text = GetFindOpenText(object, &hit, &empty, &position);
    ClickPrompt prompt;
    prompt.firstName = block->find == desc->type;
    prompt.alreadyFound = hit && !prompt.firstName;
    auto* dialog = dynamic_cast<CPromtDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "promt_dialog1"));
    if (!text.empty() && dialog != nullptr) {
        TPromt record;
        record.text = text;
        record.position = position;
        dialog->SetPrompt(record);
        // Shown, the dialog is modal, which is all the game's prompt queue learns of it: the
        // queue shows its next prompt only once no modal dialog is open. The text is not
        // queued: the queue holds tokens of the location's prompt list, and this text names
        // no record, so it would show nothing and still be marked shown in the progress.
        dialog->Show();
    }
    return prompt;
}

bool CFindObject::IsFind(CWorldObject* object, const ClickPrompt& prompt, bool accepted, bool tookToInventory) {
    const THidingObjectDesc* desc = object != nullptr ? object->GetDescriptor() : nullptr;
    if (object == nullptr || !CanFindObject(object)) {
        return false;
    }
    const bool secret = object->hide_mutex_secret > 0;
    const bool global = g_worldObjectManager.FindGlobalObjectOf(object) != nullptr;
    const bool listed = IsSearchedObject(object) && object->GetInventoryObj().empty();
    const bool find = secret || prompt.firstName || accepted ||
                      (object->combi_mutex <= 0 && desc != nullptr && (!desc->decor || !g_freePlay) && (listed || global)) ||
                      (object->hide_object_mutex == -1 && desc != nullptr && !desc->decor);
    return find && (tookToInventory || !StripCarriesItem());
}

void CFindObject::CountFind(CWorldObject* object, bool created) {
    const THidingObjectDesc* desc = object->GetDescriptor();
    const TGlobalObject* global = g_worldObjectManager.FindGlobalObjectOf(object);
    ReleaseFindEmitter(object);
    if (global == nullptr) {
        PlaySoundOnce(created ? "find_composite_object" : "find_object");
    } else {
        m_clickScore *= kGlobalObjectScoreFactor;
    }
    if (m_combineDragObject != nullptr) {
        m_combineDragObject->alpha = 255.0f;
        m_combineDragObject = nullptr;
    }
    ScoreFind(*object);
    CollectFlaggedPart(desc, global);
    if (const TStateHidingObjDesc* state = object->GetCurrentState(); state != nullptr && !state->sound_fx.empty()) {
        PlaySoundOnce(state->sound_fx);
    }
    const std::string type = desc != nullptr ? desc->type : std::string();
    OnObjectFound(object);
    HintNoteFoundObject(type);
    if (global != nullptr) {
        m_clickScore /= kGlobalObjectScoreFactor;
    }
    BookFind(object, desc);
    UpdateCompletion(false);
    if (m_searchListDone || (m_subLocationDialog != nullptr && m_subLocationDialog->visible)) {
        OnLeave();
    }
    if (global != nullptr) {
        ShowGlobalObjectFound(global, desc);
    }
    CloseSubGameGroup(object);
    OnFindsUpdated();
}

// A part that its description flags is collected. One that a global object names is
// collected with that object's other parts when its pop-up shows after the find; recorded
// here already, the pop-up would take it for a part found before and stay closed.
void CFindObject::CollectFlaggedPart(const THidingObjectDesc* desc, const TGlobalObject* global) {
    if (desc != nullptr && desc->part_of_global_obj && global == nullptr) {
        RecordGlobalObjectPart(desc->type, desc->type);
    }
}

void CFindObject::ReleaseFindEmitter(CWorldObject* object) {
    const auto found = m_findEmitters.find(object);
    if (found == m_findEmitters.end()) {
        return;
    }
    g_particleManager.Stop(found->second, true);
    g_particleManager.ReleaseEmitter(found->second);
    m_findEmitters.erase(found);
}

// Points count while the game has time left, or at any time in relax mode.
void CFindObject::ScoreFind(const CWorldObject& object) {
    if (GetRemainingTime() <= 0 && !RelaxMode()) {
        return;
    }
    const int points = object.hide_object_mutex == -1 ? object.bonus_score : m_clickMultiplier * m_clickScore;
    m_score += points;
    g_scoreKeeper.AddPoints(points, false);
}

// The find is counted, the object leaves play and the search list learns of it.
void CFindObject::BookFind(CWorldObject* object, const THidingObjectDesc* desc) {
    StoreIteratedObject(desc);
    if (m_timeSinceFind <= kQuickFindSeconds) {
        ++m_quickFinds;
    }
    m_timeSinceFind = 0.0f;
    ++m_finds;
    StoreFindCount(m_finds);
    // Every find, a hidden object's and a sub-game's too, whose found counts say otherwise.
    TriggerFindPrompt(desc != nullptr ? desc->type.c_str() : nullptr);
    TriggerCountPrompt(m_finds);
    m_clickTimer = m_timePerClick;
    ++m_clickMultiplier;
    // An object sent to the inventory has left play already.
    if (g_worldObjectManager.IsRegisteredObject(object)) {
        g_worldObjectManager.RemoveObject(object, desc != nullptr && desc->accept_no_effect);
    }
    m_falseClicksInRow = 0;
    g_lastFoundObjectName = desc != nullptr ? desc->type : std::string();
    if (!ListsAllObjects() && IsFindBatchComplete()) {
        ResetListEntry(desc);
    } else if (g_currentGame != nullptr && g_currentGame != this) {
        m_foundCounts = g_currentGame->m_foundCounts;
    }
    if (ListsAllObjects()) {
        RetireListEntry(desc);
    }
}

// A list of every object keeps an entry until it is filled again; once the last object of
// its type has left play the entry has nothing more to find, so the test right after the find
// that empties the list sees it done and awards what the list's end earns.
void CFindObject::RetireListEntry(const THidingObjectDesc* desc) {
    if (desc == nullptr || m_listBox == nullptr || IsObjectPresent(desc->type)) {
        return;
    }
    if (CListBoxBaseElement* item = m_listBox->FindItemByControl(reinterpret_cast<intptr_t>(desc))) {
        item->enabled = false;
    }
}

void CFindObject::OnObjectFound(CWorldObject* object) {
    if (object == nullptr) {
        return;
    }
    TStateHidingObjDesc* state = object->GetCurrentState();
    if (state != nullptr) {
        ReportStateTask(*state);
    }
    const THidingObjectDesc* desc = object->GetDescriptor();
    if (object->hide_object_mutex != -1 && desc != nullptr) {
        ++m_foundCounts[desc->type];
        ++m_foundCounts2[desc->type];
        if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
            profile->progress.money += desc->money;
        }
        PlaySoundOnce("find_object");
        CheckAchievement(kAchievementFindsAll);
        m_lastFoundObject = object;
    }
    if (state != nullptr) {
        StartFindEffect(*object, state);
    }
    m_findPause = kPauseAfterFind;
}

// The state's hidden effect, shaped by its mask file or else by the state's own sprite.
void CFindObject::StartFindEffect(const CWorldObject& object, TStateHidingObjDesc* state) {
    if (state->hidden_fx.empty()) {
        return;
    }
    g_particleManager.ReleaseEmitter(state->hidden_fx_emitter);
    const bool masked = !state->hidden_fx_mask_path.empty();
    const int emitter = g_particleManager.CreateEmitter(state->hidden_fx.c_str(),
                                                        masked ? state->hidden_fx_mask_path.c_str() : nullptr, nullptr);
    if (emitter == -1) {
        return;
    }
    hgeSprite* sprite = masked ? nullptr : object.GetStateSprite(true);
    if (sprite != nullptr) {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        sprite->GetTextureRect(&x, &y, &w, &h);
        const float rect[4] = {x, y, x + w, y + h};
        g_particleManager.ChangeImageFromTexture(emitter, sprite->GetTexture(), rect);
    }
    state->hidden_fx_emitter = emitter;
    g_particleManager.Start(emitter);
    state->hidden_fx_time = kFindEffectSeconds;
}

// A click on nothing in a game with a list to work through; too many in a row block the
// game for a while. A press on any button of the screen (the shop, the laboratory, the ship's
// parts...) is no click on the scene: counted, it would slow the pointer for the next dialog.
void CFindObject::CountFalseClick() {
    if (m_combineDragObject != nullptr || m_listBox == nullptr || m_listBox->ItemCount() == 0 || m_blockTimer > 0.0f ||
        g_freePlay || !g_modalDialogs.empty() || IsMouseOverHudButtons() || g_hoverButton != nullptr) {
        return;
    }
    ++m_falseClicksInRow;
    ++m_falseClicks;
    if (m_falseClicksInRow != std::atoi(GetGameParam("max_false_clicks").c_str())) {
        return;
    }
    m_falseClicksInRow = 0;
    g_particleManager.Stop(g_falseClickEmitter, true);
    g_particleManager.Start(g_falseClickEmitter);
    m_blockTimer = static_cast<float>(std::atof(GetGameParam("time_blocked_false_clicks").c_str()));
}
