/*
 * Plays a story conversation phrase by phrase, or in object mode a single cut scene, inside a
 * dialog that opens and closes through black. Show reads the file and starts the blend; OnBlack
 * leads to Finish, which calls Begin while opening and otherwise drops everything and closes. In
 * between, Update drives phraseState_: a phrase ends by time or click, may dip to black, and
 * NextPhrase builds the one after it until none is left. BuildPhrase and ShowPhraseTexts may
 * change that state themselves, so it is set before they are called. Pictures of a cross-faded
 * phrase live on in fading_, and stopped particles in finishingParticles_, until they are done.
 */
#include "dialogs/dialogs_dialog.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/profile_settings.h"
#include "data/binding/document_loader.h"
#include "dialogs/dialog_helpers.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/game_hooks.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/sound_play.h"

namespace {

constexpr float kBlackSpeed = 300.0f;
constexpr float kDefaultContinueDelay = 4.0f;
// Values of a phrase's type. Any other value shows neither text control.
constexpr int kNarration = 1;
constexpr int kSpeech = 0;
// The sound manager's "a one-shot channel has finished" event.
constexpr int kSoundEvents = 1;
constexpr int kChannelFinished = 2;

void CloseLayerDialog(const char* dialogName) {
    // The cast gives null both for a name that is not found and for a control that is no dialog,
    // so either is passed over.
    if (auto* dialog = dynamic_cast<CXDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, dialogName))) {
        dialog->Close(1);
    }
}

void ShowControl(CBaseGui* control, bool shown) {
    if (control != nullptr) {
        control->SetVisible(shown);
    }
}

// The movie hands the flag on to its clips as their layers come up.
void HandOverStartFade(CLayeredMovie& movie, bool noStartFade) {
    movie.videoFade = !noStartFade;
}

// The cut scene's clips, open already, take the flag at once too.
void HandOverStartFadeWithClips(CLayeredMovie& movie, bool noStartFade) {
    HandOverStartFade(movie, noStartFade);
    for (MovieLayer& layer : movie.layers) {
        layer.video->fade = !noStartFade;
    }
}

}  // namespace

CDialogsDialog::CDialogsDialog() = default;

// Emitters and animations are plain handles that the vectors would forget without releasing, so
// each list is emptied by hand.
CDialogsDialog::~CDialogsDialog() {
    StopSounds(current_);
    StopSounds(fading_);
    ReleaseEffects(staticParticles_);
    ReleaseEffects(staticAnimations_);
    ReleaseEffects(phraseParticles_);
    ReleaseEffects(finishingParticles_);
    ReleaseEffects(phraseAnimations_);
}

// In object mode the name is that of a layered movie, not of a file to read. A caller that wants
// noStartFade has to set it after this call, which clears it.
void CDialogsDialog::SetConversationFile(const std::string& fileName) {
    fileName_ = fileName;
    noStartFade = false;
}

void CDialogsDialog::ResetConversation(int mode) {
    objectMode_ = mode != 0;
    conversation_ = {};
}

void CDialogsDialog::SetContinueDelay(float seconds) {
    continueDelay_ = seconds == 0.0f ? kDefaultContinueDelay : seconds;
}

bool CDialogsDialog::Load() {
    CBlenderDialog::Load();
    allText_ = dynamic_cast<CText*>(FindChild("all_text"));
    persText_ = dynamic_cast<CText*>(FindChild("pers_text"));
    persName_ = dynamic_cast<CText*>(FindChild("pers_name"));
    okButton_ = FindChild("button_ok");
    // The listener travels as a void pointer, so it is turned into a CXDialog pointer first;
    // SoundFinished casts back through the same type. Passing plain this could give a different
    // address.
    g_eventDispatcher.Subscribe(kSoundEvents, kChannelFinished, &g_soundManager, static_cast<CXDialog*>(this),
                                SoundFinished);
    return true;
}

void CDialogsDialog::Show() {
    CloseLayerDialog("map_dialog");
    CloseLayerDialog("notepad_dialog");
    CXDialog::Show();
    effect_alpha = 255.0f;
    staticImages_.clear();
    staticOver_.clear();
    ReleaseEffects(staticParticles_);
    conversation_.Static_Particles.clear();
    conversation_.Static_Animations.clear();
    for (CText* text : {allText_, persText_, persName_}) {
        ShowControl(text, false);
    }
    ShowControl(okButton_, false);
    continueCountdown_ = continueDelay_;
    // Finish takes its closing path here only because opening_ is still false; with the flag set
    // it would begin the conversation instead.
    if (!objectMode_ && !ReadConversation()) {
        Finish();
        return;
    }
    // Set before Start, since a start from black can reach OnBlack at once, and OnBlack begins the
    // conversation only with this flag.
    opening_ = true;
    Start(objectMode_ || startFromBlack, false, false);
    if (!objectMode_) {
        g_soundManager.PlaySoundByName("pers_dialog_active", false, SoundVolume(), 1);
    }
    SetShownAndEnabled(FindChild("button_click_to_continue"), false);
}

// A file that cannot be read, or that holds nothing to play, is passed over as if it had
// been played, so the level goes on; it is logged.
bool CDialogsDialog::ReadConversation() {
    TiXmlDocument document(fileName_.c_str());
    const TiXmlElement* root = LoadXmlRoot(&document, fileName_.c_str(), nullptr, XmlSource::kDiskFirst);
    if (root == nullptr) {
        g_hge->System_Log("Conversation %s cannot be read; passed over", fileName_.c_str());
        return false;
    }
    conversation_ = {};
    // A failed read is logged but does not end the conversation: whatever was read is played,
    // provided the first dialog has a phrase.
    if (!ReadXml(root, &conversation_)) {
        LogXmlReadFailure(fileName_.c_str(), *root);
    }
    if (conversation_.Dialogs.empty() || conversation_.Dialogs.front().Conversations.empty()) {
        g_hge->System_Log("Conversation %s has no phrase to play; passed over", fileName_.c_str());
        return false;
    }
    return true;
}

// Any other moment of black, with the dialog neither opening nor closing, changes nothing.
void CDialogsDialog::OnBlack() {
    if (phraseState_ == kClosing || opening_) {
        Finish();
    }
}

// The result is not used. A second call during the closing fade is ignored, and a cut scene ends
// at once without a fade.
void CDialogsDialog::Close(int) {
    if (phraseState_ == kClosing) {
        return;
    }
    if (objectMode_) {
        Finish();
        return;
    }
    FadeToBlack();
    phraseState_ = kClosing;
}

// Everything is dropped before the close fires its event, so a handler may show the dialog
// again at once.
void CDialogsDialog::Finish() {
    // The flag is dropped before Begin, so the next black closes the dialog instead of beginning
    // it again.
    if (opening_) {
        opening_ = false;
        Begin();
        return;
    }
    // A phrase still running blocks the close. Object mode gets past this because it has no
    // dialogs: ShowPhraseTexts has already moved the state from kPhrase to kOver.
    if (phraseState_ == kPhrase) {
        return;
    }
    silenceMusic = false;
    DropEverything();
    CloseNow();
}

void CDialogsDialog::DropEverything() {
    // With the index at -1 there is no current dialog, so BuildPhrase only takes down the last
    // phrase and builds nothing.
    dialogIndex_ = -1;
    BuildPhrase();
    current_.clear();
    fading_.clear();
    conversation_.Dialogs.clear();
    staticImages_.clear();
    staticOver_.clear();
    ReleaseEffects(staticParticles_);
    ReleaseEffects(staticAnimations_);
    ReleaseEffects(phraseParticles_);
    ReleaseEffects(finishingParticles_);
    ReleaseEffects(phraseAnimations_);
    phraseMovies_.clear();
    // The images hold bare pointers to sprites of these resources, so the lists are cleared first.
    resources_.reset();
    phraseState_ = kIdle;
    objectMode_ = false;
    startFromBlack = false;
    cutScene_.reset();
}

void CDialogsDialog::Begin() {
    if (objectMode_) {
        cutScene_.reset(g_movieLibrary.CreateMovie(fileName_.c_str()));
        if (cutScene_ == nullptr) {
            g_hge->System_Log("Cut scene %s is not declared; nothing is played", fileName_.c_str());
        } else {
            HandOverStartFadeWithClips(*cutScene_, noStartFade);
            cutScene_->keepSounds = keepMusic;
            cutScene_->Play();
            cutScene_->Update(1.0f);
        }
    }
    BeginMusic();
    const std::string& script = conversation_.Resources;
    // Has to exist before BuildPhrase and BuildStatics, which both dereference it.
    resources_ = std::make_unique<hgeResourceManager>(script.empty() ? nullptr : script.c_str());
    Reset();
    // Set ahead of the building calls, which may replace it: a cut scene without dialogs leaves
    // Begin in kOver. If its movie was not found either, the next Update closes the dialog.
    phraseState_ = kPhrase;
    dialogIndex_ = 0;
    phraseIndex_ = 0;
    StopSounds(current_);
    DeleteAllClips();
    BuildPhrase();
    ShowPhraseTexts();
    BuildStatics();
    if (noStartFade) {
        Reset();
    } else {
        Start(true, true, false);
    }
    buttonWasDown_ = false;
    // The press that opened the conversation, still held as it begins (from black it begins
    // at once), would otherwise end the first phrase when it comes up.
    pressFromBefore_ = g_hge->Input_GetKeyState(HGEK_LBUTTON);
}

// stopMusic works once and is cleared here. silenceMusic stays as it was through a cut scene and
// is cleared in Finish.
void CDialogsDialog::BeginMusic() {
    if (!stopMusic) {
        return;
    }
    g_gameHooks.startGameBackSounds();
    if (!keepMusic) {
        g_soundManager.StopMusic();
        g_locationMusicStopped = true;
    }
    stopMusic = false;
    if (!objectMode_) {
        silenceMusic = false;
    }
}

void CDialogsDialog::BuildStatics() {
    for (const TImage& entry : conversation_.Static_Images) {
        static_cast<void>(AddSpriteImage(staticImages_, entry, *resources_));
    }
    for (const TImage& entry : conversation_.Static_Images_Over) {
        static_cast<void>(AddSpriteImage(staticOver_, entry, *resources_));
    }
    // The effect lists are released first because the creating calls append; the two picture lists
    // were already emptied in Show.
    ReleaseEffects(staticParticles_);
    CreateImageEmitters(staticParticles_, conversation_.Static_Particles);
    ReleaseEffects(staticAnimations_);
    CreateImageAnimations(staticAnimations_, conversation_.Static_Animations);
}

// The pointer leads into conversation_ and must not be kept once the dialogs are read anew or
// cleared. Null stands for both -1 and an index past the end, which the callers treat as nothing
// left to play.
const TPersDialog* CDialogsDialog::CurrentDialog() const {
    const auto& dialogs = conversation_.Dialogs;
    return dialogIndex_ >= 0 && dialogIndex_ < static_cast<int>(dialogs.size()) ? &dialogs[dialogIndex_]
                                                                                : nullptr;
}

bool CDialogsDialog::LastDialog() const {
    return dialogIndex_ + 1 == static_cast<int>(conversation_.Dialogs.size());
}

// Just the clips go; the images stay in their lists, so a fading picture can still finish its
// fade.
void CDialogsDialog::DeleteAllClips() {
    DeleteClips(current_);
    DeleteClips(fading_);
}

void CDialogsDialog::BuildPhrase() {
    DeleteAllClips();
    StopSounds(current_);
    current_.clear();
    noBlack_ = false;
    for (ConversationImage& particle : phraseParticles_) {
        g_particleManager.Stop(particle.desc.emitter, false);
    }
    // Particles of the phrase before last are released even if some still fly, because the move
    // below would overwrite their handles. Those just stopped take their place and die out in
    // StepEffects.
    ReleaseEffects(finishingParticles_);
    finishingParticles_ = std::move(phraseParticles_);
    phraseParticles_.clear();
    ReleaseEffects(phraseAnimations_);
    phraseMovies_.clear();
    if (dialogIndex_ >= static_cast<int>(conversation_.Dialogs.size())) {
        phraseState_ = kOver;
        return;
    }
    const TPersDialog* dialog = CurrentDialog();
    if (dialog == nullptr) {
        return;
    }
    // The last dialog never dips or cross-fades, whatever the file says.
    noBlack_ = LastDialog() || dialog->no_black_blender;
    crossFade_ = !LastDialog() && dialog->standart_alpha;
    if (phraseIndex_ >= 0 && phraseIndex_ < static_cast<int>(dialog->Conversations.size())) {
        BuildPhraseMedia(dialog->Conversations[static_cast<size_t>(phraseIndex_)]);
    } else {
        g_hge->System_Log("Conversation %s: dialog %d has no phrase %d; skipped", fileName_.c_str(),
                          dialogIndex_, phraseIndex_);
    }
    ShowPhraseTexts();
}

void CDialogsDialog::BuildPhraseMedia(const TConversation& phrase) {
    // The phrase's main picture is a still: unlike the entries in Images it gets no clips and no
    // sound.
    static_cast<void>(AddSpriteImage(current_, phrase.image, *resources_));
    for (const TImage& entry : phrase.Images) {
        if (ConversationImage* image = AddSpriteImage(current_, entry, *resources_)) {
            StartClips(*image);
            PlaySoundDesc(image->desc.sound);
        }
    }
    for (const TImage& entry : phrase.Particles) {
        // No emitter yet: RenderImageParticles makes it at the first draw, while StepParticles
        // already counts the time.
        phraseParticles_.emplace_back(entry).desc.emitter = -1;
    }
    for (const TImage& entry : phrase.Animations) {
        phraseAnimations_.emplace_back(entry).desc.animation = StartImageAnimation(entry);
    }
    for (const TImage& entry : phrase.Movies) {
        CLayeredMovie* movie = g_movieLibrary.CreateMovie(entry.sprite.c_str());
        if (movie == nullptr) {
            g_hge->System_Log("Conversation: no layered movie %s; left out", entry.sprite.c_str());
            continue;
        }
        // Only the cut scene keeps its sounds over the conversation: a phrase's movie is
        // silenced while the conversation is on top.
        HandOverStartFade(*movie, noStartFade);
        // The element takes over the movie and destroys it through MovieDeleter when the list is
        // cleared.
        phraseMovies_.emplace_back(entry).movie.reset(movie);
    }
}

void CDialogsDialog::HideTexts() {
    for (CText* text : {allText_, persText_, persName_}) {
        if (text != nullptr) {
            text->SetText(L"");
            text->SetVisible(false);
        }
    }
}

// Also decides the state: without a dialog the conversation is over, and an index past the
// dialog's last phrase makes the next one due. That is how a dialog without phrases is skipped.
void CDialogsDialog::ShowPhraseTexts() {
    const TPersDialog* dialog = CurrentDialog();
    if (dialog == nullptr) {
        phraseState_ = kOver;
        if (allText_ != nullptr && persText_ != nullptr) {
            HideTexts();
        }
        return;
    }
    if (phraseIndex_ >= static_cast<int>(dialog->Conversations.size())) {
        phraseState_ = kNextDue;
        return;
    }
    const TConversation& phrase = dialog->Conversations[static_cast<size_t>(phraseIndex_)];
    // Without its text controls a phrase still runs for its time.
    phraseTimer_ = static_cast<float>(phrase.time);
    if (allText_ == nullptr || persText_ == nullptr) {
        return;
    }
    HideTexts();
    allText_->SetVisible(phrase.type == kNarration);
    persText_->SetVisible(phrase.type == kSpeech);
    ShowControl(persName_, phrase.type == kSpeech);
    ShowControl(okButton_, true);
    SetShownAndEnabled(FindChild("button_click_to_continue"), !objectMode_);
    allText_->align = phrase.align;
    persText_->align = phrase.align;
    CText* speech = phrase.type == kNarration ? allText_ : phrase.type == kSpeech ? persText_ : nullptr;
    if (speech != nullptr) {
        speech->SetText(g_localizationTable.Localize(phrase.speech.c_str()));
        speech->SetPos(phrase.talk_pos.x, phrase.talk_pos.y);
    }
    if (persName_ != nullptr) {
        persName_->SetText(g_localizationTable.Localize(phrase.pers_name.c_str()));
    }
}

// Moves to the next phrase, or to the first phrase of the next dialog. With dialogs of two and one
// phrases the indices run (0,0), (0,1), (1,0), (2,0); the last has no dialog, so ShowPhraseTexts
// sets kOver.
void CDialogsDialog::NextPhrase() {
    StopSounds(current_);
    if (CurrentDialog() == nullptr) {
        phraseState_ = kOver;
        DeleteAllClips();
        return;
    }
    ++phraseIndex_;
    phraseState_ = kPhrase;
    if (phraseIndex_ < static_cast<int>(CurrentDialog()->Conversations.size())) {
        DeleteAllClips();
        BuildPhrase();
        ShowPhraseTexts();
        return;
    }
    phraseIndex_ = 0;
    ++dialogIndex_;
    if (CurrentDialog() != nullptr) {
        DeleteAllClips();
        BuildPhrase();
    } else {
        ShowPhraseTexts();
    }
}

void CDialogsDialog::Update(float dt) {
    CBlenderDialog::Update(dt);
    AdvanceClips(current_, dt, false);
    // Only fading images go over to their looping clip here, so a picture does not freeze while it
    // fades away.
    AdvanceClips(fading_, dt, true);
    UpdateControls(dt);
    // The developer keys: E closes the conversation, F5 skips to its end. The skip waits for
    // the first phrase and leaves a closing dialog alone (it would start the close again).
    if (g_debugFlags.e) {
        Close(1);
    }
    const bool buttonDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    if (g_debugFlags.f5 && phraseState_ != kIdle && phraseState_ != kClosing) {
        phraseState_ = kOver;
    }
    if (cutScene_ != nullptr) {
        if (cutScene_->IsFinished()) {
            Close(1);
        }
    } else {
        StepPhrases(buttonDown);
    }
    // Outside a dip the black always recedes, which uncovers the next phrase after the dip has
    // reached full black.
    if (phraseState_ != kDipping) {
        ApproachValue(&blackAlpha_, 0.0f, kBlackSpeed);
    }
    // Kept after StepPhrases, which compares last frame's button with this frame's. A press held
    // since before the conversation counts as not pressed until it is released, so its release
    // ends no phrase; the next press and release do.
    pressFromBefore_ = pressFromBefore_ && buttonDown;
    buttonWasDown_ = buttonDown && !pressFromBefore_;
    for (ConversationImage& image : current_) {
        UpdateSoundDesc(image.desc.sound, dt);
    }
    StepEffects(dt);
    StepImageFades(current_, dt);
    StepImageFades(fading_, dt);
    // The old images are held until the cross-fade has run from 255 to 0, and only then silenced
    // and dropped.
    if (!ApproachValue(&crossFadeAlpha_, 0.0f, kBlackSpeed)) {
        StopSounds(fading_);
        fading_.clear();
    }
}

// The panels that stay live under this modal dialog, the cut scene and the buttons.
void CDialogsDialog::UpdateControls(float dt) {
    for (const char* panelName : {"hint_obj_dialog", "task_dialog"}) {
        CBaseGui* panel = g_guiManager.FindGui(kHiddenObjectLayer, panelName);
        if (panel != nullptr && panel->visible) {
            panel->Update(dt);
        }
    }
    if (cutScene_ != nullptr) {
        cutScene_->Update(dt);
    }
    // A spoken phrase shows the button itself. A cut scene has no phrase to do so, so there the
    // button waits for this countdown.
    continueCountdown_ -= dt;
    if (continueCountdown_ <= 0.0f) {
        ShowControl(okButton_, true);
    }
    CBaseGui* clickToContinue = FindChild("button_click_to_continue");
    if (clickToContinue != nullptr && !clickToContinue->visible && okButton_ != nullptr &&
        okButton_->visible) {
        // Follows the OK button, except in object mode, where it stays hidden and disabled.
        SetShownAndEnabled(clickToContinue, !objectMode_);
    }
    if (okButton_ != nullptr && cutScene_ != nullptr && !cutScene_->layers.empty() &&
        !cutScene_->layers.front().videoName.empty()) {
        effect_alpha = cutScene_->layers.front().alpha;
    }
}

// A click completes on release.
void CDialogsDialog::StepPhrases(bool buttonDown) {
    static constexpr float kBlack = 255.0f;
    switch (phraseState_) {
        case kPhrase:
            // The time running out or a completed click, whichever comes first.
            if (!ApproachValue(&phraseTimer_, 0.0f, 1.0f) || (buttonWasDown_ && !buttonDown)) {
                EndPhrase();
            }
            break;
        case kNextDue:
            NextPhrase();
            break;
        case kOver:
            Close(1);
            break;
        case kDipping:
            if (!ApproachValueSnap(&blackAlpha_, &kBlack, kBlackSpeed)) {
                // At full black the next phrase is only marked as due; the following Update builds
                // it.
                phraseState_ = kNextDue;
            }
            break;
        default:
            break;
    }
}

// Black is used only when the dialog neither forbids it nor cross-fades. Without a cross-fade the
// images stay in current_ until BuildPhrase replaces them.
void CDialogsDialog::EndPhrase() {
    phraseState_ = noBlack_ || crossFade_ ? kNextDue : kDipping;
    StopSounds(current_);
    if (crossFade_) {
        // An earlier cross-fade may not be finished; its sounds are stopped before the assignment
        // throws its images away.
        StopSounds(fading_);
        fading_ = std::move(current_);
        current_.clear();
        crossFadeAlpha_ = 255.0f;
    }
}

void CDialogsDialog::StepEffects(float dt) {
    StepParticles(phraseParticles_, dt);
    for (ConversationImage& particle : finishingParticles_) {
        g_particleManager.Update(dt, particle.desc.emitter);
    }
    // Effects still playing move to the front in their old order and the finished ones behind
    // them: A and C playing, B done gives A, C, B. B is then released before the erase loses its
    // handle.
    const auto dead = std::stable_partition(
        finishingParticles_.begin(), finishingParticles_.end(),
        [](const ConversationImage& particle) { return g_particleManager.IsPlaying(particle.desc.emitter); });
    for (auto it = dead; it != finishingParticles_.end(); ++it) {
        g_particleManager.ReleaseEmitter(it->desc.emitter);
    }
    finishingParticles_.erase(dead, finishingParticles_.end());
    for (const ConversationImage& animation : phraseAnimations_) {
        g_animationManager.Update(animation.desc.animation, dt);
    }
    for (const ConversationImage& movie : phraseMovies_) {
        movie.movie->Update(dt);
    }
    // The static particles run on their own clock from the start of the conversation.
    StepParticles(staticParticles_, dt);
    for (const ConversationImage& animation : staticAnimations_) {
        g_animationManager.Update(animation.desc.animation, dt);
    }
}

// Holds the phrase's sounds while another modal dialog that is not in object mode lies on top. The
// channels are checked on every call, so a sound started while covered is held as well.
void CDialogsDialog::Process(float) {
    const bool covered =
        !g_modalDialogs.empty() && g_modalDialogs.back() != this && !g_modalDialogs.back()->IsObjectMode();
    if (covered) {
        for (const ConversationImage& image : current_) {
            const int channel = ImageChannel(image);
            if (channel > 0 && g_soundManager.IsChannelPlaying(channel)) {
                g_soundManager.SuspendChannel(channel);
            }
        }
        soundsSuspended_ = true;
        return;
    }
    // Resuming happens once, on the first call after the cover is gone.
    if (!soundsSuspended_) {
        return;
    }
    soundsSuspended_ = false;
    for (const ConversationImage& image : current_) {
        const int channel = ImageChannel(image);
        if (channel > 0 && !g_soundManager.IsChannelPlaying(channel)) {
            g_soundManager.ResumeChannel(channel);
        }
    }
}

// A finished channel may be given to another sound: the images forget it.
void CDialogsDialog::SoundFinished(void*, void* dialog) {
    auto* self = static_cast<CDialogsDialog*>(static_cast<CXDialog*>(dialog));
    for (ConversationImage& image : self->current_) {
        TSoundDesc& sound = image.desc.sound;
        // With the old number kept, StopSounds or Process would act on whichever sound uses the
        // channel next.
        if (sound.loop_channel == g_lastFinishedChannel) {
            sound.loop_channel = -1;
        }
        if (sound.once_channel == g_lastFinishedChannel) {
            sound.once_channel = -1;
        }
    }
}

// False outside object mode. A cut scene whose first layer has no video has nothing to wait for
// and is ready at once; otherwise the first layer's clip decides.
bool CDialogsDialog::ObjectModeReady() {
    if (!objectMode_) {
        return false;
    }
    if (cutScene_ == nullptr || cutScene_->layers.empty() || cutScene_->layers.front().videoName.empty()) {
        return true;
    }
    return cutScene_->layers.front().video->IsOverlayIdle();
}
