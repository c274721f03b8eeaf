/*
 * Shows a picture built from the collected parts. Load reads the part list once, Show picks the
 * parts found in the current profile and looks up their sprites, and Render draws that selection.
 * The menu button leads to the main menu scene.
 */
#include "dialogs/global_object_dialog.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/dialog_desc.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr const char* kPartsFile = "Data/Scripts/Global_Object/Global_Object.xml";

bool IsCollected(const TProfileProgress& progress, const std::string& part) {
    // The found parts are grouped, and being in any one group is enough.
    return std::any_of(progress.globalObjectsFound.begin(), progress.globalObjectsFound.end(),
                       [&](const auto& entry) { return entry.second.count(part) != 0; });
}

}  // namespace

bool CGlobalObjectDialog::Load() {
    CXDialog::Load();
    if (CBaseGui* menu = FindChild("button_Menu")) {
        g_eventDispatcher.Subscribe(0, kGuiClick, menu, this, OnMenu);
    }
    LoadParts();
    return true;
}

void CGlobalObjectDialog::LoadParts() {
    // drawn points into this vector, so after a change here Show must run again before the next
    // Render.
    parts.clear();
    TGlobalObjectStr file;
    if (!LoadXmlWithPackFallback(kPartsFile, "Global_Object", &file)) {
        return;
    }
    for (TImage& image : file.Images) {
        parts.push_back({std::move(image), nullptr});
    }
}

void CGlobalObjectDialog::Show() {
    CXDialog::Show();
    // Emptied before the profile check, so without a profile no parts from an earlier opening
    // remain.
    drawn.clear();
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    for (Part& part : parts) {
        if (IsCollected(profile->progress, part.image.part_name)) {
            part.sprite = g_resourceManager != nullptr
                              ? g_resourceManager->GetSprite(part.image.sprite.c_str())
                              : nullptr;
            drawn.push_back(&part);
        }
    }
}

// The picture scales about the dialog's centre with the dialog's appear effect.
void CGlobalObjectDialog::Render() {
    CXDialog::Render();
    // With a width of 800 and scale 0.5 the shift is 400 * 0.5 = 200: a part at x 400 lands on 400
    // * 0.5 + 200 = 400 and stays put, one at 100 moves to 250. At scale 1 the shift is 0.
    const hgeVector centreShift{static_cast<float>(frame_rect.w) / 2.0f * (1.0f - scale),
                                static_cast<float>(frame_rect.h) / 2.0f * (1.0f - scale)};
    for (const Part* part : drawn) {
        if (part->sprite != nullptr) {
            const hgeVector at = pos + part->image.pos * scale + centreShift;
            DrawSpriteAt(part->sprite, at, 0.0f, scale, 0.0f);
        }
    }
}

void CGlobalObjectDialog::OnMenu(void*, void*) {
    g_sceneManager.SetScene(kMainMenuScene, false);
}
