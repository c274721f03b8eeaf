// The conversation dialog ("dialog_dialogs", "dialog_dialogs_obj"): story conversations of
// phrases with portraits, pictures, clips, effects and texts, moved on by a click or by their
// time, behind fades to black; in object mode the player of a layered movie as a cut scene.
#pragma once

#include <memory>
#include <string>

#include "data/records/dialog_desc.h"
#include "dialogs/blender_dialog.h"
#include "dialogs/conversation_image.h"

class CText;
class hgeResourceManager;

class CDialogsDialog : public CBlenderDialog {
public:
    enum PhraseState { kIdle = 0, kPhrase = 1, kNextDue = 3, kOver = 4, kClosing = 5, kDipping = 6 };

    CDialogsDialog();
    ~CDialogsDialog() override;

    // The file (in object mode the movie's name) is read at the next Show.
    void SetConversationFile(const std::string& fileName);
    // 0 plain conversation, 1 object mode (a cut scene); the conversation read is dropped.
    void ResetConversation(int mode);
    // 0 means 4 seconds.
    void SetContinueDelay(float seconds);

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    // Pauses the pictures' sounds while another dialog covers this one, and resumes them.
    void Process(float dt) override;
    // Fades to black first; the close that follows is always with OK.
    void Close(int result) override;
    void Show() override;
    [[nodiscard]] bool PlaysOpenSound() override { return false; }
    [[nodiscard]] bool AcceptsEnter() override { return !objectMode_; }
    [[nodiscard]] bool IsObjectMode() override { return objectMode_; }
    [[nodiscard]] bool ObjectModeReady() override;
    [[nodiscard]] bool IsConversation() override { return true; }
    [[nodiscard]] bool ConversationFlag() override { return silenceMusic; }

    [[nodiscard]] int GetPhraseState() const { return phraseState_; }
    [[nodiscard]] int GetDialogIndex() const { return dialogIndex_; }
    [[nodiscard]] int GetPhraseIndex() const { return phraseIndex_; }
    [[nodiscard]] const ImageList& GetCurrentImages() const { return current_; }
    [[nodiscard]] const ImageList& GetStaticParticles() const { return staticParticles_; }
    [[nodiscard]] bool SoundsSuspended() const { return soundsSuspended_; }
    // The dip to black between phrases (the fades of the opening and the close are the blender's).
    [[nodiscard]] float GetBlackAlpha() const { return blackAlpha_; }

    // Set by the caller before Show.
    bool noStartFade = false;  // begin without fading out of black; handed to the movies
    bool stopMusic = false;    // at the start: the game's background sounds, the music stopped
    bool startFromBlack = false;
    bool keepMusic = true;      // in object mode the location music goes on
    bool silenceMusic = false;  // the music stays paused while the dialog is open

protected:
    void OnBlack() override;

private:
    [[nodiscard]] bool ReadConversation();
    void Finish();
    void Begin();
    void BeginMusic();
    void BuildStatics();
    void BuildPhrase();
    void BuildPhraseMedia(const TConversation& phrase);
    void ShowPhraseTexts();
    void HideTexts();
    void NextPhrase();
    void EndPhrase();
    void StepPhrases(bool buttonDown);
    void StepEffects(float dt);
    void UpdateControls(float dt);
    void DropEverything();
    void DeleteAllClips();
    [[nodiscard]] bool LastDialog() const;
    [[nodiscard]] const TPersDialog* CurrentDialog() const;
    void RenderFading();
    void RenderCurrent(float dt);
    static void SoundFinished(void* sender, void* dialog);

    bool soundsSuspended_ = false;
    float continueDelay_ = 4.0f;
    bool opening_ = false;
    TPersDialogs conversation_;
    std::string fileName_;
    CText* allText_ = nullptr;
    CText* persText_ = nullptr;
    CText* persName_ = nullptr;
    CBaseGui* okButton_ = nullptr;
    int phraseState_ = kIdle;
    int dialogIndex_ = -1;
    int phraseIndex_ = 0;
    ImageList current_;
    ImageList staticImages_;
    ImageList staticOver_;
    ImageList staticParticles_;
    ImageList staticAnimations_;
    ImageList phraseParticles_;
    ImageList finishingParticles_;
    ImageList phraseAnimations_;
    ImageList phraseMovies_;
    ImageList fading_;
    std::unique_ptr<hgeResourceManager> resources_;
    float phraseTimer_ = 0.0f;
    bool buttonWasDown_ = false;
    bool pressFromBefore_ = false;  // a press held since before Begin: its release is no click
    float blackAlpha_ = 0.0f;
    bool noBlack_ = false;
    bool crossFade_ = false;
    bool objectMode_ = false;
    std::unique_ptr<CLayeredMovie, MovieDeleter> cutScene_;
    float continueCountdown_ = 0.0f;
    float crossFadeAlpha_ = 0.0f;
};
