// The find game played in the mini window (game type 18): the player acts on the world objects
// of the game's scene until every one stands in its last state. It is the first layer of the
// mini-games: the field games and the puzzles build on it.
#pragma once

#include "hidden_object/find_game/find_object.h"

class CObjectActionGame : public CFindObject {
public:
    CObjectActionGame() = default;
    ~CObjectActionGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool IsCompleted() override;
    [[nodiscard]] bool IsJustCompleted() override { return m_objectsDone; }
    [[nodiscard]] bool HasSearchList() override { return false; }

    // Every object of this game with a description stands at its last state and no fly
    // effect of the find game runs.
    [[nodiscard]] bool AllObjectsInFinalState();

    // The last frame's answer: the objects are done (or the current record is a sub-game)
    // and the find game's completion flag is set. True until the first frame.
    bool m_objectsDone = true;
};
