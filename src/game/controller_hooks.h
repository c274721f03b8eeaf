// What the world-object manager and the game base ask of the hidden-object play above them
// (its controller, its stored game states, the dialogs it opens). That floor fills the
// members at start-up; a member left alone answers as if no location were being played.
#pragma once

#include <string>
#include <vector>

#include "core/engine/vector.h"

class CBaseGame;
class CXDialog;
struct SubViewRecord;
struct TGame;
struct TLocation;
struct TLocationState;
struct TPromt;

// The frame of a sub-game a game is shown on.
enum class GameFrame { kOther, kFirst, kPlay, kLast };

struct ControllerHooks {
    // The game being played, the game fading out in a cross-fade, and the current record.
    CBaseGame* (*currentGame)() = [] { return static_cast<CBaseGame*>(nullptr); };
    CBaseGame* (*fadingGame)() = [] { return static_cast<CBaseGame*>(nullptr); };
    const TGame* (*currentGameRecord)() = [] { return static_cast<const TGame*>(nullptr); };
    // The game record of that number in the current sub-location; null when none.
    const TGame* (*findGameRecord)(int gameNumber) = [](int) { return static_cast<const TGame*>(nullptr); };
    // The location being played.
    const TLocation* (*currentLocation)() = [] { return static_cast<const TLocation*>(nullptr); };
    // The object names of the stored state of a game number; false when none is stored.
    bool (*storedObjectNames)(int gameNumber, std::vector<std::string>* names) =
        [](int, std::vector<std::string>*) { return false; };
    // The sub-game frame a game is on.
    GameFrame (*gameFrame)(const CBaseGame* game) = [](const CBaseGame*) { return GameFrame::kOther; };
    // The conversation dialog in object mode with its whole object strip shown.
    bool (*objectPanelShown)() = [] { return false; };
    // The sub-location view of the open sub-sub-location dialog.
    const SubViewRecord* (*subViewOf)(CXDialog* dialog) = [](CXDialog*) {
        return static_cast<const SubViewRecord*>(nullptr);
    };
    // The prompt dialog shows the prompt record.
    void (*fillPromptDialog)(CXDialog* dialog, const TPromt& prompt) = [](CXDialog*, const TPromt&) {};
    // The award dialog starts the achievement's effect at its offset.
    void (*showObjectEffect)(CXDialog* dialog, const std::string& effect, const hgeVector& offset) =
        [](CXDialog*, const std::string&, const hgeVector&) {};
    // The last game of the sub-location is finished in the profile.
    bool (*isLastGameOfSubLocation)(int subLocation) = [](int) { return false; };
    // A game is being deleted: the received-object display it may have started ends.
    void (*receivedObjectShown)() = [] {};
    // The saved state of the sub-location being played; null when none.
    const TLocationState* (*currentSubLocationState)() = [] { return static_cast<const TLocationState*>(nullptr); };
    // The current find game has the location map mark the game its sub-location's state
    // stored as the one being played.
    bool (*mapMarksStoredGame)() = [] { return false; };
    // A place of another game picked on the location map: the controller notes the jump,
    // closes the open sub-game window, runs the current game's update once more with dt,
    // makes the game number that game's jump target and shows the search list.
    void (*jumpFromMap)(int gameNumber, float dt) = [](int, float) {};
};

// Filled before the first frame; lives for the whole run.
extern ControllerHooks g_controllerHooks;
