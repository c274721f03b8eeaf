/*
 * Places and draws lines of text, either whole or through the typewriter. RestartEffect makes a
 * record for each non-empty line and, with the effect on, sets typing; Update counts the start
 * delay down. The drawing itself moves the effect on: DrawLine hands a line to TypeLine, which
 * reveals it, leads the emitter along and calls FinishLine at its end. After the last line typing
 * is cleared and lines are drawn whole again. The fonts are borrowed from the resource manager,
 * while the emitter is created and released here.
 */
#include "gui/text.h"

#include <algorithm>
#include <type_traits>

#include "core/engine/font.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/text.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kTextType = 5;
// Lies above kUnplaced (-1000), so an fx_pos.x at or below it means that the emitter has no place
// yet.
constexpr float kPlacedLimit = -900.0f;
constexpr float kFadeSpeedFactor = 10.0f;
constexpr float kEmitterSpeedDivisor = 586.2f;

hgeFont* MainFont(const std::string& name) {
    return g_resourceManager != nullptr && !name.empty() ? g_resourceManager->GetFont(name.c_str()) : nullptr;
}

}  // namespace

CText::~CText() {
    if (fx_emitter != -1) {
        g_particleManager.ReleaseEmitter(fx_emitter);
    }
}

bool CText::Load() {
    CBaseGui::Load();
    font = MainFont(GetProperty("font_name"));
    if (font == nullptr) {
        return false;
    }
    second_font = MainFont(GetProperty("second_font_name"));
    const std::string defaultText = GetProperty("default_text");
    ToWide(defaultText, text);
    Utf8ToAnsi(defaultText, text_a);
    if (!GetProperty("align").empty()) {
        align = GetPropertyInt("align");
    }
    text_dx = GetPropertyFloat("text_dx");
    text_dy = GetPropertyFloat("text_dy");
    effect_on = GetPropertyFlag("effect_on");
    shift_left = GetPropertyInt("shift_left");
    shift_top = GetPropertyInt("shift_top");
    shift_right = GetPropertyInt("shift_right");
    shift_bottom = GetPropertyInt("shift_bottom");
    delta_h = GetPropertyInt("delta_h");
    coeff_fx = GetPropertyFloat("coeff_fx");
    if (const std::string effect = GetProperty("fx_particle"); !effect.empty()) {
        // A second Load would otherwise overwrite the first emitter's handle without releasing it.
        if (fx_emitter != -1) {
            g_particleManager.ReleaseEmitter(fx_emitter);
        }
        fx_emitter = g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
    }
    particle_dx = GetPropertyFloat("particle_dx");
    particle_dy = GetPropertyFloat("particle_dy");
    start_fx_time = GetPropertyFloat("start_fx_time");
    return true;
}

void CText::SetFontByName(const char* fontName) {
    if (hgeFont* found = MainFont(fontName != nullptr ? fontName : "")) {
        font = found;
    }
}

// font_override comes first. The second font needs the primary one switched off, and without a
// second font the first is used after all.
hgeFont* CText::GetFont() const {
    if (font_override != nullptr) {
        return font_override;
    }
    return !use_primary_font && second_font != nullptr ? second_font : font;
}

IntRect CText::GetTextRect() const {
    // The shifts are signed offsets of the edges: a width of 200 with shift_left 10 and
    // shift_right -10 leaves 180.
    return {frame_rect.x + shift_left, frame_rect.y + shift_top, frame_rect.w + shift_right - shift_left,
            frame_rect.h + shift_bottom - shift_top};
}

void CText::SetText(const std::wstring& value) {
    SetText(value.c_str());
}

void CText::SetText(const wchar_t* value) {
    text = value != nullptr ? value : L"";
    if (type == kTextType) {
        SetEffectLinesW({text});
    }
}

void CText::SetTextA(const char* value) {
    text_a = value != nullptr ? value : "";
    if (type == kTextType) {
        SetEffectLinesA({text_a});
    }
}

void CText::SetEffectLinesA(const std::vector<std::string>& effectLines) {
    RestartEffect(effectLines);
}

void CText::SetEffectLinesW(const std::vector<std::wstring>& effectLines) {
    RestartEffect(effectLines);
}

// Wide lines have no narrow text to measure their progress by, so they complete at once.
template <typename String>
void CText::RestartEffect(const std::vector<String>& effectLines) {
    // Together with fx_jump this makes the first MoveEmitter put the emitter straight at the pen
    // instead of gliding from where the last effect left it.
    fx_pos = {kUnplaced, kUnplaced};
    lines.clear();
    fx_delay = start_fx_time;
    fx_jump = true;
    for (const String& line : effectLines) {
        if (line.empty()) {
            continue;
        }
        TextLine record;
        // True for the first record alone; FinishLine activates the others in turn.
        record.active = lines.empty();
        if constexpr (std::is_same_v<String, std::string>) {
            record.text_a = line;
        } else {
            record.text = line;
        }
        lines.push_back(std::move(record));
    }
    // Nothing to write: the emitter would play unplaced and the text stay typing for good.
    if (effect_on && !lines.empty()) {
        typing = true;
        g_particleManager.Start(fx_emitter);
    }
}

void CText::SetVisible(bool v) {
    if (!visible && v && effect_on) {
        typing = true;
    }
    visible = v;
    if (!v) {
        typing = false;
    }
    SetEffectLinesW({text});
}

void CText::Update(float dt) {
    CBaseGui::Update(dt);
    g_particleManager.Update(dt, fx_emitter);
    // Runs on below 0, as DrawLine only compares it with 0.
    fx_delay -= dt;
}

void CText::Render() {
    CBaseGui::Render();
    DrawLine(text.c_str(), 0);
}

void CText::DrawLine(const wchar_t* line, int n) {
    hgeFont* drawing = GetFont();
    if (drawing == nullptr || line == nullptr) {
        return;
    }
    IntRect rect = GetTextRect();
    if (align == kRight || align == kCentre) {
        // The frame's width grows with the scale, the margins do not: 200 at 1.5 with shifts of 10
        // and -10 gives 300 - 20 = 280. The pen then goes to the right edge at 280 or the middle
        // at 140.
        rect.w = static_cast<int32_t>(static_cast<float>(frame_rect.w) * scale) + shift_right - shift_left;
    }
    hgeVector pen(pos.x + static_cast<float>(rect.x), pos.y + static_cast<float>(rect.y));
    if (align == kRight) {
        pen.x += static_cast<float>(rect.w);
    } else if (align == kCentre) {
        pen.x += static_cast<float>(rect.w) * 0.5f;
    }
    // Without the clamp a larger alpha would lose bits in the shift: 256 << 24 is 0 in 32 bits,
    // fully transparent.
    drawing->SetColor((color & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
    drawing->SetScale(scale);
    pen.y += (static_cast<float>(delta_h) + drawing->GetHeight()) * static_cast<float>(n) * scale;
    const hgeVector at(pen.x + text_shift.x + text_dx, pen.y + text_shift.y + text_dy);
    if (!typing) {
        drawing->Render(at.x, at.y, align, line);
    } else if (fx_delay <= 0.0f) {
        TypeLine(*drawing, at, line, n);
    }
    if (fx_delay < 0.0f) {
        g_particleManager.Render(fx_emitter, nullptr, false, nullptr, nullptr);
    }
}

void CText::TypeLine(hgeFont& drawing, const hgeVector& at, const wchar_t* line, int n) {
    // Lines whose turn has not come stay hidden.
    if (n < 0 || n >= static_cast<int>(lines.size()) || !lines[n].active) {
        return;
    }
    TextLine& record = lines[n];
    const int stop = record.count;
    const int fadeAlpha = static_cast<int>(record.fade);
    hgeVector pen = at;
    drawing.Render(at.x, at.y, align, line, &stop, &fadeAlpha, &pen.x, &pen.y);
    const int length = static_cast<int>(record.text_a.size());
    // Each call advances the effect, so a text that is not drawn stands still. Once ApproachValue
    // returns false the count takes in one more character and the next fade starts at 0. The
    // length comes from the narrow text, though the wide line is drawn.
    if (record.count < length && !ApproachValue(&record.fade, 255.0f, coeff_fx * kFadeSpeedFactor)) {
        ++record.count;
        record.fade = 0.0f;
    }
    MoveEmitter(pen);
    if (record.count >= length) {
        FinishLine(static_cast<size_t>(n));
    }
}

void CText::MoveEmitter(const hgeVector& pen) {
    // Snaps to the pen when a new line begins and follows it step by step after that.
    if (fx_pos.x <= kPlacedLimit) {
        fx_pos = pen;
    } else {
        ApproachPoint(&fx_pos, &pen, coeff_fx / kEmitterSpeedDivisor);
    }
    const float at[2] = {fx_pos.x + particle_dx, fx_pos.y + particle_dy};
    g_particleManager.MoveTo(fx_emitter, at, fx_jump);
    fx_jump = false;
}

void CText::FinishLine(size_t n) {
    if (n + 1 < lines.size()) {
        // A finished line comes here again at each draw while later ones are typed. Without this
        // test fx_pos would be reset each time and the emitter could not glide.
        if (!lines[n + 1].active) {
            lines[n + 1].active = true;
            fx_pos = {kUnplaced, kUnplaced};
        }
        return;
    }
    g_particleManager.Stop(fx_emitter, false);
    // The emitter is parked at the unplaced position, and clearing typing makes DrawLine show
    // whole lines from the next call on.
    const float away[2] = {kUnplaced, kUnplaced};
    g_particleManager.MoveTo(fx_emitter, away, true);
    typing = false;
}
