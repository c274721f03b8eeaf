/*
 * Checks how the tutorial dialog reads its cards from an XML file and picks one by game type or
 * item name. Each test first sets or removes that file in the fixture's Files(), then calls
 * LoadCard, since the cards are expected as soon as the layer is loaded. The choice is then read
 * back through the card index, the texts and the background sprite.
 */
#include "dialogs/tutorial_dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "hint_fixture.h"

namespace {

constexpr const char* kTutorialFile = "data/scripts/Game/tutorial.xml";

class TutorialTest : public HintTest {
protected:
    // Reads the hidden-object layer again with the card "tutorial_splash".
    CTutorialDialog* LoadCard() {
        const std::string children =
            R"(<ctrl><type>BackGround</type><name>MainBackGround</name><id>1</id></ctrl>
               <ctrl><type>Text</type><name>text_caption</name><id>2</id><width>200</width><height>20</height>
               <font_name>fnt</font_name></ctrl>
               <ctrl><type>Text</type><name>text_desc</name><id>3</id><width>200</width><height>20</height>
               <font_name>fnt</font_name></ctrl>)";
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value;
        // callers assert that the pointer is not null.
        EXPECT_TRUE(
            LoadHiddenObjectLayer(GuiFile(DialogCtrl("CTutorialDialog", "tutorial_splash", children))));
        return dynamic_cast<CTutorialDialog*>(g_guiManager.FindGui(2, "tutorial_splash"));
    }

    // The name must be that of a Text control on the card, text_caption or text_desc, because the
    // cast gives null for other types.
    static std::wstring TextOf(CTutorialDialog* card, const char* name) {
        return dynamic_cast<CText*>(card->FindChild(name))->text;
    }
};

std::string Entry(int gameType, const char* item, const char* caption, const char* sprite) {
    return "<tutorial><game_type>" + std::to_string(gameType) + "</game_type><inventory_obj>" + item +
           "</inventory_obj><text_caption>" + caption + "</text_caption><text_description>" + caption +
           " text</text_description><sprite_back>" + sprite +
           "</sprite_back><anim_name>none</anim_name></tutorial>";
}

TEST_F(TutorialTest, TheCardOfAGameTypeIsTheFirstEntryOfThatType) {
    UseMainResources(R"(Texture tex_red { filename = "red.png" }
        Texture tex_blue { filename = "blue.png" }
        Sprite red { texture = tex_red rect = 0,0,16,16 }
        Sprite blue { texture = tex_blue rect = 0,0,16,16 }
        Font fnt { filename = "fnt.fnt" })");
    // Indices follow the file's order: rope 0, key 1, Match 2, Later 3. The last two share type 7
    // but differ in caption and sprite, so choosing the wrong one would show.
    Files()[kTutorialFile] = R"(<Tutorial_Desc><Array size="4">)" + Entry(3, "rope", "Rope", "red") +
                             Entry(5, "key", "Key", "red") + Entry(7, "", "Match", "blue") +
                             Entry(7, "", "Later", "red") + "</Array></Tutorial_Desc>";
    CTutorialDialog* card = LoadCard();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->Cards().size(), 4u);
    EXPECT_EQ(card->CurrentCard(), -1);

    ASSERT_TRUE(card->ShowByGameType(7));
    EXPECT_EQ(card->CurrentCard(), 2);
    EXPECT_EQ(TextOf(card, "text_caption"), L"Match") << "shown as written, not translated";
    EXPECT_EQ(TextOf(card, "text_desc"), L"Match text");
    EXPECT_EQ(card->FindChild("MainBackGround")->CurrentSprite(), card->Cards()[2].sprite);
    // Rules out the comparison above passing because both sprites are null.
    EXPECT_NE(card->Cards()[2].sprite, nullptr);
    EXPECT_EQ(card->Cards()[2].animation, -1) << "an undeclared animation is left out";

    EXPECT_TRUE(card->ShowByItemName("key"));
    EXPECT_EQ(card->CurrentCard(), 1);
    EXPECT_FALSE(card->ShowByItemName("Key")) << "names match exactly";
    EXPECT_FALSE(card->ShowByGameType(9));
    EXPECT_EQ(card->CurrentCard(), 1) << "a failed choice keeps the card";
    card->Show();
    LayerFrames(3);
    Draw([&] { card->Render(); });
}

TEST_F(TutorialTest, AMissingOrForeignFileLeavesNoCards) {
    // The second case holds a well-formed entry of type 7, the type asked for below, so its root
    // name is what must keep it out.
    const struct {
        const char* what;
        const char* file;
    } cases[] = {
        {"missing", nullptr},
        {"another root",
         R"(<Tutorials><Array size="1"><tutorial><game_type>7</game_type></tutorial></Array></Tutorials>)"},
        {"broken", "<Tutorial_Desc><Array"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file left by the previous case; the case with a null file then runs with
        // none at all.
        Files().erase(kTutorialFile);
        if (c.file != nullptr) {
            Files()[kTutorialFile] = c.file;
        }
        CTutorialDialog* card = LoadCard();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->Cards().empty());
        EXPECT_FALSE(card->ShowByGameType(7));
        // With no cards, even an empty item name must find nothing.
        EXPECT_FALSE(card->ShowByItemName(""));
    }
}

}  // namespace
