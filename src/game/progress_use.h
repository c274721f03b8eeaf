// What the game base keeps in the current profile's progress: prompts shown, play time,
// finds per type, parts of global objects, achievements, the results of child games and the
// item store of the current location. Without a current profile nothing is kept and the
// questions answer as for a new player.
#pragma once

#include <string>

class CInventoryItemStore;

// False when the profile has shown the prompt already; else it is recorded and saved.
bool RecordPromptShown(const std::string& key);
void AddProfilePlayTime(float dt);
// The profile's count of finds of a type over earlier games.
[[nodiscard]] int ProfileFindCount(const std::string& type);
// The achievement list's unlock: false for a name it lacks or the profile holds already.
bool UnlockAchievement(const std::string& name);
// The part joins the global object's found parts; the number of parts found then, or -1
// when it was found already or there is no profile.
int RecordGlobalObjectPart(const std::string& globalName, const std::string& partName);
// Points the player earned (a won level, a completed global object) to the progress and the
// profile together: a capture sets the progress's score from the profile's, so raising only
// the progress would lose them.
void AddPlayerScore(int points);
// The HUD's line of the player's score ("Score: %d" of the profile's total); empty without a
// profile.
[[nodiscard]] std::wstring PlayerScoreText();
void SaveProfileProgress();
// The current location's item store, made with its defaults when missing; null without a
// profile.
[[nodiscard]] CInventoryItemStore* CurrentItemStore();
// The current location's emotion value; the value a new store starts with when the profile
// keeps no store for the location. Needs a profile.
[[nodiscard]] int CurrentEmotionValue();
