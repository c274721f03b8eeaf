// The sample game's resource scripts, parsed and built on the headless engine in the
// assembled game folder: every name start-up takes exists, every file a script names
// loads, and nothing is logged on the way.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/animation.h"
#include "core/engine/font.h"
#include "core/engine/resource_manager.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"

namespace {

namespace fs = std::filesystem;

// Starts the engine inside the game folder, builds resource managers from the scripts and asks
// them for sprites, fonts, animations and particle systems by name. A test passes when the answers
// are not null and the engine's log has not grown since start-up. The fixture sets up the working
// folder, the log folder and the engine anew for each test and undoes them afterwards. Resource
// managers live in inner scopes, so each is destroyed before the log is compared and before the
// engine shuts down.
class SampleResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = fs::current_path();
        // The scripts and the files they name are given relative to the game folder, so the
        // working folder must change before anything is loaded; the old one is saved first for
        // TearDown.
        fs::current_path(KELMORA_GAME_DIR);
        // The process id keeps test processes that run side by side from sharing a log. Within one
        // process the tests run in turn, and TearDown removes the folder between them.
        logFolder_ = fs::temp_directory_path() / ("kelmora_sample_" + std::to_string(getpid()));
        fs::create_directories(logFolder_);
        hge_ = hgeCreate(0x180);
        // Set before System_Initiate so that the start-up lines go to this folder too and become
        // part of startLog_.
        hge_->System_SetState(HGE_LOGFILE, logFolder_.c_str());
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(hge_->System_Initiate());
        startLog_ = Log();
    }

    void TearDown() override {
        // The engine is shut down and released before its log folder is removed.
        hge_->System_Shutdown();
        hge_->Release();
        fs::current_path(previousFolder_);
        fs::remove_all(logFolder_);
    }

    // Reads the file afresh on each call. A log that does not exist yet reads as "", the same as
    // an empty one.
    [[nodiscard]] std::string Log() const {
        std::ifstream file(logFolder_ / "kelmora.log");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // What was logged since the engine started.
    [[nodiscard]] std::string NewLogLines() const { return Log().substr(startLog_.size()); }

private:
    fs::path previousFolder_;
    fs::path logFolder_;
    HGE* hge_ = nullptr;
    // Its length is where NewLogLines starts: with 300 characters here and 340 in the log later,
    // the last 40 are returned. The log must only grow, as substr throws when it is shorter than
    // this.
    std::string startLog_;
};

TEST_F(SampleResourcesTest, GlobalScriptHoldsWhatStartUpTakes) {
    {
        // The enclosing block ends the manager's life before the log is read, so a message from
        // its destruction counts as well.
        hgeResourceManager resources("Data/main.res");
        for (const char* name :
             {"spt_black", "spt_cursor_default", "spt_cursor_custom", "spt_default_line", "spt_cursor_link",
              "spt_cursor_shot", "spt_cursor_transition", "spt_cursor_hand", "spt_cursor_lupa",
              "spt_cursor_hand-finger", "spt_cursor_lupa-shest", "spt_cursor_01", "spt_cursor_05",
              "spt_cursor_10", "spt_back_loading", "spt_loading_back", "spt_canvas_loading",
              "spt_canvas_loading_over", "spt_canvas_loading_line"}) {
            SCOPED_TRACE(name);
            EXPECT_NE(resources.GetSprite(name), nullptr);
        }
        hgeFont* font = resources.GetFont("fnt_main");
        // Fatal, because the lines below dereference the font. They try one Latin and one Cyrillic
        // letter, so a font that lacks either of the two fails.
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->GetSprite(L'K'), nullptr);
        EXPECT_NE(font->GetSprite(L'\u0416'), nullptr);  // Cyrillic capital zhe
        EXPECT_GT(font->GetHeight(), 0.0f);
    }
    EXPECT_EQ(NewLogLines(), "");
}

TEST_F(SampleResourcesTest, ShopLaboratoryRecordsCreditsAndStoryScriptsBuildTheirSprites) {
    // Some names stand under more than one script, such as spt_global_anchor under main.res and
    // Instruments.res: each script has to supply it by itself.
    const std::vector<std::pair<const char*, std::vector<const char*>>> scripts = {
        {"Data/Scripts/Shoping/Purchases.res",
         {"spt_shop_rose", "spt_shop_rose_icon", "spt_shop_bench", "spt_shop_bench_icon", "spt_shop_killer",
          "spt_shop_killer_icon"}},
        {"Data/Scripts/Game/Laboratory/Laboratory.res",
         {"spt_lab_flask", "spt_lab_flask_icon", "spt_lab_burner", "spt_lab_burner_icon", "spt_lab_crystal",
          "spt_lab_crystal_icon"}},
        {"Data/Gui/Shop/shop.res", {"spt_shop_back", "spt_shop_lawn", "spt_gui_button", "spt_gui_dialog"}},
        {"Data/Gui/Authorize/dialogs.res", {"spt_records_back", "spt_credits_back", "spt_gui_button_pressed"}},
        {"Data/main.res", {"spt_back_lab", "spt_global_anchor", "spt_global_lantern"}},
        {"Data/Scripts/Objects/Instruments.res",
         {"spt_global_anchor", "spt_global_lantern", "spt_global_ship_parts"}},
        {"Data/Maps/Harbour/Dialogs/opening.res",
         {"spt_talk_quay", "spt_talk_master", "spt_talk_boris", "spt_talk_speech"}},
        {"Data/Maps/Harbour/Dialogs/comics.res", {"spt_comics_end"}},
        {"Data/Maps/Harbour/Hints/game1.res", {"spt_hint_back", "spt_hint_arrow"}},
    };
    for (const auto& [script, sprites] : scripts) {
        // A new manager for each script, so that a sprite found through one script cannot hide its
        // absence from another.
        hgeResourceManager resources(script);
        for (const char* name : sprites) {
            SCOPED_TRACE(std::string(script) + " " + name);
            EXPECT_NE(resources.GetSprite(name), nullptr);
        }
    }
    EXPECT_EQ(NewLogLines(), "");
}

TEST_F(SampleResourcesTest, EveryDeclaredAnimationHasItsParts) {
    TiXmlDocument declarations("Data/Scripts/Animations/Animations.xml");
    ASSERT_TRUE(declarations.LoadFile());
    int count = 0;
    // Follows three steps of files: the declaration gives the path of a description, whose
    // Resource element gives the resource script and lists the parts to look up in it. The count
    // goes up with each step to the next sibling.
    for (auto* animation = declarations.RootElement()->FirstChildElement("Animation"); animation;
         animation = animation->NextSiblingElement("Animation"), ++count) {
        const char* path = animation->FirstChildElement("path")->GetText();
        SCOPED_TRACE(path);
        TiXmlDocument description(path);
        ASSERT_TRUE(description.LoadFile());
        const TiXmlElement* resource = description.RootElement()->FirstChildElement("Resource");
        ASSERT_NE(resource, nullptr);
        hgeResourceManager resources(resource->Attribute("path"));
        for (auto* part = resource->FirstChildElement("part"); part;
             part = part->NextSiblingElement("part")) {
            const char* name = part->FirstChildElement("name")->GetText();
            SCOPED_TRACE(name);
            hgeAnimation* frames = resources.GetAnimation(name);
            // Ends the whole test, so the animations after a missing part are not looked at in
            // that run.
            ASSERT_NE(frames, nullptr);
            // A single frame would be a still picture, so at least two are wanted.
            EXPECT_GT(frames->GetFrames(), 1);
        }
    }
    // Without this an empty declaration list would pass.
    EXPECT_GT(count, 0);
    EXPECT_EQ(NewLogLines(), "");
}

TEST_F(SampleResourcesTest, ParticleScriptBuildsItsSystems) {
    {
        // The program asks for "data/..." and the file system module folds the case; this
        // test reads the disk directly, so it names the folder as it is.
        hgeResourceManager resources("Data/Scripts/Particles/main.res");
        EXPECT_NE(resources.GetParticleSystem("trail"), nullptr);
        EXPECT_NE(resources.GetParticleSystem("dust"), nullptr);
    }
    EXPECT_EQ(NewLogLines(), "");
}

// Each object description of a list names only sprites of its resource script.
// The inventory strip (Data/Gui/Hiding/main.xml) is 56 pixels high with slots 64 wide, and
// draws an item 12 below its top: a picture taller than the other items' 40 would hang out of
// the panel's bottom.
void ExpectStripIconFits(hgeResourceManager& resources, const std::vector<std::string>& icons) {
    // Placed 12 below the strip's top, a picture 40 high ends at 52 and leaves 4 of the 56 pixels;
    // one 45 high would end at 57, outside the panel.
    constexpr float kIconHeight = 40.0f;
    constexpr float kSlotWidth = 64.0f;
    for (const std::string& name : icons) {
        // An empty name means the object has no such picture, which is allowed. A name that is
        // given but not found is reported below, and the loop goes on to the next.
        const hgeSprite* icon = name.empty() ? nullptr : resources.GetSprite(name.c_str());
        if (!name.empty() && icon == nullptr) {
            ADD_FAILURE() << "no strip picture " << name;
        } else if (icon != nullptr) {
            EXPECT_LE(icon->GetHeight(), kIconHeight) << name;
            EXPECT_LE(icon->GetWidth(), kSlotWidth) << name;
        }
    }
}

// Loads the script once, then reads each description the list points to and looks its sprite names
// up there. The ASSERT macros return from this function alone, so after a failure the caller still
// goes on to its next list.
void ExpectDescriptionSprites(const char* list, const char* script) {
    SCOPED_TRACE(list);
    hgeResourceManager resources(script);
    TiXmlDocument listDocument(list);
    ASSERT_TRUE(listDocument.LoadFile());
    int count = 0;
    for (auto* item = listDocument.RootElement()->FirstChildElement("Object"); item;
         item = item->NextSiblingElement("Object"), ++count) {
        SCOPED_TRACE(item->GetText());
        TiXmlDocument file(item->GetText());
        ASSERT_TRUE(file.LoadFile());
        THidingObjectDesc desc;
        ASSERT_TRUE(ReadXml(file.RootElement(), &desc));
        std::vector<std::string> names = {desc.sprite};
        for (const TStateHidingObjDesc& state : desc.states) {
            // The names of all states are gathered with the object's own sprite so that one loop
            // checks them; a field left empty is skipped there.
            names.insert(names.end(), {state.sprite, state.over_sprite, state.mask_sprite, state.sprite_second_state});
        }
        for (const std::string& name : names) {
            if (!name.empty()) {
                EXPECT_NE(resources.GetSprite(name.c_str()), nullptr) << name;
            }
        }
        // The icons are passed on separately because they must fit the strip's size as well as
        // exist.
        ExpectStripIconFits(resources, {desc.sprite_icon, desc.sprite_icon_add, desc.sprite_icon_back});
    }
    EXPECT_GT(count, 0);
}

TEST_F(SampleResourcesTest, ObjectDescriptionsNameSpritesOfTheirScripts) {
    ExpectDescriptionSprites("Data/Maps/Harbour/Objects.xml", "Data/Maps/Harbour/Objects.res");
    ExpectDescriptionSprites("Data/Maps/Old_Mill/Objects.xml", "Data/Maps/Old_Mill/Objects.res");
    ExpectDescriptionSprites("Data/Scripts/Objects/Instruments.xml", "Data/Scripts/Objects/Instruments.res");
    // Compared once for the three lists, so a stray log line fails the test without telling which
    // list caused it.
    EXPECT_EQ(NewLogLines(), "");
}

}  // namespace
