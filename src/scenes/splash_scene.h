// The first scene after start-up: the studio's pictures from the folder "branding", the logo
// clip "branding/logo.ogv" and the clip "Data/Video/pre_menu.ogv", each fading in, holding
// and fading out; a click or Escape skips the current one. Then the main menu, or the intro
// on a first run of a game that plays it.
#pragma once

#include <memory>
#include <vector>

#include "engine/hge.h"
#include "scenes/base_scene.h"
#include "services/media/theora_object.h"

class CBaseGui;
class hgeSprite;

class CSplashScene : public CBaseScene {
public:
    enum State { kStart = 0, kLogoImage = 1, kLogoVideo = 3, kPreMenuVideo = 4, kDone = 5 };
    enum Phase { kFadingIn = 0, kFadingOut = 1, kHolding = 2 };

    // A picture of the folder with the texture it owns.
    struct LogoImage {
        HTEXTURE texture = nullptr;
        std::unique_ptr<hgeSprite> sprite;
    };

    CSplashScene();
    ~CSplashScene() override;

    // False without the global resource manager.
    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    // The current picture or clip.
    void RenderMiddle() override;
    // The black over everything, as opaque as the current item is transparent.
    void RenderFront() override;
    void Release() override;
    // The skip: the current item fades out from where it is. Never leaves to the menu.
    [[nodiscard]] bool CanEscapeToMenu() override;

    int state = kStart;
    int phase = kFadingIn;
    float alpha = 0.0f;  // of the current item, 0..255
    float hold = 0.0f;   // seconds
    CBaseGui* skipButton = nullptr;
    std::vector<LogoImage> images;
    int imageIndex = 0;
    CTheoraObject logoVideo;
    CTheoraObject preMenuVideo;
    int logoSoundChannel = -1;
    int preMenuSoundChannel = -1;
    bool mouseWasDown = false;

private:
    void LoadLogoImages();
    void OpenLogoVideo();
    void OpenPreMenuVideo();
    bool OpenVideo(CTheoraObject& video, const char* path);
    void Skip();
    void StepStart();
    void StepLogoImage();
    void StepLogoVideo(float dt);
    void StepPreMenuVideo(float dt);
    void RequestNextScene();
    void StartLogoSound();
    void StartPreMenuSound();
    void FreeImages();
};
