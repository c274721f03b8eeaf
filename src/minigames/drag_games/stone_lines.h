// Stones on lines (game type 32): nine straight lines drawn between fourteen points carry
// three stones. A held stone slides along the line through it whose direction is closest to
// the mouse movement, never off the lines nor within a stone's size of another stone; the
// pointer is kept beside the stone. Solved when a stone is released with every line covered.
#pragma once

#include <array>
#include <string>

#include "core/engine/vector.h"
#include "minigames/framework/template_mini_game.h"

class hgeSprite;

class CStoneLines : public CTemplateMiniGame {
public:
    static constexpr int kLineCount = 9;
    static constexpr int kStoneCount = 3;
    static constexpr int kPointCount = 14;

    struct Line {
        hgeVector start;
        hgeVector end;
        bool occupied = false;
    };
    struct Stone {
        hgeVector position;  // centre, field-relative
        hgeSprite* mask = nullptr;
        bool held = false;
    };

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // Fails, with a log line, when a stone cell names no "mask_spt": it picks the stone and
    // gives its size.
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // Only the cells' positions are kept.
    [[nodiscard]] std::string Serialize() override { return SerializeTemplateState(); }
    bool Deserialize(const std::string& text) override { return DeserializeTemplateState(text); }
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override { return m_completed; }

    // Within a tenth of a pixel of the segment, both ends included.
    [[nodiscard]] bool PointOnLine(const hgeVector& point, const Line& line) const;
    [[nodiscard]] bool OnAnyLine(const hgeVector& point) const;
    [[nodiscard]] bool HitsOtherStone(int stone, const hgeVector& point) const;
    void CollectStones();
    void UpdateLines();
    [[nodiscard]] bool AllLinesCovered() const;

    std::array<Line, kLineCount> m_lines{};
    std::array<Stone, kStoneCount> m_stones{};
    std::array<hgeVector, kPointCount> m_points{};
    int m_selectedStone = -1;
    hgeVector m_grabOffset;
    hgeVector m_pointerPoint;
    hgeVector m_previousMouse;
    int m_dragState = 0;  // 0 idle, 1 a stone is held
    bool m_completed = false;

private:
    void PickStone(const hgeVector& mouse);
    // The held stone one step along its closest line by the movement's length.
    void SlideStone(Stone* stone, const hgeVector& delta);
    [[nodiscard]] hgeVector ClosestDirection(const Stone& stone, const hgeVector& delta) const;
    // Puts the pointer beside the held stone; the point it was put at.
    hgeVector LockPointer(const Stone& stone);
    [[nodiscard]] hgeVector FieldPosition() const { return m_puzzleDesc.field_data.position; }
};
