#include "minigames/minigame_classes.h"

#include "hidden_object/game_factory.h"
#include "minigames/circle_puzzle_game.h"
#include "minigames/find_words.h"
#include "minigames/object_action_game.h"
#include "minigames/open_safe_game.h"
#include "minigames/puzzle_game.h"
#include "minigames/tag.h"

void RegisterMiniGameClasses() {
    RegisterGameClass(5, MakeGame<CPuzzleGame>);
    RegisterGameClass(10, MakeGame<CTag>);
    RegisterGameClass(11, MakeGame<CFindWords>);
    RegisterGameClass(17, MakeGame<COpenSafeGame>);
    RegisterGameClass(18, MakeGame<CObjectActionGame>);
    RegisterGameClass(26, MakeGame<COpenDoorGame>);
    RegisterGameClass(31, MakeGame<CEnergyChain>);
    RegisterGameClass(55, MakeGame<CCirclePuzzleGame>);
}
