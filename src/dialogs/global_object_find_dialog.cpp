#include "dialogs/global_object_find_dialog.h"

#include "dialogs/dialog_helpers.h"
#include "services/media/particle_manager.h"

CGlobalObjectFindDialog::~CGlobalObjectFindDialog() {
    DropEffect();
}

void CGlobalObjectFindDialog::DropEffect() {
    if (effect != -1) {
        g_particleManager.ReleaseEmitter(effect);
    }
}

void CGlobalObjectFindDialog::Show() {
    CXDialog::Show();
    DropEffect();
}

void CGlobalObjectFindDialog::ShowObjectEffect(const std::string& effectName, const hgeVector& offset) {
    DropEffect();
    effect = g_particleManager.CreateEmitter(effectName.c_str(), nullptr, nullptr);
    if (effect == -1) {
        return;
    }
    g_particleManager.Start(effect);
    const float at[2] = {pos.x + offset.x, pos.y + offset.y};
    g_particleManager.MoveTo(effect, at, true);
    effect_time_left = kEffectSeconds;
}

// Once its time is up the effect emits no more; it goes when its last particles are gone.
void CGlobalObjectFindDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (effect == -1) {
        return;
    }
    g_particleManager.Update(dt, effect);
    effect_time_left -= dt;
    if (effect_time_left <= 0.0f) {
        g_particleManager.Stop(effect, false);
    }
    if (!g_particleManager.IsPlaying(effect)) {
        DropEffect();
    }
}

// The picture's position is relative to the dialog, and it zooms with the dialog's other
// children. Mended: moved by the dialog's position alone, it was drawn scaled but at its final
// place while the dialog zoomed in or shrank away, outside the smaller box.
void CGlobalObjectFindDialog::Render() {
    CXDialog::Render();
    if (CBaseGui* picture = FindChild("Data_Spt")) {
        RenderChildInPlace(*this, *picture);
    }
    if (effect != -1) {
        const int alpha = static_cast<int>(effect_alpha);
        g_particleManager.Render(effect, &alpha, false, nullptr, nullptr);
    }
}
