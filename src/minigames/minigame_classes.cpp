#include "minigames/minigame_classes.h"

#include "game/world_object_manager.h"
#include "hidden_object/game_factory.h"
#include "minigames/find_words.h"
#include "minigames/match3.h"
#include "minigames/match3_tile.h"
#include "minigames/object_action_game.h"
#include "minigames/puzzle_game.h"
#include "minigames/tag.h"

void RegisterMiniGameClasses() {
    RegisterGameClass(5, MakeGame<CPuzzleGame>);
    RegisterGameClass(10, MakeGame<CTag>);
    RegisterGameClass(11, MakeGame<CFindWords>);
    RegisterGameClass(14, MakeGame<CMatch3>);
    RegisterGameClass(18, MakeGame<CObjectActionGame>);
    g_worldObjectManager.match3TileMaker = []() -> CWorldObject* { return new CMatch3WorldObject; };
}
