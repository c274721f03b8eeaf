// A location's description "main.xml" with its prompts, the location-wide data files of its
// folder, and two lookups on its records.
#pragma once

#include <string>
#include <vector>

class hgeResourceManager;
class hgeSprite;
struct TGame;
struct TLocation;
struct TSubLocation;

// The mode the hidden-object play reads a location in.
inline constexpr int kPlayLocationData = 3;
// The sub-location text that asks for the whole location.
inline constexpr const char* kWholeLocation = "-1";

// Reads "data/Maps/<location>/main.xml" and the prompts of the block of the current
// location index. For play with kWholeLocation it then loads the folder's objects, sprites to
// cache, atlases and texts and copies the record into out (when given); any other
// sub-location text that names no sub-location loads them too and answers false. Play with a
// sub-location's number previews that sub-location's game numbered gameNumber for editing:
// its background pictures and scene, from the record's resources; false without that game.
// The preview and other modes copy the record with the folder's "main.res" as its resources.
// A missing or broken main.xml is logged and answers false: there is no location to play.
[[nodiscard]] bool LoadLocationData(int type, const std::string& location, const std::string& subLocation,
                                    int gameNumber, TLocation* out);
// Frees what the last edit preview loaded; the hidden-object screen calls it when it closes.
void ReleaseLocationEditResources();
// The game number of the location's global objects, which no sub-location plays.
inline constexpr int kGlobalObjectsGame = 999;

// The first game numbered n; null when none is.
[[nodiscard]] TGame* FindGameDesc(std::vector<TGame>& games, int n);
// The current sub-location's game numbered n; null without a sub-location or such a game.
[[nodiscard]] TGame* GameOfCurrentSubLocation(int number);
// The loaded location's sub-location numbered n; null when none is.
[[nodiscard]] TSubLocation* FindSubLocation(int number);
// The sprites of the game's Backgrounds that the resources hold, in order, in place of what
// out held; returns the number of names. Without resources 0, and out is left as it was.
int GetBackgroundSprites(const TGame& game, hgeResourceManager* resources, std::vector<hgeSprite*>* out);
