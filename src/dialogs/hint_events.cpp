#include "dialogs/hint_events.h"

#include <cstdlib>
#include <iterator>
#include <vector>

#include "core/globals.h"
#include "core/inventory_item_store.h"
#include "data/records/game_desc.h"
#include "data/records/hint_behaviour_desc.h"
#include "dialogs/hint_behavior.h"
#include "dialogs/hint_hooks.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/play_hooks.h"
#include "services/camera.h"
#include "services/media/particle_manager.h"

namespace {


using EventTest = bool (*)(HintEventContext&);

// An empty note means that nothing happened this frame: it matches no parameter, not even an
// empty one, so a step whose script leaves the parameter out waits instead of firing at once.
bool Noted(const std::string& note, const std::string& parameter) {
    return !note.empty() && note == parameter;
}

int Number(const std::string& text) {
    return std::atoi(text.c_str());
}

bool ControlEnabled(const char* name) {
    const CBaseGui* control = g_guiManager.FindGui(kHiddenObjectLayer, name);
    return control != nullptr && control->enable;
}

CWorldObject* FirstObjectNamed(const std::string& name) {
    std::vector<CWorldObject*> found;
    return g_worldObjectManager.FindGameObjectsByName(name, found, nullptr) ? found.front() : nullptr;
}

// Every object of that name is vanishing or playing its found effect, or there is none.
bool Param13Gone(const TStepHint& step) {
    if (step.param13.empty()) {
        return false;
    }
    std::vector<CWorldObject*> found;
    if (!g_worldObjectManager.FindGameObjectsByName(step.param13, found, nullptr)) {
        return true;
    }
    for (const CWorldObject* object : found) {
        if (object->effectKind == 0) {
            return false;
        }
    }
    return true;
}

bool ShownAndGone(const HintEventContext& c) {
    return c.shown && Param13Gone(c.step);
}

// The step's timer has run up to the number of seconds in A: it starts again from 0.
// Otherwise it runs on by the frame's time.
bool TimerReached(HintEventContext& c, bool armed) {
    if (armed && c.step.event_timer >= static_cast<float>(std::atof(c.a.c_str()))) {
        c.step.event_timer = 0.0f;
        return true;
    }
    c.step.event_timer += c.dt;
    return false;
}

// The first start of a match-3 variant, A seconds into the step; the note is then used up.
bool FirstPlay(HintEventContext& c, bool* note) {
    if (!TimerReached(c, *note)) {
        return false;
    }
    *note = false;
    return true;
}

CMultiElement* InventoryStrip() {
    return dynamic_cast<CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
}

// The step needs the inventory: its panel is opened when it rests closed.
void OpenInventoryForStep() {
    const CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, "InventoryBtn2");
    const CMultiElement* strip = InventoryStrip();
    if (button != nullptr && button->visible && strip != nullptr && strip->IsAtTarget()) {
        g_hintHooks.openInventoryPanel();
    }
}

bool AnyBody(const std::string& name, bool (*fits)(const HintBody&, const TStepHint&),
             const TStepHint& step) {
    std::vector<HintBody> bodies;
    g_hintHooks.physicsBodies(bodies);
    for (const HintBody& body : bodies) {
        if (!body.excluded && body.name == name && fits(body, step)) {
            return true;
        }
    }
    return false;
}

bool ActiveDialog(HintEventContext& c) {
    return g_hintShownDialogs.count(c.a) != 0;
}

bool CloseDialog(HintEventContext& c) {
    return g_hintClosedDialogs.count(c.a) != 0;
}

// The timer stands still while the notepad or the map is open.
bool Time(HintEventContext& c) {
    if (ControlEnabled("notepad_dialog") || ControlEnabled("map_dialog")) {
        return false;
    }
    return TimerReached(c, true);
}

// A hint closed by choice closes only through the splash's buttons.
bool ChoiceButtons(HintEventContext&) {
    return false;
}

bool CreateObject(HintEventContext& c) {
    return AnyBody(
        c.a, [](const HintBody&, const TStepHint&) { return true; }, c.step);
}

bool ObjectInRadius(HintEventContext& c) {
    if (g_hge->Input_GetKeyState(HGEK_LBUTTON)) {
        return false;
    }
    return AnyBody(
        c.a,
        [](const HintBody& body, const TStepHint& step) {
            const hgeVector offset = WorldToScreen(body.position) - step.radius_in_pos;
            return offset.Length() < step.radius;
        },
        c.step);
}

bool ButtonClick(HintEventContext& c) {
    return g_hintClickedButtons.count(c.a) != 0 || g_heldButtons.count(c.a) != 0;
}

bool AcceptLevel(HintEventContext&) {
    return g_hintLevelAccepted;
}

bool ObjectRotated(HintEventContext&) {
    return g_hintObjectRotated;
}

bool Ok(HintEventContext& c) {
    return ShownAndGone(c);
}

bool TimeMod(HintEventContext&) {
    return true;
}

// Made through B (the combination created) or by the param13 object leaving, the step also
// moves the first block on once more.
bool DragCombiObject(HintEventContext& c) {
    if (Noted(g_hintDragCombiObject, c.a)) {
        return true;
    }
    if (Noted(g_hintCreatedCombiObject, c.b) || ShownAndGone(c)) {
        c.extraAdvance = true;
        return true;
    }
    return false;
}

bool CreateCombiObject(HintEventContext& c) {
    return Noted(g_hintCreatedCombiObject, c.a);
}

bool FindObject(HintEventContext& c) {
    return Noted(g_hintFoundObject, c.a) || ShownAndGone(c);
}

bool FirstPairGame(HintEventContext& c) {
    return FirstPlay(c, &g_hintFirstPairGame);
}

bool FirstFallenGame(HintEventContext& c) {
    return FirstPlay(c, &g_hintFirstFallenGame);
}

// Until the player combines the items the inventory stands open and its hint effects play.
bool CombineInventoryObject(HintEventContext& c) {
    CMultiElement* strip = InventoryStrip();
    if (Noted(g_hintCombinedInventoryObject, c.a)) {
        if (strip != nullptr) {
            for (const int fx : strip->hint_fx) {
                g_particleManager.SetLoopMode(fx, 0);
            }
        }
        return true;
    }
    OpenInventoryForStep();
    if (strip != nullptr && !g_particleManager.IsPlaying(strip->hint_fx[0])) {
        strip->RestartHintEffects(true);
    }
    return false;
}

bool TestInventoryObject(HintEventContext& c) {
    const CInventoryItemStore* store = g_playHooks.itemStore();
    return store != nullptr && store->FindInventoryItem(c.a, CInventoryItemStore::kMainList) != nullptr &&
           store->FindInventoryItem(c.b, CInventoryItemStore::kMainList) != nullptr;
}

bool NotebookFirstWrite(HintEventContext&) {
    return g_hintNotebookFirstWrite;
}

bool FirstHiddenAccept(HintEventContext&) {
    return g_hintFirstHiddenAccept;
}

// Once the item is given the search list may be opened again.
bool GiveInventoryObject(HintEventContext& c) {
    if (!Noted(g_hintGivenInventoryObject, c.a)) {
        return false;
    }
    if (CBaseGui* searchList = g_guiManager.FindGui(kHiddenObjectLayer, "SearchListBtn")) {
        searchList->SetEnabled(true);
    }
    return true;
}

bool InventoryOpen(HintEventContext&) {
    return g_hintInventoryOpened;
}

bool ClickActiveObject(HintEventContext& c) {
    return Noted(g_hintClickedActiveObject, c.a);
}

// A sub-game of the current game counts as started once its clicked object has left the
// state B, even when the player came back to the tutorial later.
bool SubGameOpened(int game, int state) {
    CBaseGame* current = g_controllerHooks.currentGame();
    if (current == nullptr) {
        return false;
    }
    for (const TSubGameDesc& subGame : current->m_subGames) {
        if (subGame.game != game || subGame.state > state) {
            continue;
        }
        if (const CWorldObject* object = FirstObjectNamed(subGame.clk_object);
            object != nullptr && object->stateIndex > state) {
            return true;
        }
    }
    return false;
}

bool StartGame(HintEventContext& c) {
    const int game = Number(c.a);
    if (SubGameOpened(game, Number(c.b))) {
        return true;
    }
    return g_hintStartedGame != -1 && g_hintStartedGame == game;
}

bool IterateObject(HintEventContext& c) {
    const CWorldObject* object = FirstObjectNamed(c.a);
    if (object == nullptr || object->stateIndex > Number(c.b)) {
        return true;
    }
    return Noted(g_hintIteratedObject, c.a);
}

bool CreatePalette(HintEventContext&) {
    return g_hintPaletteCreated;
}

bool CombineDragObject(HintEventContext& c) {
    return Noted(g_hintCombineDragObject, c.a);
}

bool FindObjectWithInventory(HintEventContext& c) {
    OpenInventoryForStep();
    return Noted(g_hintFoundObject, c.a) || ShownAndGone(c);
}

// The hint button must be usable while the step waits for its click.
bool ClickHint(HintEventContext&) {
    if (g_hintHintClicked) {
        return true;
    }
    g_hintHooks.stopHintRechargeMovies();
    return false;
}

bool TestIterateObjectState(HintEventContext& c) {
    const CWorldObject* object = FirstObjectNamed(c.a);
    return object == nullptr || object->stateIndex >= Number(c.b);
}

bool NotebookOpen(HintEventContext&) {
    return g_hintNotebookOpened;
}

bool MapOpen(HintEventContext&) {
    return g_hintMapOpened;
}

struct EventEntry {
    HintEvent event;
    EventTest test;
};

constexpr EventEntry kEventTests[] = {
    {ET_ACTIVE_DLG, ActiveDialog},
    {ET_CLOSE_DIALOG, CloseDialog},
    {ET_TIME, Time},
    {ET_CHOICE_BTNS, ChoiceButtons},
    {ET_CREATE_OBJ, CreateObject},
    {ET_OBJ_IN_RADIUS, ObjectInRadius},
    {ET_BUTTON_CLICK, ButtonClick},
    {ET_ACCEPT_LEVEL, AcceptLevel},
    {ET_OBJ_ROTATE, ObjectRotated},
    {ET_OK, Ok},
    {ET_TIME_MOD, TimeMod},
    {DRAG_COMBI_OBJ, DragCombiObject},
    {CREATE_COMBI_OBJ, CreateCombiObject},
    {FIND_OBJ, FindObject},
    {ET_FIRST_PLAY_PAIR_GAME, FirstPairGame},
    {ET_FIRST_PLAY_FALLEN_GAME, FirstFallenGame},
    {ET_COMBINE_INVENTORY_OBJ, CombineInventoryObject},
    {ET_TEST_INVENTORY_OBJECT, TestInventoryObject},
    {ET_NOTEBOOK_FIRST_WRITE, NotebookFirstWrite},
    {ET_FIRST_HIDDEN_ACCEPT, FirstHiddenAccept},
    {ET_GIVE_INVENTORY_OBJECT, GiveInventoryObject},
    {ET_INVENTORY_OPEN, InventoryOpen},
    {ET_CLICK_ACTIVE_OBJ, ClickActiveObject},
    {ET_START_GAME, StartGame},
    {ET_ITERATE_OBJECT, IterateObject},
    {ET_CREATE_PALETTE, CreatePalette},
    {ET_COMBINE_DRAG_OBJ, CombineDragObject},
    {FIND_OBJ_WITH_INVENTORY, FindObjectWithInventory},
    {ET_CLICK_HINT, ClickHint},
    {ET_TEST_ITERATE_OBJECT_STATE, TestIterateObjectState},
    {ET_NOTEBOOK_OPEN, NotebookOpen},
    {ET_MAP_OPEN, MapOpen},
};

// The table is indexed by the event id.
constexpr bool EntriesInEventOrder() {
    for (size_t i = 0; i < std::size(kEventTests); ++i) {
        if (kEventTests[i].event != static_cast<int>(i)) {
            return false;
        }
    }
    return std::size(kEventTests) == kHintEventCount;
}
static_assert(EntriesInEventOrder());

}  // namespace

bool HintEventHolds(int event, HintEventContext& context) {
    if (event < 0 || event >= kHintEventCount) {
        return false;
    }
    return kEventTests[static_cast<size_t>(event)].test(context);
}
