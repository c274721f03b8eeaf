// The small template puzzles whose pieces are dragged: items of five kinds turned into one
// another on coloured slots (`CDoorGarden`, type 35), gears mounted on pegs until a meshing
// chain joins the first peg to the last (`CGears`, 41), and a block steered along a track
// past a goal corner (`CTable`, 37). Only positions are saved.
#pragma once

#include <vector>

#include "core/engine/vector.h"
#include "minigames/template_puzzles/template_puzzle_game.h"

class CDoorGarden : public CTemplatePuzzleGame {
public:
    static constexpr int kKinds = 5;

    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // The kind of the first slot under the point; -1 when none. Slots are tested as if
    // drawn at the screen's corner: their pictures are masks of the whole screen.
    [[nodiscard]] int SlotKindAt(const hgeVector& point);

    hgeVector m_grabOffset;  // the pointer's offset from the taken item's screen place
    TSpriteStates* m_heldItem = nullptr;
    TSpriteStates* m_kindPictures[kKinds] = {};
    int m_dragKind = -1;
    int m_state = 0;

private:
    void TakeItem(const hgeVector& mouse);
    void DropItem(const hgeVector& mouse);
    [[nodiscard]] bool CountsMet();
};

class CGears : public CTemplatePuzzleGame {
public:
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // How deep two cells' first pictures reach into each other; below 0 they are apart.
    [[nodiscard]] static float MeshDepth(const TSpriteStates& a, const TSpriteStates& b);
    // The gear mounted on the peg; null when it is free.
    [[nodiscard]] TSpriteStates* GearOn(const TSpriteStates& peg);
    // A chain of meshing gears from the first peg to the last.
    [[nodiscard]] bool ChainComplete();
    // The gear onto the nearest free peg it fits at the drop point; false when none.
    bool Mount(TSpriteStates* gear, const hgeVector& drop);

    hgeVector m_previousMouse;
    hgeVector m_grabOffset;
    TSpriteStates* m_held = nullptr;
    int m_state = 0;
    hgeVector m_savedPosition;
    std::vector<TSpriteStates*> m_pegs;

private:
    [[nodiscard]] bool Fits(const TSpriteStates& gear, const TSpriteStates& peg);
    [[nodiscard]] bool ReachesLastPeg(size_t from, size_t cameFrom, std::vector<bool>* onPath);
};

class CTable : public CTemplatePuzzleGame {
public:
    static constexpr float kLongestStep = 20.0f;

    void Update(float dt) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;

    hgeVector m_mouse;
    hgeVector m_previousMouse;
    TSpriteStates* m_block = nullptr;
    TSpriteStates* m_track = nullptr;
    int m_state = 0;

private:
    void Press();
    void Steer(const hgeVector& motion);
    [[nodiscard]] bool TouchesKind(int kind, const hgeVector& point);
};
