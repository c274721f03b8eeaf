/*
 * Runs lightning flashes, each a sprite whose alpha follows its own timers. AddFlash makes one
 * from a named declaration; Update counts its pause down, starts a strike of one to three flashes
 * and takes each through rising, holding and falling. RenderFlash draws with the alpha and colour
 * Update left behind. Update also rebuilds brightestAlpha and strongestGlow from zero on each
 * call. The effect owns the flashes, and each points into declarations, so its entry must stay
 * while the flash lives.
 */
#include "services/media/lightning_effect.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/binding/scalar_binding.h"
#include "engine/hge.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

CLightningEffect g_lightning;
CLightningEffect& g_lightningEffect = g_lightning;

namespace {

float Seconds(const std::string& text) {
    float value = 0.0f;
    ParseScalar(text.c_str(), &value);
    return value;
}

float NextPause(const LightningDecl& declaration) {
    return g_hge->Random_Float(Seconds(declaration.shortestPause), Seconds(declaration.longestPause));
}

}  // namespace

CLightningEffect::CLightningEffect() = default;

CLightningEffect::~CLightningEffect() {
    Release();
}

LightningFlash* CLightningEffect::AddFlash(const char* name, float x, float y) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = declarations.find(name);
    if (found == declarations.end()) {
        return nullptr;
    }
    auto* flash = new LightningFlash;
    flash->declaration = &found->second;
    flash->x = x;
    flash->y = y;
    if (resources != nullptr) {
        flash->sprite = resources->GetSprite(found->second.sprite.c_str());
    }
    flash->pause = NextPause(found->second);
    flashes.insert(flash);
    return flash;
}

void CLightningEffect::RemoveFlash(LightningFlash*& flash) {
    // A pointer that is not in the set is neither deleted nor nulled, so only owned flashes are
    // freed.
    if (flashes.erase(flash) == 0) {
        return;
    }
    delete flash;
    flash = nullptr;
}

void CLightningEffect::Update(float dt) {
    brightestAlpha = 0.0f;
    strongestGlow = 0;
    for (LightningFlash* flash : flashes) {
        UpdateFlash(flash, dt);
    }
}

void CLightningEffect::StartStrike(LightningFlash* flash) const {
    // The next pause is drawn now but counts down only once flashesLeft is back to 0, so it runs
    // from the end of the strike. phase needs no reset, as each finished fall puts it back to
    // rising.
    flash->pause = NextPause(*flash->declaration);
    flash->alpha = 0.0f;
    flash->riseSpeed = g_hge->Random_Float(1700.0f, 2000.0f);
    flash->fallSpeed = g_hge->Random_Float(300.0f, 300.0f);
    flash->flashesLeft = g_hge->Random_Int(1, 3);
}

void CLightningEffect::UpdateFlash(LightningFlash* flash, float dt) {
    const LightningDecl& declaration = *flash->declaration;
    // A switched-off flash keeps its timers and colour frozen and adds nothing to the two maxima.
    if (declaration.switchedOff) {
        return;
    }
    const auto peak = static_cast<float>(declaration.peakAlpha);
    if (flash->flashesLeft == 0) {
        flash->pause -= dt;
        if (flash->pause <= 0.0f) {
            StartStrike(flash);
        }
    } else if (flash->phase == LightningFlash::kRising) {
        if (!ApproachValue(&flash->alpha, peak, flash->riseSpeed)) {
            flash->phase = LightningFlash::kHolding;
            flash->hold = g_hge->Random_Float(0.1f, 0.3f);
        }
    } else if (flash->phase == LightningFlash::kHolding) {
        flash->hold -= dt;
        if (flash->hold <= 0.0f) {
            flash->phase = LightningFlash::kFalling;
        }
    } else {
        const bool last = flash->flashesLeft == 1;
        // Between flashes the light only dips, at the fast rise speed; the last fall goes out
        // fully at the slower one. With a peak of 200 it dips to 150 and climbs again, then ends
        // at 0. The max keeps a peak below 50 from giving a negative target.
        const float target = last ? 0.0f : std::max(peak - 50.0f, 0.0f);
        if (!ApproachValue(&flash->alpha, target, last ? flash->fallSpeed : flash->riseSpeed)) {
            --flash->flashesLeft;
            flash->phase = LightningFlash::kRising;
        }
    }
    flash->colour = (static_cast<uint32_t>(flash->alpha) << 24) | 0xFFFFFFu;
    brightestAlpha = std::max(brightestAlpha, flash->alpha);
    strongestGlow = std::max(strongestGlow, declaration.glowCount);
}

void CLightningEffect::RenderFlash(const LightningFlash* flash) const {
    if (flash == nullptr || flash->declaration == nullptr || flash->sprite == nullptr) {
        return;
    }
    GlowRecord glow;
    glow.count = flash->declaration->glowCount;
    glow.alpha = flash->alpha > 15.0f ? flash->alpha : 0.0f;
    glow.colour = flash->colour;
    DrawSpriteAt(flash->sprite, hgeVector(flash->x, flash->y), 0.0f, 1.0f, 0.0f, &flash->colour, &glow);
}

// Pointers returned by AddFlash dangle after this, and flashes added later have no sprite until
// resources is set again.
void CLightningEffect::Release() {
    for (LightningFlash* flash : flashes) {
        delete flash;
    }
    flashes.clear();
    resources.reset();
}
