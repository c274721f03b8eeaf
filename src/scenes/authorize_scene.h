// The main menu (GUI layer 1 over the menu clip, the scrolling strip, wind and lightning):
// its buttons open the menu dialogs, continue the game or start a new one, which may first
// ask for the difficulty and show the story movie. Every action that leaves the menu screen
// runs once the fader has darkened it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/base_scene.h"
#include "services/media/black_blender.h"
#include "services/media/scroll_strip.h"
#include "services/media/theora_object.h"
#include "services/media/wind_effect.h"

class CBaseGui;
struct LightningFlash;

class CAuthorizeScene : public CBaseScene, public CBlackBlender {
public:
    enum Action { kNoAction = -1, kPlay = 0, kHelp = 1, kAchievements = 2, kHistory = 3 };

    CAuthorizeScene();
    ~CAuthorizeScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderMiddle() override;
    void RenderTop() override;
    void RenderFront() override;
    void Release() override;
    // The current profile's name, title, settings and free play.
    void Refresh() override;

    // The eleven menu buttons with the two welcome texts, as one group.
    static void SetButtonsVisible(bool visible);
    static void SetButtonsEnabled(bool enabled);

    // Play ("Play" without free play, "FreePlay" with it).
    void PlayAction(bool freePlay);
    // After the difficulty is chosen, or at once without the offer.
    void StartNewGame();
    // The fader reached black.
    void RunPendingAction();
    void SkipStoryMovie();
    void OnProfileChanged();

    CBaseGui* offerDialog = nullptr;
    CScrollStrip scrollStrip;
    std::vector<std::string> historyPages;
    MoviePointer storyMovie;
    std::unique_ptr<CWindEffect> leaves;
    std::unique_ptr<CWindEffect> ice;
    bool storyMoviePlaying = false;
    CBaseGui* skipButton = nullptr;
    bool leaving = false;  // the story movie is over and the location is requested
    CTheoraObject menuVideo;
    float skipCountdown = 0.0f;
    bool skipArmed = false;
    std::set<LightningFlash*> flashes;
    int pendingAction = kNoAction;

private:
    void AddLightning();
    void LoadHistory();
    void SubscribeHandlers();
    void SubscribeOfferButtons();
    void FadeToAction(int action);
    void UpdatePlayButtons();
    void OpenFirstRunProfileDialog();
    void OpenCreditsAfterLastLocation();
    void StartStoryMovie();
    void SilenceScene();
    void UpdateSkipCountdown(float dt);
    void ApplyDebugKeys();
    void FinishStoryMovie();
    void RequestLocation();
};
