/*
 * Plays conversations written as XML in memory and follows the dialog through its phrases, fades
 * and closing. A test builds its file from PhraseXml, DialogXml and ConversationXml and hands it
 * to Play, which stores it as talk.xml and shows the dialog; frames are then run until a state, an
 * index or the close event in fired is reached. The same dialog also has an object mode, in which
 * it takes the name of a cut scene instead of a file. Movies, particles, debug keys and hooks are
 * global, so the tests that touch them put them back.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/media_hooks.h"
#include "game/controller_hooks.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/play_hooks.h"
#include "scenes/menu_hooks.h"
#include "services/media/game_hooks.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"
#include "story_fixture.h"

namespace {

// The type chooses the text controls: 0 shows the speech with the speaker's name, 1 the narration,
// 2 neither. The time is in seconds.
struct Phrase {
    const char* sprite;
    int type;
    int time;
};

// The portrait is put at 0, 0 for each phrase, so two phrases with the same sprite have the same
// portrait in the same place, which the cross-fade test relies on.
std::string PhraseXml(const Phrase& p) {
    return "<Conversation><image><sprite>" + std::string(p.sprite) +
           "</sprite><pos><x>0</x><y>0</y></pos></image><speech>AB</speech><pers_name>BA</pers_name><type>" +
           std::to_string(p.type) + "</type><time>" + std::to_string(p.time) + "</time></Conversation>";
}

// A dialog of the phrases with the flags; the file's root name is free.
std::string DialogXml(const std::vector<Phrase>& phrases, bool noBlack = false, bool crossFade = false) {
    std::string xml = "<Dialog><Conversations>";
    for (const Phrase& p : phrases) {
        xml += PhraseXml(p);
    }
    return xml + "</Conversations><no_black_blender>" + (noBlack ? "1" : "0") +
           "</no_black_blender><standart_alpha>" + (crossFade ? "1" : "0") + "</standart_alpha></Dialog>";
}

// The dialogs are joined as plain text, so several DialogXml results can be added together, and
// their order gives the dialog index, from 0. The statics stand beside the dialogs because they
// belong to the whole conversation.
std::string ConversationXml(const std::string& dialogs, const std::string& statics = "") {
    return "<Harbour_Talk><Resources>t.res</Resources><Dialogs>" + dialogs + "</Dialogs>" + statics +
           "</Harbour_Talk>";
}

// A white puff of particles, 8 units wide, for 0.2 s at a time.
constexpr char kParticles[] = R"(<magic_particles><array>
    <particle><name>puff</name><dir>t/puff.ptc</dir></particle></array></magic_particles>)";
constexpr char kPuff[] = R"(magic_particles 1
folder t { emitter puff { image square 8 duration 0.2 rate 1000 life 0.1 0.1 speed 0 0 size 8 8 } })";

// A cut scene of one empty layer that ends after 3 seconds, without fading out.
constexpr char kMovies[] =
    "<Movies><Movies_array><Movie><Name>cut</Name><Dir>cut.xml</Dir></Movie></Movies_array></Movies>";
constexpr char kCutScene[] =
    "<Scene><life_time>3</life_time><fast_stop>1</fast_stop><Layers><Layer><hot_spot>0</"
    "hot_spot><enable_time>0</enable_time>"
    "<life_time>3</life_time><alpha_enable_coeff>100</alpha_enable_coeff><alpha_disable_coeff>100"
    "</alpha_disable_coeff><max_alpha>255</max_alpha></Layer></Layers></Scene>";

class ConversationTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        // The ok_id of 1 is the id of button_ok, which makes that control the dialog's OK button.
        // The second dialog, "other", is there to be put on top of the first.
        LoadDialogs(DialogCtrl("CDialogsDialog", "dialog_dialogs",
                               TextCtrl("all_text", 2) + TextCtrl("pers_text", 3) + TextCtrl("pers_name", 4) +
                                   TextCtrl("button_ok", 1),
                               "<ok_id>1</ok_id>") +
                    DialogCtrl("CXDialog", "other"));
        dialog = Find<CDialogsDialog>("dialog_dialogs");
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        // The library is global, so a movie declared by one test would otherwise still be known in
        // the next.
        g_movieLibrary.movies.clear();
        g_movieLibrary.entries.clear();
        StoryTest::TearDown();
    }
    // From black, the conversation begins as it is shown; otherwise once the screen has
    // faded to black.
    void Play(const std::string& file, bool fromBlack = true) {
        // The text is stored before the dialog is given its name, and Show comes last, because
        // with nothing to play the dialog closes within that call.
        Files()["talk.xml"] = file;
        dialog->SetConversationFile("talk.xml");
        dialog->startFromBlack = fromBlack;
        dialog->Show();
    }
    // The phrase states seen after each frame, each change once, until the dialog closes.
    std::vector<int> StatesUntilClosed() {
        // The list starts with the state before the first frame. A state entered and left within
        // one frame is not seen, and the state of the closing frame still is, since it is added
        // before the event is looked at.
        std::vector<int> states{dialog->GetPhraseState()};
        FramesUntil([&] {
            if (dialog->GetPhraseState() != states.back()) {
                states.push_back(dialog->GetPhraseState());
            }
            return !fired.empty();
        });
        return states;
    }
    [[nodiscard]] CText* Text(const char* name) const {
        // The cast gives null for a control of another class. The callers use the result directly,
        // so the name has to be one of the texts made in SetUp.
        return dynamic_cast<CText*>(dialog->FindChild(name));
    }

    CDialogsDialog* dialog = nullptr;
};

// The first dialog dips to black between its phrases; the last one never does, whatever
// its file says.
TEST_F(ConversationTest, TwoDialogsPlayThroughTheirStatesAndCloseWithOk) {
    Play(ConversationXml(DialogXml({{"red", 0, 1}, {"blue", 1, 1}}) +
                         DialogXml({{"red", 0, 1}, {"blue", 0, 1}}, false, true)),
         false);
    EXPECT_EQ(dialog->GetPhraseState(), CDialogsDialog::kIdle) << "it begins once the screen is black";
    // Each of the four phrases gives a 1. The 6 follows both phrases of the first dialog, which
    // dips to black, and is absent from the second, although that one's file does not set
    // no_black_blender.
    EXPECT_EQ(StatesUntilClosed(), (std::vector<int>{0, 1, 6, 3, 1, 6, 3, 1, 3, 1, 3, 4, 5, 0}));
    EXPECT_EQ(fired, (Fired{{"dialog_dialogs", kGuiDialogOk}}));
    EXPECT_EQ(dialog->GetDialogIndex(), -1);
    EXPECT_TRUE(dialog->GetCurrentImages().empty());
}

TEST_F(ConversationTest, APhraseShowsItsPortraitAndItsTextByType) {
    const struct {
        int type;
        bool narration, speech;
    } cases[] = {{0, false, true}, {1, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fired.clear();
        Play(ConversationXml(DialogXml({{"blue", c.type, 1}})));
        EXPECT_EQ(Text("all_text")->visible, c.narration);
        EXPECT_EQ(Text("pers_text")->visible, c.speech);
        EXPECT_EQ(Text("pers_name")->visible, c.speech);
        // For type 2 the speech control is hidden and its text is empty too, so nothing of "AB" is
        // left in it.
        EXPECT_EQ(Text(c.narration ? "all_text" : "pers_text")->text, c.type == 2 ? L"" : L"AB");
        ASSERT_EQ(dialog->GetCurrentImages().size(), 1u);
        // The phrase lasts one second, so one frame less than that must find it still running,
        // also for type 2.
        LayerFrames(kFramesPerSecond - 1);
        EXPECT_EQ(dialog->GetPhraseState(), CDialogsDialog::kPhrase)
            << "a phrase without text still runs its time";
        // The conversation is brought to its end before the next case calls Play on the same
        // dialog.
        dialog->Close(1);
        FramesUntil([&] { return !fired.empty(); });
    }
}

TEST_F(ConversationTest, APhraseOfTimeZeroEndsInItsFirstFrame) {
    // With no_black_blender set there is no dip between the phrases: the first frame ends the
    // phrase and the second begins the next one.
    Play(ConversationXml(DialogXml({{"red", 0, 0}, {"blue", 0, 5}}, true)));
    LayerFrames(1);
    EXPECT_EQ(dialog->GetPhraseState(), CDialogsDialog::kNextDue);
    LayerFrames(1);
    EXPECT_EQ(dialog->GetPhraseIndex(), 1);
}

// The first dialog cross-fades: a portrait that stays in its place stays opaque, another
// one blends with the one before.
TEST_F(ConversationTest, ACrossFadeKeepsAnUnchangedPortraitOpaque) {
    // The second dialog keeps the first from being the last, which never dips anyway, so the
    // missing dip is owed to the cross-fade flag.
    Play(ConversationXml(DialogXml({{"red", 0, 1}, {"red", 0, 1}, {"blue", 0, 1}}, false, true) +
                         DialogXml({{"red", 0, 1}})));
    FramesUntil([&] { return dialog->GetPhraseIndex() == 1; });
    Draw([&] { dialog->Render(); });
    // Were the old and the new portrait both blended at half strength over black, the red would be
    // about 191 instead of 255, far outside the tolerance of 2.
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFF0000, 2)) << "the same portrait in the same place";
    FramesUntil([&] { return dialog->GetPhraseIndex() == 2; });
    // A quarter of a second into the blend neither portrait may have gone, so both red and blue
    // have to be well above 0.
    LayerFrames(4);
    Draw([&] { dialog->Render(); });
    const Argb mixed = Split(Pixel(12, 12));
    EXPECT_GT(mixed.r, 60);
    EXPECT_GT(mixed.b, 60);
    EXPECT_EQ(dialog->GetBlackAlpha(), 0.0f) << "no dip to black";
}

TEST_F(ConversationTest, ACloseInAPhraseFadesToBlackThenClosesWithOk) {
    // Whichever result Close is given, the event is OK.
    for (const int result : {0, 1}) {
        SCOPED_TRACE(result);
        fired.clear();
        Play(ConversationXml(DialogXml({{"red", 0, 10}})));
        LayerFrames(4);
        dialog->Close(result);
        EXPECT_EQ(dialog->GetPhraseState(), CDialogsDialog::kClosing);
        EXPECT_TRUE(fired.empty());
        // The phrase would last ten seconds, 160 frames, so an event within 20 frames comes from
        // Close and not from the time.
        EXPECT_LE(FramesUntil([&] { return !fired.empty(); }), 20);
        EXPECT_EQ(fired, (Fired{{"dialog_dialogs", kGuiDialogOk}}));
    }
}

// With "cheats_on" E closes the conversation and F5 skips to its end; both close with OK.
TEST_F(ConversationTest, TheDebugKeysCloseAndSkipTheConversation) {
    // Each flag is raised for a single frame, like a short key press, and lowered again so that it
    // does not reach the next case or test.
    for (bool* key : {&g_debugFlags.e, &g_debugFlags.f5}) {
        fired.clear();
        Play(ConversationXml(DialogXml({{"red", 0, 10}, {"blue", 0, 10}})));
        LayerFrames(2);
        *key = true;
        LayerFrames(1);
        *key = false;
        EXPECT_NE(dialog->GetPhraseState(), CDialogsDialog::kPhrase);
        EXPECT_LE(FramesUntil([&] { return !fired.empty(); }), 20);
        EXPECT_EQ(fired, (Fired{{"dialog_dialogs", kGuiDialogOk}})) << "long before the ten-second phrase ends";
    }
}

// The level flow shows the next conversation from the close event of the last one.
TEST_F(ConversationTest, AConversationShownFromItsOwnCloseEventPlays) {
    // The handler below captures nothing, so it can count only in a static variable; the line
    // after resets it, since a static keeps its value if the test is run again in the same
    // process.
    static int shows = 0;
    shows = 0;
    g_eventDispatcher.Subscribe(0, kGuiDialogOk, dialog, dialog, [](void*, void* sender) {
        // Only the first close shows the dialog again; without the count each close would start
        // another showing and the conversation would never end.
        if (shows++ == 0) {
            // The sender arrives as a bare pointer, so it is first turned back into a CXDialog and
            // only then taken down to the derived class, which lets the compiler adjust the
            // address if the two differ.
            static_cast<CDialogsDialog*>(static_cast<CXDialog*>(sender))->Show();
        }
    });
    Play(ConversationXml(DialogXml({{"red", 0, 1}})), false);
    ASSERT_GE(FramesUntil([&] { return shows == 1; }), 0);
    EXPECT_GE(FramesUntil([&] { return dialog->GetPhraseState() == CDialogsDialog::kPhrase; }, 40), 0)
        << "the second showing begins";
    EXPECT_GE(FramesUntil([&] { return shows == 2; }), 0);
}

TEST_F(ConversationTest, AFileWithNothingToPlayIsPassedOverWithOkAndALogLine) {
    const struct {
        const char* name;
        std::string text;  // empty: no such file
    } cases[] = {
        {"missing", ""}, {"no dialogs", ConversationXml("")}, {"no phrases", ConversationXml(DialogXml({}))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        // The earlier text is removed, so that the case without a file really finds none, wherever
        // it stands in the table.
        Files().erase("talk.xml");
        const auto log = LogOf([&] {
            if (c.text.empty()) {
                dialog->SetConversationFile("talk.xml");
                dialog->Show();
            } else {
                Play(c.text);
            }
        });
        // No frame has been run since the dialog was shown, so the event has come from within Show
        // itself.
        EXPECT_EQ(fired, (Fired{{"dialog_dialogs", kGuiDialogOk}}));
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find("talk.xml"), std::string::npos) << log.back();
    }
}

TEST_F(ConversationTest, MissingSpritesAreLeftOutAndTheRestPlays) {
    const auto log = LogOf([&] {
        // The unknown sprite is in the first phrase, so the phrase after it shows that the
        // conversation was not given up.
        Play(ConversationXml(DialogXml({{"no_such_sprite", 0, 1}, {"red", 0, 1}}, true)));
    });
    EXPECT_TRUE(dialog->GetCurrentImages().empty());
    EXPECT_FALSE(log.empty());
    // One second for the phrase without a portrait and two frames more for the change to the next.
    LayerFrames(kFramesPerSecond + 2);
    EXPECT_EQ(dialog->GetPhraseIndex(), 1);
    ASSERT_EQ(dialog->GetCurrentImages().size(), 1u);
    Draw([&] { dialog->Render(); });
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFF0000, 8));
}

TEST_F(ConversationTest, ADialogWithoutPhrasesIsSkippedWithALogLine) {
    // The empty dialog stands in the middle at index 1, so index 2 can be reached only by passing
    // over it. The log line counts from 0 as well.
    Play(ConversationXml(DialogXml({{"red", 0, 1}}, true) + DialogXml({}) + DialogXml({{"blue", 0, 1}})));
    const auto log = LogOf([&] { FramesUntil([&] { return dialog->GetDialogIndex() == 2; }, 100); });
    EXPECT_EQ(dialog->GetDialogIndex(), 2);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("dialog 1 has no phrase 0"), std::string::npos) << log.front();
    ASSERT_EQ(dialog->GetCurrentImages().size(), 1u);
}

// Static particles run from the start of the conversation on their own clock.
TEST_F(ConversationTest, StaticParticlesRunOnceTheirStartTimeHasPassed) {
    Files()["t/magic.xml"] = kParticles;
    Files()["t/puff.ptc"] = kPuff;
    // The manager has to know the puff before Play, because the static particle names it as its
    // sprite.
    g_particleManager.Init();
    g_particleManager.LoadDeclarations("t/magic.xml");
    Play(ConversationXml(DialogXml({{"red", 0, 10}}),
                         "<Static_Particles><image><sprite>puff</sprite><pos><x>60</x><y>60</y></pos>"
                         "<start_time>0.5</start_time></image></Static_Particles>"));
    ASSERT_EQ(dialog->GetStaticParticles().size(), 1u);
    LayerFrames(kFramesPerSecond);
    const TImage& puff = dialog->GetStaticParticles().front().desc;
    // The clock starts with the conversation and not at the start time of 0.5, so after a second
    // it reads 1.0.
    EXPECT_FLOAT_EQ(puff.time, 1.0f);
    // The puff is still playing half a second after its start, though one run of it lasts 0.2 s.
    EXPECT_TRUE(g_particleManager.IsPlaying(puff.emitter));
    // The dialog holds an emitter of the particle manager, so the dialogs go first. Neither dialog
    // nor the reference puff, which points into it, may be used after this.
    g_guiManager.Release();
    g_particleManager.Shutdown();
}

TEST_F(ConversationTest, SoundsAreSuspendedWhileAnotherDialogIsOnTop) {
    Play(ConversationXml(DialogXml({{"red", 0, 10}})));
    LayerFrames(1);
    EXPECT_FALSE(dialog->SoundsSuspended());
    auto* other = Find<CXDialog>("other");
    other->Show();
    LayerFrames(1);
    EXPECT_TRUE(dialog->SoundsSuspended());
    other->Close(1);
    LayerFrames(1);
    EXPECT_FALSE(dialog->SoundsSuspended());
}

TEST_F(ConversationTest, SetContinueDelayOfZeroMeansFourSeconds) {
    dialog->SetContinueDelay(0.0f);
    Play(ConversationXml(DialogXml({{"red", 0, 10}}, true)));
    // The button is hidden by hand after Show, so that its coming back can be seen. The ten-second
    // phrase outlasts the four-second delay, so no new phrase takes part in it.
    CBaseGui* ok = dialog->FindChild("button_ok");
    ok->SetVisible(false);
    LayerFrames(4 * kFramesPerSecond - 1);
    EXPECT_FALSE(ok->visible);
    LayerFrames(1);
    EXPECT_TRUE(ok->visible);
}

TEST_F(ConversationTest, ObjectModeClosesWhenItsCutSceneHasFinished) {
    Files()["movies.xml"] = kMovies;
    Files()["cut.xml"] = kCutScene;
    ASSERT_TRUE(g_movieLibrary.Load("movies.xml"));
    const struct {
        const char* movie;
        int minFrames, maxFrames;
    } cases[] = {{"cut", kFramesPerSecond, 3 * kFramesPerSecond}, {"undeclared", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie);
        fired.clear();
        // Mode 1 is the object mode, and closing leaves it, so it is set anew for each case,
        // before the name, which is then taken as a movie's and not a file's.
        dialog->ResetConversation(1);
        dialog->SetConversationFile(c.movie);
        dialog->Show();
        EXPECT_TRUE(dialog->IsObjectMode());
        const int frames = FramesUntil([&] { return !fired.empty(); });
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(fired, (Fired{{"dialog_dialogs", kGuiDialogOk}}));
        EXPECT_FALSE(dialog->IsObjectMode()) << "the close returns to the plain mode";
    }
}

// The conversation's cut-scene panel on the hidden-object screen, with two elements: while it is
// shown whole in object mode the world objects hold still.
class ObjectPanelTest : public GuiTest {
protected:
    // The fixture owns the elements and the GUI manager's layer owns the panel. The raw pointer is
    // taken before the move, which leaves the unique_ptr empty. InstallDialogHooks changes global
    // hooks, whose earlier values the members below saved at construction.
    void SetUp() override {
        GuiTest::SetUp();
        InstallDialogHooks();
        for (int id = 1; id <= 2; ++id) {
            auto element = std::make_unique<CBaseGui>();
            element->id = id;
            elements_.Add(std::move(element));
        }
        auto made = std::make_unique<CDialogsDialog>();
        made->SetName("dialog_dialogs_obj");
        made->child_layer = &elements_;
        panel_ = made.get();
        g_guiManager.Layer(kHiddenObjectLayer)->Add(std::move(made));
    }
    void TearDown() override {
        // The panel belongs to the GUI manager and must not keep a pointer to elements_, which
        // dies with the fixture. It is renamed as well, so a search for its old name no longer
        // finds it.
        panel_->ForgetChildLayer();
        panel_->SetName("gone_dialog_dialogs_obj");
        g_controllerHooks = savedController_;
        g_gameHooks = savedGame_;
        g_guiHooks = savedGui_;
        g_playHooks = savedPlay_;
        g_menuHooks = savedMenu_;
        GuiTest::TearDown();
    }

    CGuiLayer elements_;
    CDialogsDialog* panel_ = nullptr;

private:
    ControllerHooks savedController_ = g_controllerHooks;
    GameHooks savedGame_ = g_gameHooks;
    GuiHooks savedGui_ = g_guiHooks;
    PlayHooks savedPlay_ = g_playHooks;
    MenuHooks savedMenu_ = g_menuHooks;
};

TEST_F(ObjectPanelTest, TheWorldObjectsHoldStillUnderTheWholeCutScenePanel) {
    // The first case meets the three conditions: visible, mode 1 and opaque elements. Each other
    // case breaks just one of them.
    const struct {
        bool visible;
        int mode;
        int secondAlpha;
        bool shown;
    } cases[] = {{true, 1, 255, true}, {false, 1, 255, false}, {true, 0, 255, false}, {true, 1, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " mode " << c.mode << " alpha " << c.secondAlpha);
        panel_->ResetConversation(c.mode);
        panel_->visible = c.visible;
        // Only the last element is made fainter, so looking at the first one alone would not be
        // enough.
        elements_.controls.back()->SetAlpha(c.secondAlpha);
        EXPECT_EQ(CWorldObjectManager::IsObjectPanelShown(), c.shown);
    }
    panel_->ResetConversation(0);
    panel_->visible = false;
}

// The button goes down in the first phrase and is held for two seconds.
class ConversationPressTest : public ConversationTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 500 500\n5 down LBUTTON\n37 up LBUTTON\n";
    }
};

TEST_F(ConversationPressTest, AHeldPressEndsThePhraseOnlyWhenReleased) {
    // Both phrases last ten seconds, 160 frames, and there is no dip, so within these 38 frames
    // nothing but the release at frame 37 can bring the second phrase.
    Play(ConversationXml(DialogXml({{"red", 0, 10}, {"blue", 0, 10}}, true)));
    LayerFrames(35);
    EXPECT_EQ(dialog->GetPhraseIndex(), 0);
    LayerFrames(3);
    EXPECT_EQ(dialog->GetPhraseIndex(), 1);
}

// The button goes down before the conversation is shown (from black, so it begins at once)
// and comes up in its first phrase; a later click is a click again.
class ConversationOpeningPressTest : public ConversationTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 500 500\n1 down LBUTTON\n8 up LBUTTON\n12 down LBUTTON\n14 up LBUTTON\n";
    }
};

TEST_F(ConversationOpeningPressTest, APressFromBeforeTheBeginningDoesNotEndTheFirstPhrase) {
    // The button is already down when the conversation begins. Eight frames later, at frame 11,
    // its release at frame 8 has passed without effect; five more take in the click of frames 12
    // to 14, which does end the phrase.
    LayerFrames(3);
    Play(ConversationXml(DialogXml({{"red", 0, 10}, {"blue", 0, 10}}, true)));
    LayerFrames(8);
    EXPECT_EQ(dialog->GetPhraseIndex(), 0);
    EXPECT_EQ(dialog->GetPhraseState(), CDialogsDialog::kPhrase);
    LayerFrames(5);
    EXPECT_EQ(dialog->GetPhraseIndex(), 1);
}

}  // namespace
