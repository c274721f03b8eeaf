/*
 * Plays the start-up sequence as a state machine: a branding picture if one loaded, the logo clip,
 * the pre-menu clip, then a request for the next scene. Update picks the step by state, and within
 * a step phase goes from fading in through holding to fading out. The steps share one alpha, which
 * the render passes turn into the picture's opacity and a black cover. A skip only changes the
 * phase, so a part still fades out before the next begins.
 */
#include "scenes/splash_scene.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/globals.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"
#include "scenes/scene_manager.h"
#include "services/cursor_manager.h"
#include "services/media/approach.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr int kSplashLayer = 3;
constexpr char kBrandingPattern[] = "branding/*.*";
constexpr char kLogoClipPath[] = "branding/logo.ogv";
constexpr char kPreMenuClipPath[] = "Data/Video/pre_menu.ogv";
// A full fade of 255 units takes about half a second (255 / 500 = 0.51).
constexpr float kFadeSpeed = 500.0f;  // alpha units per second
constexpr float kHoldSeconds = 3.0f;

// The plain files of the pattern's folder, by name: directory order differs between file
// systems, and the first picture is the one shown.
std::vector<std::string> ListFolderFiles(const std::string& pattern) {
    namespace fs = std::filesystem;
    const std::string folder = pattern.substr(0, pattern.find_last_of('/'));
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(folder + "/" + it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An opacity within 0..255 over an RGB colour.
uint32_t Colour(int alpha, uint32_t rgb) {
    // The opacity lands in the top byte: 155 over black gives 0x9B000000. The clamp keeps a value
    // outside the byte from wrapping round.
    return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0x00FFFFFFu);
}

// True once the alpha has reached the target.
bool FadeAlpha(float* alpha, float target) {
    return !ApproachValue(alpha, target, kFadeSpeed);
}

}  // namespace

CSplashScene::CSplashScene() = default;

CSplashScene::~CSplashScene() {
    FreeImages();
}

bool CSplashScene::Init(const char* resourceScript) {
    // On false the scene manager releases this scene and is left with none.
    if (!CBaseScene::Init(resourceScript) || g_resourceManager == nullptr) {
        return false;
    }
    g_guiManager.LoadLayer(kSplashLayer);
    skipButton = g_guiManager.FindGui(kSplashLayer, "ButtonSkip");
    LoadLogoImages();
    return true;
}

void CSplashScene::LoadLogoImages() {
    for (const std::string& path : ListFolderFiles(kBrandingPattern)) {
        // The logo clip shares the folder; it is played, not shown as a picture.
        if (path == kLogoClipPath) {
            continue;
        }
        HTEXTURE texture = g_hge->Texture_Load(path.c_str());
        if (texture == nullptr) {
            g_hge->System_Log("Splash: %s is no picture; skipped", path.c_str());
            continue;
        }
        // True asks for the picture's original size, not that of the texture, which may be padded
        // to larger dimensions.
        const auto width = static_cast<float>(g_hge->Texture_GetWidth(texture, true));
        const auto height = static_cast<float>(g_hge->Texture_GetHeight(texture, true));
        images.push_back({texture, std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, width, height)});
    }
}

// Each clip opens when its turn comes, not with the scene: an open clip decodes its first
// picture at once and then decodes ahead on its own threads, which kept the first frame
// waiting. The studio's clip sits beside the program and is reported when it is missing;
// the pre-menu clip of the game's data may be absent, as the clips of a pack are.
void CSplashScene::OpenLogoVideo() {
    if (!OpenVideo(logoVideo, kLogoClipPath)) {
        g_hge->System_Log("Splash: the clip %s could not be opened; skipped", kLogoClipPath);
    }
}

void CSplashScene::OpenPreMenuVideo() {
    OpenVideo(preMenuVideo, kPreMenuClipPath);
}

bool CSplashScene::OpenVideo(CTheoraObject& video, const char* path) {
    if (!video.Open(path)) {
        return false;
    }
    video.Play();
    return true;
}

void CSplashScene::Update(float dt) {
    g_cursorManager.SetCursorKind(0);
    SetControlShown(skipButton, false);
    const bool mouseDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Only a fresh press counts, so a button held down skips one part and not the following ones
    // too. The range test relies on the order of the state values.
    if (mouseDown && !mouseWasDown && state >= kLogoImage && state <= kPreMenuVideo) {
        Skip();
    }
    mouseWasDown = mouseDown;
    switch (state) {
        case kStart: StepStart(); break;
        case kLogoImage: StepLogoImage(); break;
        case kLogoVideo: StepLogoVideo(dt); break;
        case kPreMenuVideo: StepPreMenuVideo(dt); break;
        case kDone: RequestNextScene(); break;
        default: break;
    }
}

void CSplashScene::StepStart() {
    phase = kFadingIn;
    alpha = 0.0f;
    // With no picture loaded the sequence starts at the logo clip.
    if (!images.empty()) {
        state = kLogoImage;
        return;
    }
    OpenLogoVideo();
    StartLogoSound();
    state = kLogoVideo;
}

void CSplashScene::StepLogoImage() {
    if (phase == kFadingIn) {
        if (FadeAlpha(&alpha, 255.0f)) {
            phase = kHolding;
            hold = kHoldSeconds;
        }
    } else if (phase == kHolding) {
        // The snap ends within 1.0 of zero: the hold lasts about two seconds.
        const float zero = 0.0f;
        if (!ApproachValueSnap(&hold, &zero, 1.0f)) {
            phase = kFadingOut;
        }
    } else if (FadeAlpha(&alpha, 0.0f)) {
        // Only the first picture is shown; the rest of the folder waits for a later build.
        ++imageIndex;
        // Alpha has just reached 0, so the next part fades in from black.
        phase = kFadingIn;
        OpenLogoVideo();
        // A logo clip that did not open is passed over together with its sound, and the pre-menu
        // part starts at once.
        if (logoVideo.clip != nullptr) {
            StartLogoSound();
            state = kLogoVideo;
        } else {
            OpenPreMenuVideo();
            state = kPreMenuVideo;
            StartPreMenuSound();
        }
    }
}

void CSplashScene::StepLogoVideo(float dt) {
    logoVideo.Update(dt);
    if (phase == kFadingIn) {
        if (FadeAlpha(&alpha, 255.0f)) {
            phase = kHolding;
        }
    } else if (phase == kHolding) {
        // The clip's own length sets the hold; the fade-out begins once it stops playing.
        if (!logoVideo.IsPlaying()) {
            phase = kFadingOut;
        }
    } else if (FadeAlpha(&alpha, 0.0f)) {
        logoVideo.Stop(false);
        g_soundManager.StopSound(logoSoundChannel);
        logoSoundChannel = -1;
        // After a skip this sound is already running, and the channel check in StartPreMenuSound
        // keeps it from starting twice.
        StartPreMenuSound();
        OpenPreMenuVideo();
        state = kPreMenuVideo;
        phase = kFadingIn;
    }
}

void CSplashScene::StepPreMenuVideo(float dt) {
    // Without a clip there is nothing to fade in. The rest of this step still runs, but no branch
    // leaves kDone again, and the next Update asks for the next scene.
    if (phase == kFadingIn && preMenuVideo.clip == nullptr) {
        state = kDone;
    }
    preMenuVideo.Update(dt);
    if (phase == kFadingIn) {
        if (FadeAlpha(&alpha, 255.0f)) {
            phase = kHolding;
        }
    } else if (phase == kHolding) {
        if (!preMenuVideo.IsPlaying()) {
            phase = kFadingOut;
        }
    } else if (FadeAlpha(&alpha, 0.0f)) {
        state = kDone;
    }
}

void CSplashScene::RequestNextScene() {
    constexpr int kMainMenu = 1;
    constexpr int kIntro = 6;
    // The intro needs both flags; otherwise the main menu follows. The request is deferred because
    // an immediate switch would destroy this scene inside its own Update. The manager stops
    // updating the scene while the request is pending, so this runs once.
    g_sceneManager.SetScene(g_gameParams.play_logo && g_firstRun ? kIntro : kMainMenu, false);
}

void CSplashScene::StartLogoSound() {
    logoSoundChannel = g_soundManager.PlaySoundByName("LogoSound", false, SoundVolume(), 1);
}

void CSplashScene::StartPreMenuSound() {
    if (preMenuSoundChannel == -1) {
        preMenuSoundChannel = g_soundManager.PlaySoundByName("pre_menu_sound", false, SoundVolume(), 1);
    }
}

// The fade-out starts from the current alpha, so a skip halfway through a fade-in does not jump to
// full brightness. During the logo clip the pre-menu sound starts right away, under the fading
// picture.
void CSplashScene::Skip() {
    phase = kFadingOut;
    if (state == kLogoVideo) {
        StartPreMenuSound();
    }
}

bool CSplashScene::CanEscapeToMenu() {
    // The question itself acts as a skip, and the answer is no in every state. Before the first
    // step it has no effect, as StepStart sets the phase back to fading in.
    Skip();
    return false;
}

void CSplashScene::RenderMiddle() {
    // The index has moved past the shown picture once its fade-out is over, hence the bounds
    // check.
    if (state == kLogoImage && imageIndex < static_cast<int>(images.size())) {
        hgeSprite* sprite = images[imageIndex].sprite.get();
        const uint32_t colour = Colour(static_cast<int>(alpha), 0xFFFFFF);
        // The picture is scaled to a width of 1024: one 2048 wide gets 0.5, one 800 wide gets
        // 1.28.
        DrawSpriteAt(sprite, hgeVector(0.0f, 0.0f), 0.0f, 1024.0f / sprite->GetWidth(), 0.0f, &colour);
    } else if (state == kLogoVideo || state == kPreMenuVideo) {
        CTheoraObject& video = state == kLogoVideo ? logoVideo : preMenuVideo;
        video.x = 0.0f;
        video.y = 0.0f;
        video.Render();
    }
}

void CSplashScene::RenderFront() {
    // The cover is the reverse of alpha: at alpha 100 it is 155, at 255 it is not drawn. The clips
    // get no colour of their own, so this cover alone fades them.
    const int cover = 255 - static_cast<int>(alpha);
    if (cover > 0 && g_fadeSprite != nullptr) {
        const uint32_t colour = Colour(cover, 0);
        DrawSpriteAt(g_fadeSprite, hgeVector(0.0f, 0.0f), 0.0f, 64.0f, 64.0f, &colour);
    }
}

void CSplashScene::Release() {
    CBaseScene::Release();
    FreeImages();
    logoVideo.Stop(true);
    preMenuVideo.Stop(true);
    g_soundManager.StopSound(logoSoundChannel);
    g_soundManager.StopSound(preMenuSoundChannel);
    // Back to -1, the value StartPreMenuSound takes as not started.
    logoSoundChannel = -1;
    preMenuSoundChannel = -1;
}

// Runs from Release and again from the destructor; the cleared list makes the second call do
// nothing.
void CSplashScene::FreeImages() {
    for (LogoImage& image : images) {
        // The sprite goes before the texture it draws from. The texture is a bare handle that
        // nothing else here frees, and it is left alone when the engine is already gone.
        image.sprite.reset();
        if (g_hge != nullptr) {
            g_hge->Texture_Free(image.texture);
        }
    }
    images.clear();
}
