// The frame the twelve small template puzzle games share: no reset and no restart, the
// solved test answered from the field's solved flag (each game's own rules set it), and a
// save text of cell positions only, so angles, switches and codes start anew on every
// entry. Also the mouse words the games are written in (held, pressed, released) and the
// picture tests several of them use.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "minigames/framework/template_mini_game.h"

class hgeSprite;

// The angle of the point around the centre, y pointing down (so it grows clockwise on
// the screen), in [0, 2π).
[[nodiscard]] double ScreenAngle(const hgeVector& centre, const hgeVector& point);
// The degrees a disc or tile shows: the angle's degrees with 3.14 for π, rounded up as a
// float, 360 taken off a full turn.
[[nodiscard]] int DiscReading(float angle);

class CTemplatePuzzleGame : public CTemplateMiniGame {
public:
    bool Init() override;
    void Restart() override {}
    [[nodiscard]] bool HasResetButton() override { return false; }
    [[nodiscard]] bool IsSolved() override { return m_fieldSolved; }
    [[nodiscard]] std::string Serialize() override { return SerializeTemplateState(); }
    bool Deserialize(const std::string& text) override { return DeserializeTemplateState(text); }
    // The back panel under the template's drawing.
    void RenderBackground() override;

protected:
    // The back picture the description names ("back_image" at the field plus "back_position"),
    // so the pieces lie on a board; nothing without one.
    void RenderBack();
    [[nodiscard]] static bool Held();
    [[nodiscard]] static bool Pressed();
    [[nodiscard]] static bool Released();
    [[nodiscard]] hgeVector FieldOrigin() const { return m_puzzleDesc.field_data.position; }
    // Whether the picture, its corner at the given screen point, is opaque (alpha at least
    // 0.1) at the point.
    [[nodiscard]] static bool OpaqueAt(hgeSprite* picture, const hgeVector& corner, const hgeVector& point);
    // The mouse point turned back about the cell by its angle, in the picture's own frame
    // (from the corner of the picture drawn unturned), then tested for opacity.
    [[nodiscard]] bool TurnedBackHit(const TSpriteStates& cell, hgeSprite* picture, const hgeVector& point) const;
    // The mouse point turned back about the cell, as a field point for PickCell.
    [[nodiscard]] hgeVector TurnedBackPoint(const TSpriteStates& cell, const hgeVector& point) const;
    // The cell's first state picture; null without pictures.
    [[nodiscard]] static hgeSprite* FirstPicture(const TSpriteStates& cell);
    // The number of "points" entries.
    [[nodiscard]] size_t PointCount() const { return m_wordsDesc.points.size(); }
    [[nodiscard]] const hgeVector& PointAt(size_t index) const { return m_wordsDesc.points[index]; }
};
