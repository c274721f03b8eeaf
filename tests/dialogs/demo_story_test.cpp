/*
 * Plays the sample harbour's opening conversation and its end comic, and checks the texts, the
 * colours on screen and the closing event. SetUp fills Files() with the sample layouts and
 * one-colour pictures, and only then loads GUI layer 2, from which the tests fetch their dialogs
 * by name. Frames run until a dialog reaches the wanted state, Snapshot draws it and Pixel reads
 * it back, while the events sent gather in the fixture's fired list.
 */
#include <memory>
#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "dialogs/comics_dialog.h"
#include "dialogs/dialogs_dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "story_fixture.h"

namespace {

constexpr uint32_t kQuay = 0xFF000080;
constexpr uint32_t kMaster = 0xFF800000;
constexpr uint32_t kBoris = 0xFF008000;
constexpr uint32_t kSpeech = 0xFF404040;
constexpr uint32_t kComics = 0xFFF0C060;

// The sample game's hidden-object screen with the harbour's opening conversation and end
// comic (their pictures in plain colours), opened through the GUI manager as the level
// flow will. The snapshots draw the whole logical screen at an eighth of its size.
class DemoStoryTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        for (const char* file :
             {"Data/Gui/Hiding/main.xml", "Data/Gui/Hiding/inventory.xml", "Data/Gui/Hiding/dialogs.xml",
              "Data/Gui/Common/common.res", "Data/Gui/Common/ok_cancel.xml",
              "Data/Maps/Harbour/Dialogs/opening.xml", "Data/Maps/Harbour/Dialogs/opening.res",
              "Data/Maps/Harbour/Dialogs/comics.res", "Data/Maps/Harbour/Localization.xml"}) {
            AddSampleFile(file);
        }
        // The frame and button pictures share a dark grey that is none of the probed colours, so a
        // control drawn over a probe cannot pass for a portrait or the speech panel.
        for (const char* picture : {"dialog", "button", "button_hover", "button_pressed", "panel",
                                    "arrow_left", "arrow_right", "inventory_closed"}) {
            Files()[std::string("Data/Gui/Common/") + picture + ".png"] = Png(32, 32, 0xFF202020);
        }
        const std::pair<const char*, uint32_t> pictures[] = {{"quay", kQuay},
                                                             {"master", kMaster},
                                                             {"boris", kBoris},
                                                             {"speech", kSpeech},
                                                             {"comics_end", kComics}};
        for (const auto& [picture, colour] : pictures) {
            Files()[std::string("Data/Maps/Harbour/Dialogs/") + picture + ".png"] = Png(32, 32, colour);
        }
        UseMainResources(R"(Font fnt_main { filename = "fnt.fnt" }
            Texture tex_closed { filename = "Data/Gui/Common/inventory_closed.png" }
            Sprite spt_inventory_closed { texture = tex_closed rect = 0,0,32,32 })");
        g_localizationTable.Load("Data/Maps/Harbour/Localization.xml");
        // A failed ASSERT leaves SetUp at once, so no dialog is looked up in a layer that did not
        // load.
        ASSERT_TRUE(g_guiManager.LoadLayer(2));
        // Cancel is recorded too, though the tests expect one OK: a stray Cancel or a second OK
        // would then show in the comparison with fired.
        for (const char* name : {"dialog_dialogs", "comics_dialog"}) {
            Record(g_guiManager.FindGui(2, name), {kGuiDialogOk, kGuiDialogCancel});
        }
    }
    void TearDown() override {
        g_localizationTable.Load(nullptr);
        StoryTest::TearDown();
    }
    // At a scale of 0.125 target pixel (28, 50) shows the logical square from (224, 400) to (232,
    // 408). The dialogs are drawn after the layer and so lie over it, and the last
    // Gfx_SetTransform, without arguments, puts the plain transform back.
    void Snapshot() {
        Draw([] {
            g_hge->Gfx_SetTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0.125f);
            g_guiManager.RenderLayer();
            g_guiManager.RenderDialogs();
            g_hge->Gfx_SetTransform();
        });
    }
    // The child must exist and be a CText, since the result of the cast is used directly.
    [[nodiscard]] static std::wstring TextOf(CBaseGui* dialog, const char* name) {
        return dynamic_cast<CText*>(dialog->FindChild(name))->text;
    }
};

TEST_F(DemoStoryTest, TheHarbourOpensWithTheMasterBorisAndANarration) {
    auto* talk = dynamic_cast<CDialogsDialog*>(g_guiManager.FindGui(2, "dialog_dialogs"));
    ASSERT_NE(talk, nullptr);
    talk->SetConversationFile("Data/Maps/Harbour/Dialogs/opening.xml");
    talk->Show();
    LayerFrames(32);
    EXPECT_EQ(TextOf(talk, "pers_name"), L"Harbour master");
    EXPECT_EQ(TextOf(talk, "pers_text"), L"The ship is late again, and my office is in a mess. Help me look round it?");
    Snapshot();
    EXPECT_TRUE(Near(Pixel(4, 4), kQuay, 8)) << "the quay behind everything";
    EXPECT_TRUE(Near(Pixel(28, 50), kMaster, 8)) << "the harbour master's portrait";
    EXPECT_TRUE(Near(Pixel(100, 50), kQuay, 8)) << "no Boris yet";
    EXPECT_TRUE(Near(Pixel(124, 80), kSpeech, 8)) << "the speech panel over the phrase";

    // A negative result means the condition was not met. Waiting for the black to clear as well
    // keeps the probes below from reading darkened colours.
    ASSERT_GE(FramesUntil([&] { return talk->GetPhraseIndex() == 1 && talk->GetBlackAlpha() == 0.0f; }), 0);
    LayerFrames(20);
    EXPECT_EQ(TextOf(talk, "pers_name"), L"Boris");
    EXPECT_EQ(TextOf(talk, "pers_text"), L"The logbook is somewhere on the pier. Look by the lantern!");
    Snapshot();
    // These are the two portrait places probed during the first phrase, now with the roles
    // exchanged, so a portrait left over from it would be noticed.
    EXPECT_TRUE(Near(Pixel(28, 50), kQuay, 8)) << "the harbour master has gone";
    EXPECT_TRUE(Near(Pixel(100, 50), kBoris, 8)) << "Boris's portrait";

    ASSERT_GE(FramesUntil([&] { return talk->GetDialogIndex() == 1; }), 0);
    EXPECT_EQ(TextOf(talk, "all_text"), L"The fog lifts over the harbour.");
    EXPECT_TRUE(talk->FindChild("all_text")->visible);
    EXPECT_FALSE(talk->FindChild("pers_text")->visible);
    ASSERT_GE(FramesUntil([&] { return !fired.empty(); }), 0);
    EXPECT_EQ(fired, (Fired{{"dialog_dialogs", kGuiDialogOk}}));
}

TEST_F(DemoStoryTest, TheHarbourEndsWithItsComicPage) {
    auto* comics = dynamic_cast<CComicsDialog*>(g_guiManager.FindGui(2, "comics_dialog"));
    ASSERT_NE(comics, nullptr);
    // The dialog gets the address of this manager, so it is declared in the test body, where it
    // lasts beyond the final frame and draw.
    hgeResourceManager pages("Data/Maps/Harbour/Dialogs/comics.res");
    comics->SetPages({"spt_comics_end"}, &pages);
    comics->Show();
    LayerFrames(20);
    Snapshot();
    EXPECT_TRUE(Near(Pixel(64, 48), kComics, 8));
    ASSERT_GE(FramesUntil([&] { return !fired.empty(); }), 0);
    EXPECT_EQ(fired, (Fired{{"comics_dialog", kGuiDialogOk}}));
}

}  // namespace
