// The find games that show the game's description ("place_desc" of the right menu) where
// the search list stands.
#pragma once

class CBaseGame;
class CText;

// Hides the search list and gives "place_desc" the translated description; the control,
// or null when the menu has none.
[[nodiscard]] CText* BindPlaceDescription(const CBaseGame& game);
// Every frame, since the HUD shows the list again for the find game: the list hidden, the
// description shown.
void ShowPlaceDescription(const CBaseGame& game, CText* place);
