// The music of the games of a location: the track a game starts with and the next track when
// one ends.
#pragma once

#include <string>
#include <vector>

struct TGame;

// The next track when one has ended: one of the current game's MusicArrayMandatory, else of
// the location's MusicArray, other than the track playing now (a list of one replays it).
// False while the music waits (g_musicDelay) or when there is no list.
[[nodiscard]] bool PickNextMusic(std::string& name);
// A starting game's music: the playing track goes on when its list holds it, else a random
// track of the list starts and the music waits 5 seconds before it may change again. Without
// a list of its own a game that is no sub-game keeps the outgoing game's list. Nothing with
// null_music_reaction.
void StartGameMusic(const TGame& record, const TGame* outgoing);
// A closing location forgets its track, so that the next one neither skips a track of that
// name nor takes it for playing.
void ForgetPlayingTrack();
