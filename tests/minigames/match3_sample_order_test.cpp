// The sample's match-3 boards opened in every order. A location keeps the play mode its boards
// leave (the first board's, a board's drawn mode, a mode button's), and that kept mode is all
// a board meets of the boards before it: opening each board with no mode kept and with each of
// the five covers every order. Each board must open in the mode it is won in, dealt as when it
// comes first; a gun board, which the draw never gives, opens in the kept mode with the gun as
// the one button left to click, which deals it as a gun board. The mode buttons are the
// sample's own, read from its hidden-object screen.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "match3_fixture.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNoModeKept = -1;
constexpr int kMatch3GameType = 14;
constexpr char kColourList[] = "data/Maps/Test/SampleColours.xml";
const std::vector<std::string> kModeButtons = {"classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn"};

struct SampleBoard {
    std::string location;
    TGame record;
    int ownMode = 0;  // its "game_type" parameter, the mode it is laid out for
};

int OwnMode(const TGame& record) {
    for (const std::string& param : record.game_params) {
        if (param.rfind("game_type:", 0) == 0) {
            return std::stoi(param.substr(10));
        }
    }
    return 0;
}

class Match3SampleOrderTest : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        LoadSampleModeButtons();
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KELMORA_DEMO_DIR) / "Data/Maps")) {
            if (fs::exists(entry.path() / "main.xml")) {
                ReadBoards(entry.path().filename().string());
            }
        }
        ListColours();
    }

    // Layer 2 with the sample's mode buttons as its screen lays them out, drawn plain.
    void LoadSampleModeButtons() {
        TiXmlDocument screen((fs::path(KELMORA_DEMO_DIR) / "Data/Gui/Hiding/main.xml").string());
        ASSERT_TRUE(screen.LoadFile());
        std::string ctrls;
        for (const TiXmlElement* ctrl = screen.RootElement()->FirstChildElement("ctrls")->FirstChildElement("ctrl");
             ctrl != nullptr; ctrl = ctrl->NextSiblingElement("ctrl")) {
            const TiXmlElement* name = ctrl->FirstChildElement("name");
            if (name == nullptr || name->GetText() == nullptr || std::ranges::find(kModeButtons, name->GetText()) == kModeButtons.end()) {
                continue;
            }
            TiXmlElement plain(*ctrl);
            plain.RemoveChild(plain.FirstChildElement("sprites"));
            TiXmlElement sprites("sprites");
            TiXmlElement sprite("spt");
            sprite.InsertEndChild(TiXmlText("blue"));
            sprites.InsertEndChild(sprite);
            plain.InsertEndChild(sprites);
            TiXmlPrinter printer;
            plain.Accept(&printer);
            ctrls += printer.CStr();
        }
        Files()["Data/Gui/Hiding/main.xml"] =
            R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>)" + ctrls + "</ctrls></gui>";
        ASSERT_TRUE(g_guiManager.LoadLayer(kHiddenObjectLayer));
    }

    void ReadBoards(const std::string& location) {
        const std::string path = "Data/Maps/" + location + "/main.xml";
        AddSampleFile(path);
        TLocation desc;
        ASSERT_TRUE(LoadXmlWithPackFallback(path.c_str(), "Location_Desc", &desc)) << path;
        for (const TSubLocation& sub : desc.Location) {
            for (const TGame& game : sub.Games) {
                if (game.game_type == kMatch3GameType) {
                    AddSampleFile(game.path);
                    boards_.push_back({location, game, OwnMode(game)});
                }
            }
        }
    }

    // Every shell a board names is a plain tile here: the mode and the deal are what is looked at.
    void ListColours() {
        std::set<std::string> colours;
        for (const SampleBoard& board : boards_) {
            TiXmlDocument description((fs::path(KELMORA_DEMO_DIR) / board.record.path).string());
            ASSERT_TRUE(description.LoadFile()) << board.record.path;
            const TiXmlElement* list = description.RootElement()->FirstChildElement("random_objects");
            for (const TiXmlElement* name = list != nullptr ? list->FirstChildElement() : nullptr; name != nullptr;
                 name = name->NextSiblingElement()) {
                colours.insert(name->GetText());
            }
        }
        std::string objects = "<Objects>";
        for (const std::string& colour : colours) {
            AddDescription(colour, "<type>" + colour + "</type>" + TileBody(""));
            objects += "<Object>data/Maps/Test/" + colour + ".xml</Object>";
        }
        Files()[kColourList] = objects + "</Objects>";
        ASSERT_TRUE(g_worldObjectManager.LoadDescriptionList(kColourList, false));
    }

    // The board opened after boards that left the kept mode; its tiles counted. The buttons
    // are shown as the screen's controller shows them for a board.
    int Open(const SampleBoard& board, int keptMode) {
        for (const std::string& name : kModeButtons) {
            if (CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name.c_str())) {
                button->SetVisible(true);
                button->SetEnabled(true);
            }
        }
        g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).trailing3 = keptMode;
        record_ = board.record;
        auto game = std::make_unique<CMatch3>();
        match3_ = game.get();
        Resume(std::move(game), board.record.game_params, nullptr);
        return static_cast<int>(match3_->m_tiles.size());
    }

    [[nodiscard]] static std::vector<std::string> EnabledButtons() {
        std::vector<std::string> enabled;
        for (const std::string& name : kModeButtons) {
            const CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name.c_str());
            if (button != nullptr && button->visible && button->enable) {
                enabled.push_back(name);
            }
        }
        return enabled;
    }

    // The buttons drawn lit: the mode played, which a button the board greys never shows.
    [[nodiscard]] static std::vector<std::string> LitButtons() {
        std::vector<std::string> lit;
        for (const std::string& name : kModeButtons) {
            const auto* box = dynamic_cast<CCheckBox*>(g_guiManager.FindGui(kHiddenObjectLayer, name.c_str()));
            if (box != nullptr && box->IsChecked()) {
                lit.push_back(name);
            }
        }
        return lit;
    }

    std::vector<SampleBoard> boards_;
};

TEST_F(Match3SampleOrderTest, EveryBoardOpensInItsOwnModeWhicheverBoardsCameBefore) {
    ASSERT_GE(boards_.size(), 8U) << "the harbour's boards of all five modes";
    for (const SampleBoard& board : boards_) {
        const int firstDeal = Open(board, kNoModeKept);
        for (int kept = kNoModeKept; kept <= CMatch3::kGun; ++kept) {
            SCOPED_TRACE(board.location + " game " + std::to_string(board.record.n) + " opened with mode " +
                         std::to_string(kept) + " kept");
            const int dealt = Open(board, kept);
            if (board.ownMode != CMatch3::kGun || kept == kNoModeKept || kept == CMatch3::kGun) {
                EXPECT_EQ(match3_->m_mode, board.ownMode);
                EXPECT_EQ(dealt, firstDeal) << "dealt as when it comes first";
                if (board.ownMode != CMatch3::kGun) {
                    EXPECT_EQ(LitButtons(), std::vector<std::string>{kModeButtons[board.ownMode]});
                }
                continue;
            }
            EXPECT_EQ(EnabledButtons(), std::vector<std::string>{"gun_btn"}) << "the gun, the one way offered";
            EXPECT_EQ(LitButtons(), std::vector<std::string>{}) << "no mode the board greys is lit";
            CBaseGui* gun = g_guiManager.FindGui(kHiddenObjectLayer, "gun_btn");
            if (gun == nullptr) {
                continue;
            }
            gun->FireGuiEvent(kGuiClick);
            EXPECT_EQ(match3_->m_mode, CMatch3::kGun);
            EXPECT_EQ(match3_->m_tiles.size(), static_cast<size_t>(firstDeal)) << "dealt as a gun board";
        }
    }
}

}  // namespace
