/*
 * Turns held developer keys into flags in g_debugFlags, some of them one-frame signals and others
 * lasting switches. FrameFunc calls DebugKeys once per focused frame, and RenderFunc picks up the
 * screenshot flag afterwards. A key press acts once: keyHeld remembers whether a watched key was
 * down in the previous frame, and the actions run only when none was.
 */
#include <array>

#include "app/callbacks.h"
#include "core/globals.h"
#include "core/text.h"
#include "engine/hge.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

// J counts as a held key but raises nothing: no feature reads it.
constexpr std::array<int, 21> kWatchedKeys = {
    HGEK_F1,     HGEK_F1 + 1, HGEK_F1 + 2, HGEK_F1 + 3,  HGEK_F1 + 4, HGEK_F1 + 5, HGEK_F1 + 6,
    HGEK_F1 + 7, HGEK_F1 + 8, HGEK_F1 + 9, HGEK_F1 + 10, 'I',         'H',         'J',
    'L',         'M',         'S',         'F',          'P',         'N',         'E'};

bool Held(int key) {
    return g_hge->Input_GetKeyState(key);
}

// Deletes every profile, starts afresh with "Player" and lets the menu play.
void ResetProfiles() {
    // The first entry is looked up anew on each turn, so no iterator outlives a deletion. The loop
    // ends only because DeleteProfile takes the entry out of the map.
    while (!g_profileManager.profiles.empty()) {
        g_profileManager.DeleteProfile(g_profileManager.profiles.begin()->first);
    }
    g_profileManager.CreateProfile(L"Player", "");
    g_sceneManager.Refresh();
    if (CBaseGui* play = g_guiManager.FindGui(1, "Play")) {
        play->SetEnabled(true);
    }
}

// Must run only on the first frame of a press: the ^= lines would otherwise flip on every frame
// the key stays down. A key handled here therefore has to be in kWatchedKeys too.
void ActOnHeldKeys() {
    DebugFlags& flags = g_debugFlags;
    // The "or" form latches a flag: it can set it but not clear it, which is left to DebugKeys,
    // FrameFunc or whoever consumes the flag.
    flags.f1 = flags.f1 || Held(HGEK_F1);
    flags.f2 = flags.f2 || Held(HGEK_F1 + 1);
    flags.finishObjects = flags.finishObjects || Held(HGEK_F1 + 1);
    flags.f5 = flags.f5 || Held(HGEK_F1 + 4);
    flags.f8 = flags.f8 || Held(HGEK_F1 + 7);
    flags.f10 = flags.f10 || Held(HGEK_F1 + 9);
    flags.i = flags.i || Held('I');
    flags.l = flags.l || Held('L');
    flags.m = flags.m || Held('M');
    flags.e = flags.e || Held('E');
    flags.f7 = flags.f7 || Held(HGEK_F1 + 6);
    flags.f6 ^= Held(HGEK_F1 + 5);
    flags.h ^= Held('H');
    // Alt chooses which switch F flips: the FPS display with it, flags.f without it.
    if (Held('F')) {
        (Held(HGEK_ALT) ? flags.fpsVisible : flags.f) ^= true;
    }
    const bool blocked = !g_modalDialogs.empty() && g_modalDialogs.back()->BlocksScreenshot();
    flags.screenshot = flags.screenshot || (Held('S') && !blocked);
    if (Held('P') && g_modalDialogs.empty()) {
        ResetProfiles();
    }
    // N counts only while scene kind 4 is shown or already requested.
    if (Held('N') && (g_sceneManager.kind == 4 || g_sceneManager.requestedKind == 4)) {
        flags.n = true;
    }
}

void ShowFps(bool visible) {
    CBaseGui* fps = g_guiManager.FindGui(g_guiManager.currentLayer, "fps");
    if (fps == nullptr) {
        return;
    }
    if (auto* text = dynamic_cast<CText*>(fps)) {
        text->SetText(FormatTextW(L"FPS: %d", g_hge->Timer_GetFPS()));
    }
    fps->SetVisible(visible);
}

}  // namespace

void DebugKeys() {
    if (!g_cheatsOn) {
        return;
    }
    DebugFlags& flags = g_debugFlags;
    // Clearing these before the keys are read makes them last one frame. The toggles f6, h, f and
    // fpsVisible are left out because they must survive.
    flags.screenshot = flags.f1 = flags.f2 = flags.f5 = flags.f8 = flags.f10 = flags.i = flags.l = false;
    ShowFps(flags.fpsVisible);
    bool anyHeld = false;
    for (const int key : kWatchedKeys) {
        anyHeld = anyHeld || Held(key);
    }
    if (!flags.keyHeld) {
        ActOnHeldKeys();
    }
    flags.keyHeld = anyHeld;
}
