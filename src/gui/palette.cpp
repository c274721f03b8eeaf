/*
 * Turns the palette's description into drawable brushes and paints and lets the mouse carry a
 * brush to a paint. Load fills desc; from then on brush and paint point into its vectors, so desc
 * must not be rebuilt while either is set. Each Update chooses the small or large form and steps
 * pick_state, and the hit tests and Render follow the same mini flag, so clicks match what is
 * drawn. What the player has collected is asked of g_playHooks at each test and draw, not kept
 * here.
 */
#include "gui/palette.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "gui/mouse_input.h"
#include "gui/play_hooks.h"

namespace {

constexpr float kPalettePixelThreshold = 0.5f;
// The brush tip, from the top-left corner of the carried brush's picture.
constexpr hgeVector kBrushTip{20.0f, 15.0f};
constexpr int kPaletteOpaque = 255;

// The initialiser follows the field order of PaletteElement, so a field added there in the middle
// must be added here too. The nested paints are resolved by the same function.
PaletteElement Resolve(const TPaletteElementXML& record) {
    PaletteElement element{record.type,          GlobalSprite(record.mini_sprite), GlobalSprite(record.big_sprite),
                           record.position_mini, record.position_big,              {}};
    for (const TPaletteElementXML& paint : record.paints) {
        element.paints.push_back(Resolve(paint));
    }
    return element;
}

std::vector<PaletteElement> ResolveAll(const std::vector<TPaletteElementXML>& records) {
    std::vector<PaletteElement> elements;
    for (const TPaletteElementXML& record : records) {
        elements.push_back(Resolve(record));
    }
    return elements;
}

// The result points into the given vector. If a type is repeated the first entry wins; an unknown
// type gives null, which the callers skip.
const PaletteElement* FindByType(const std::vector<PaletteElement>& elements, int type) {
    const auto found = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.type == type; });
    return found != elements.end() ? &*found : nullptr;
}

// The point is made relative to the picture first: with the picture at (100, 40), the point (112,
// 45) is tested as (12, 5). A missing picture is never hit.
bool HitsSprite(hgeSprite* sprite, const hgeVector& point, const hgeVector& at) {
    return sprite != nullptr && HitTestSpritePixel(sprite, point - at, 0.0f, kPalettePixelThreshold, false, false, 0, false, false);
}

// The colour is set before each draw because a sprite keeps the last one it was given.
void DrawSprite(hgeSprite* sprite, const hgeVector& at, uint32_t colour) {
    if (sprite != nullptr) {
        sprite->SetColor(colour);
        sprite->Render(at.x, at.y);
    }
}

}  // namespace

bool CXPalette::Load() {
    CBackGround::Load();
    const std::string path = GetProperty("palette_xml");
    TPaletteDesc record;
    // Without a path or a readable description desc keeps its present contents and the load still
    // counts as successful.
    if (path.empty() || !LoadXmlWithPackFallback(path.c_str(), "palette_desc", &record, XmlSource::kVfsOnly)) {
        return true;
    }
    desc = {GlobalSprite(record.back_mini), GlobalSprite(record.back_big), record.position_mini,
            record.position_big,            ResolveAll(record.Brushes),   ResolveAll(record.Paints)};
    return true;
}

bool CXPalette::WantsLargeForm() const {
    const TGame* current = g_playHooks.currentGameRecord();
    if (current == nullptr) {
        return false;
    }
    if (current->palette_on) {
        return true;
    }
    std::vector<const TGame*> children;
    g_playHooks.liveChildGameRecords(children);
    // The current record alone does not decide: one live child game that wants the palette is
    // enough for the large form.
    return std::any_of(children.begin(), children.end(), [](const TGame* child) { return child->palette_on; });
}

hgeSprite* CXPalette::FormSprite(const PaletteElement& element) const {
    return mini ? element.mini_sprite : element.big_sprite;
}

hgeVector CXPalette::FormPosition(const PaletteElement& element) const {
    return pos + (mini ? element.position_mini : element.position_big);
}

// Ids without an entry in the description are passed over. grabOut is written only on a hit, so
// the caller must check the result before using it.
const PaletteElement* CXPalette::HitCollected(const std::vector<int>& ids, const std::vector<PaletteElement>& elements,
                                              const hgeVector& point, hgeVector* grabOut) {
    for (const int id : ids) {
        const PaletteElement* element = FindByType(elements, id);
        if (element == nullptr) {
            continue;
        }
        const hgeVector at = FormPosition(*element);
        if (HitsSprite(FormSprite(*element), point, at)) {
            if (grabOut != nullptr) {
                *grabOut = point - at;
            }
            return element;
        }
    }
    return nullptr;
}

const PaletteElement* CXPalette::HitBrush(const hgeVector& point, hgeVector* grabOut) {
    PaletteCollection collection;
    if (!g_playHooks.paletteCollection(collection) || !collection.enabled) {
        return nullptr;
    }
    return HitCollected(collection.brushes, desc.brushes, point, grabOut);
}

const PaletteElement* CXPalette::HitPaint(const hgeVector& point) {
    PaletteCollection collection;
    if (!g_playHooks.paletteCollection(collection) || !collection.enabled) {
        return nullptr;
    }
    return HitCollected(collection.paints, desc.paints, point, nullptr);
}

// Goes by the pictures, not by a rectangle. Brushes and paints are tested as well, since they may
// lie outside the background's picture.
bool CXPalette::HitTestRect(float x, float y) {
    PaletteCollection collection;
    if (!g_playHooks.paletteCollection(collection) || !collection.enabled) {
        return false;
    }
    const hgeVector point(x, y);
    hgeSprite* back = mini ? desc.back_mini : desc.back_big;
    if (HitsSprite(back, point, pos + (mini ? desc.position_mini : desc.position_big))) {
        return true;
    }
    return HitBrush(point, nullptr) != nullptr || HitPaint(point) != nullptr;
}

void CXPalette::GetSelection(std::pair<int, int>& out) const {
    if (brush != nullptr && paint != nullptr) {
        out = {brush->type, paint->type};
    }
}

void CXPalette::Update(float dt) {
    mini = !WantsLargeForm();
    CBackGround::Update(dt);
    const hgeVector mouse = MousePosition();
    const bool down = LeftButtonDown();
    const bool right = g_hge->Input_GetKeyState(HGEK_RBUTTON);
    if (mini) {
        // The small form ends any carrying, but brush and paint keep their values until the next
        // kNothing step in the large form clears them.
        pick_state = kNothing;
    } else {
        switch (pick_state) {
            case kNothing: {
                brush = nullptr;
                paint = nullptr;
                hgeVector grabbed;
                const PaletteElement* hit = HitBrush(mouse, &grabbed);
                // A button that is already down is enough to pick a brush up; no fresh press is
                // needed here.
                if (hit != nullptr && down) {
                    brush = hit;
                    grab = grabbed;
                    pick_state = kCarried;
                }
                break;
            }
            case kCarried:
                if (right) {
                    pick_state = kNothing;
                } else if (down && !button_was_down) {
                    // A fresh press is required, so the press that picked the brush up cannot also
                    // dip it. The paint is tested under the tip, not the cursor: with grab (50,
                    // 60) tip_origin is (30, 45), and a mouse at (300, 200) tests (270, 155),
                    // which is the picture's corner (250, 140) plus the tip.
                    tip_origin = grab - kBrushTip;
                    if (const PaletteElement* hit = HitPaint(mouse - tip_origin)) {
                        paint = hit;
                        pick_state = kDipped;
                    }
                }
                break;
            case kDipped:
                if (right) {
                    // brush and paint stay set through this state; the next step goes to kNothing
                    // and the one after clears them.
                    pick_state = kPutDown;
                }
                break;
            default:
                pick_state = kNothing;
                break;
        }
    }
    // Stored in both forms and after the state step, which needs the previous frame's value.
    button_was_down = down;
    drawn_pos = mouse;
}

void CXPalette::DrawCollected(const std::vector<int>& ids, const std::vector<PaletteElement>& elements,
                              uint32_t colour, const PaletteElement* skipped) {
    for (const int id : ids) {
        const PaletteElement* element = FindByType(elements, id);
        if (element != nullptr && element != skipped) {
            DrawSprite(FormSprite(*element), FormPosition(*element), colour);
        }
    }
}

// Needs a non-null brush. A dipped brush is drawn with the picture from its own paints whose type
// matches the chosen paint; without a match nothing is drawn.
void CXPalette::DrawCarried(const hgeVector& mouse, uint32_t colour) {
    hgeSprite* picture = nullptr;
    if (pick_state == kCarried) {
        picture = brush->big_sprite;
    } else if (pick_state == kDipped && paint != nullptr) {
        for (const PaletteElement& dipped : brush->paints) {
            if (dipped.type == paint->type) {
                picture = dipped.big_sprite;
            }
        }
    }
    DrawSprite(picture, mouse - grab, colour);
}

void CXPalette::Render() {
    PaletteCollection collection;
    if (!g_playHooks.paletteCollection(collection) || !collection.enabled) {
        return;
    }
    const int shown = mini ? kPaletteOpaque : static_cast<int>(g_playHooks.subGameWindowAlpha());
    // Only the alpha varies, white leaves the pictures' own colours: 128 gives 0x80FFFFFF. The
    // clamp keeps the value within its eight bits.
    const uint32_t colour = static_cast<uint32_t>(std::clamp(shown, 0, kPaletteOpaque)) << 24 | 0x00FFFFFFu;
    CBaseGui::Render();
    DrawSprite(mini ? desc.back_mini : desc.back_big, pos + (mini ? desc.position_mini : desc.position_big), colour);
    // The carried brush is left out of its place and drawn last, above the paints.
    const PaletteElement* carried = pick_state == kCarried || pick_state == kDipped ? brush : nullptr;
    DrawCollected(collection.brushes, desc.brushes, colour, carried);
    DrawCollected(collection.paints, desc.paints, colour, nullptr);
    if (carried != nullptr) {
        DrawCarried(MousePosition(), colour);
    }
}
