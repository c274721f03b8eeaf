// The painting palette the player has collected: a background, the brushes and the paints.
// In its large form (while the current game asks for the palette) a brush is picked with the
// left button, dipped into a paint and put down with the right one; a game reads the chosen
// pair through GetSelection. The small form only shows the collection.
#pragma once

#include <utility>
#include <vector>

#include "data/records/notepad_desc.h"
#include "gui/background.h"

class hgeSprite;

// A brush or paint of the description with its pictures resolved.
struct PaletteElement {
    int type = 0;
    hgeSprite* mini_sprite = nullptr;
    hgeSprite* big_sprite = nullptr;
    hgeVector position_mini;
    hgeVector position_big;
    std::vector<PaletteElement> paints;  // of a brush: the brush dipped in each paint
};

// The loaded description: backgrounds and elements with their pictures.
struct PaletteLayout {
    hgeSprite* back_mini = nullptr;
    hgeSprite* back_big = nullptr;
    hgeVector position_mini;
    hgeVector position_big;
    std::vector<PaletteElement> brushes;
    std::vector<PaletteElement> paints;
};

class CXPalette : public CBackGround {
public:
    enum PickState { kNothing = 0, kCarried = 1, kDipped = 2, kPutDown = 3 };

    CXPalette() = default;
    ~CXPalette() override = default;

    void Render() override;
    void Update(float dt) override;
    [[nodiscard]] bool HitTestRect(float x, float y) override;
    // The description named by "palette_xml"; a file with another root, or without brushes,
    // leaves the palette empty.
    bool Load() override;

    // (brush, paint) once both are chosen; out is left alone otherwise.
    void GetSelection(std::pair<int, int>& out) const;
    // The collected brush under the point and the point's offset inside its picture.
    [[nodiscard]] const PaletteElement* HitBrush(const hgeVector& point, hgeVector* grabOut);
    [[nodiscard]] const PaletteElement* HitPaint(const hgeVector& point);

    hgeVector tip_origin;
    PaletteLayout desc;
    bool mini = true;
    int32_t pick_state = kNothing;
    const PaletteElement* brush = nullptr;
    const PaletteElement* paint = nullptr;
    bool button_was_down = false;
    hgeVector grab;

private:
    [[nodiscard]] bool WantsLargeForm() const;
    // The first collected element (in the order of ids) whose current picture the point hits.
    [[nodiscard]] const PaletteElement* HitCollected(const std::vector<int>& ids,
                                                     const std::vector<PaletteElement>& elements,
                                                     const hgeVector& point, hgeVector* grabOut);
    [[nodiscard]] hgeSprite* FormSprite(const PaletteElement& element) const;
    [[nodiscard]] hgeVector FormPosition(const PaletteElement& element) const;
    void DrawCollected(const std::vector<int>& ids, const std::vector<PaletteElement>& elements, uint32_t colour,
                       const PaletteElement* skipped);
    void DrawCarried(const hgeVector& mouse, uint32_t colour);
};
