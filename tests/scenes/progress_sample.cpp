/*
 * Builds fully filled progress records, from one item store through one location state to a whole
 * profile. FullProgress calls FullLocationState once per location and FullStore for two of the
 * location keys, and SceneText supplies the XML strings inside each state. Nothing is random or
 * shared, so two calls with the same arguments give equal records, and a test can compare one with
 * what it reads back. Neighbouring fields mostly get different values, so that two swapped fields
 * show up.
 */
#include "progress_sample.h"

#include <string>

namespace {

// An XML scene text of about the given size.
std::string SceneText(int seed, size_t bytes) {
    std::string text = "<Serialize><n>" + std::to_string(seed) + "</n>";
    // The 13 leaves room for the 12 characters of the closing tag. With seed 1 and bytes 40 the
    // text starts at 19, one item of 9 makes it 28, and the closing tag brings it to exactly 40.
    // An item has 8 to 10 characters, so other sizes can end a few over. A very small size skips
    // the loop and still gives well-formed XML.
    while (text.size() + 13 < bytes) {
        text += "<o>" + std::to_string(text.size() % 997) + "</o>";
    }
    return text + "</Serialize>";
}

CInventoryItemStore FullStore(int key) {
    CInventoryItemStore store;
    store.key = key;
    store.header1 = 3;
    store.header2 = 600;
    store.trailing1 = 1;
    store.trailing2 = 55;
    store.trailing3 = 2;
    store.AddItem("key", -1, 2, 0, -1);
    store.AddItem("lamp", -1, -1, 4, -1);
    store.AddItem("gear", -1, 3, 0, 12);
    // Written after the AddItem calls, because items has no entry to index before them.
    store.items[0].value1 = 5;
    store.items[0].value3 = 6;
    return store;
}

}  // namespace

TLocationState FullLocationState(int subLocation, size_t sceneBytes) {
    TLocationState s;
    s.gameCaption = "caption" + std::to_string(subLocation);
    s.gameDescription = "description";
    s.subLocationNumber = subLocation;
    // Locations 0 and 1 get games 20 and 21, which are the keys used in the maps below; higher
    // locations get a number without entries there.
    s.gameNumber = 20 + subLocation;
    s.storedNumber = 2;
    // Each text in a state has its own seed, 1 to 7, so no two are equal. The seeds do not depend
    // on the location.
    s.stateText1 = SceneText(1, sceneBytes);
    s.stateText2 = SceneText(2, sceneBytes);
    s.stateText3 = SceneText(3, sceneBytes);
    s.stateText4 = SceneText(4, sceneBytes);
    s.progressText = "(8/12)";
    s.gameStateTexts = {{20, SceneText(5, sceneBytes)}, {21, SceneText(6, sceneBytes)}};
    s.storedStateTexts = {{20, SceneText(7, sceneBytes)}};
    s.gameFindCounts = {{20, 4}, {21, -2}};
    s.cameraPositions = {{20, {-12.0f, 340.0f}}};
    s.gameValues = {{20, 3}};
    s.numberSet = {-1, 4, 9};
    s.gameValues2 = {{21, 2}};
    s.enteredFlag = 1;
    s.enteredFlag2 = 1;
    s.gameTime = 310;
    s.score = 1200;
    s.objectCounts = {{"vase", {20, 3}}, {"clock", {21, 1}}};
    s.gameTimer = 95.0f;
    s.isSubGame = 0;
    s.gameNumberSet = {1, 2};
    s.awardedAchievements = {"quick_eye"};
    s.gameValue = 7;
    s.stateFlag = 1;
    s.gameFlag = 1;
    s.gameCounter = 11;
    return s;
}

TProfileProgress FullProgress(int locations, size_t sceneBytes) {
    TProfileProgress p;
    p.lockButtonChecked = 1;
    p.currentLevelName = "harbour";
    p.gameMapEnabled = 1;
    p.previousLevelName = "lighthouse";
    p.gameFinished = 1;
    p.mapVisitKeys = {"harbour0", "harbour1"};
    p.extraKeys = {"x"};
    p.taskActions = {{"find_key", {"open", "take"}}};
    p.paletteEnabled = 1;
    p.paletteItems = {1, 2, 3};
    p.paletteItems2 = {4};
    p.currentPlayer = 1;
    p.player1Game = 3;
    p.player2Game = 4;
    p.freePlayUnlocked = 1;
    // Keys run from 0 to locations - 1; with 0 the map stays empty.
    for (int n = 0; n < locations; ++n) {
        p.locationStates[n] = FullLocationState(n, sceneBytes);
    }
    p.helpPagesSeen = {0, 2};
    // Page 2 has an empty list, so a page without entries has to survive as well.
    p.notePadState.notePadPages = {{1, {3, 4}}, {2, {}}};
    p.notePadEntries = {{1, 2, 1}, {-1, -1, 0}};
    p.activatedObjects = {{20, {"door"}}};
    p.iteratedObjects = {{-1, {{"rope", {2, 3}}}}, {20, {{"lever", {1, 0}}}}};
    p.acceptedObjects = {{21, {"coin"}}};
    p.globalObjectsFound = {{"harbour", {"anchor", "shell"}}};
    p.achievements = {"quick_eye", "collector"};
    p.promptsShown = {"hello"};
    p.counters = {{"bells", 3}};
    p.dialogsShown = {"intro"};
    p.extraKeys2 = {"harbour_boat"};
    p.helpPagesInitialized = 1;
    p.hintSplashesShown = {5};
    p.tutorialsShown = {"tut_zoom"};
    p.keptFlag2 = 1;
    // With the default of three locations this is the last state made by the loop above.
    p.currentLocation = 2;
    p.score = 5400;
    p.itemStores = {{0, FullStore(0)}, {2, FullStore(2)}};
    p.foundObjectNames = {"anchor"};
    p.objectFlags = {{"anchor", 1}};
    p.money = 250;
    p.playTime = 3600.0f;
    p.purchases = {{"magnifier", 1}};
    p.placedItems = {{"plant", 100.0f, -20.0f, 3}};
    p.tutorialEnabled = 0;
    p.endLevelFlag = 1;
    p.progressFlagB = 1;
    p.progressFlagC = 1;
    p.progressValue = 77;
    p.inventoryFlag = 1;
    p.progressFlagD = 1;
    p.notePadCurrentPage = 2;
    p.currentLevel = 6;
    return p;
}
