// The options dialog ("setting_dialog"), one in each GUI layer that offers options: the
// music and sound volumes and the current player's options. Volumes and some options take
// effect at once; the player's file is written on OK.
#pragma once

#include <cstdint>

#include "gui/dialog.h"

class CCheckBox;
class CProfile;
class CStatusCheck;
struct TProfileSettings;

class CSettingDialog : public CXDialog {
public:
    CSettingDialog() = default;
    ~CSettingDialog() override;

    // The volume texts follow their sliders.
    void Render() override;
    // The full-screen and widescreen boxes follow the desktop, the window mode and the player.
    void Update(float dt) override;
    bool Load() override;
    // OK stores the volumes and the options and writes the player; cancel only applies the
    // options as they are, reverting nothing.
    void Close(int result) override;
    void Show() override;

    // The options on OK: the player's own block with what the dialog shows put in.
    [[nodiscard]] TProfileSettings BuildSettings(const CProfile& player);
    // Opens "offer_dialog2" with the player's difficulty highlighted.
    void AskDifficulty();
    void ShowWindowDenied();

    int32_t music_text_id = -1;
    int32_t music_slider_id = -1;
    int32_t sound_text_id = -1;
    int32_t sound_slider_id = -1;

private:
    [[nodiscard]] CCheckBox* Box(const char* boxName);
    [[nodiscard]] CStatusCheck* Slider(int32_t sliderId);
    void SubscribeHandlers();
    void ShowVolumeText(int32_t textId, int32_t sliderId);
    void ShowDifficultyButton(bool shown);
    void ShowOptions(const TProfileSettings& settings);
    void UpdateFullScreenBox();
    void UpdateWideScreenBox();
    void StoreVolumes();
    static void OnMusicMoved(void* slider, void* dialog);
    static void OnSoundMoved(void* slider, void* dialog);
    static void OnOptionToggled(void* box, void* dialog);
};
