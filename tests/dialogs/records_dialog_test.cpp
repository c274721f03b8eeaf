/*
 * Checks the records table: reading the players' scores from their progress files, sorting and
 * numbering the rows, and drawing them through one reused set of text columns. Tests save players
 * with Saved, load the dialog into layer 1 and call Show, which fills the rows; a frame then draws
 * them. As the columns are shared by the rows, after a frame they hold the text of the last row
 * drawn.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/records_dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "purchase_fixture.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"

namespace {

class RecordsTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        // Builds the five column templates with ids 20 to 24 and x 10, 80, 150, 220 and 290. The
        // order matters: the tests read columns[0] as the place and columns[4] as the time.
        std::string columns;
        float x = 10;
        int id = 20;
        for (const char* name : {"num", "name", "rank", "score", "left_time"}) {
            columns += std::string("<ctrl><type>Text</type><name>") + name + "</name><id>" +
                       std::to_string(id++) + R"(</id><pos x=")" + std::to_string(x) +
                       R"(" y="122"/><width>60</width><height>10</height>
                       <font_name>fnt</font_name><manual_render>1</manual_render></ctrl>)";
            x += 70;
        }
        Files()["records.xml"] = GuiFile(columns);
    }

    CRecordsDialog* LoadRecords() {
        EXPECT_TRUE(LoadMenuLayer(GuiFile(R"(
            <ctrl><class_name>CRecordsDialog</class_name><type>Dialog</type><name>records</name><visible>0</visible>
              <enable>0</enable><width>400</width><height>500</height><pos x="0" y="0"/>
              <ext_path>records.xml</ext_path></ctrl>)")));
        return dynamic_cast<CRecordsDialog*>(g_guiManager.FindGui(1, "records"));
    }

    // A player whose progress file holds the score and time.
    static CProfile& Saved(const std::wstring& name, int score, float time = 0.0f) {
        // Leaves the current player as it was; a test that needs one calls AddProfile afterwards.
        CProfile& profile = AddProfile(name, false);
        profile.rankTitle = "Novice";
        profile.progress.score = score;
        profile.progress.playTime = time;
        EXPECT_TRUE(profile.SaveProgress());
        return profile;
    }

    // Takes a plain function pointer, so the lambdas passed here must capture nothing.
    static std::vector<std::wstring> Column(const CRecordsDialog& records,
                                            std::wstring (*cell)(const RecordRow&)) {
        std::vector<std::wstring> cells;
        for (const RecordRow& row : records.records) {
            cells.push_back(cell(row));
        }
        return cells;
    }
};

TEST_F(RecordsTest, RowsAreOrderedByScoreAndEqualScoresKeepTheNameOrder) {
    CRecordsDialog* records = LoadRecords();
    ASSERT_NE(records, nullptr);
    Saved(L"Anna", 1500);
    Saved(L"Boris", 20000, 3725.6f);
    Saved(L"Vera", 1500);
    AddProfile(L"Boris");
    // Wipes the values in memory after they were saved, so the expected scores and times can come
    // back only if Show reads the files.
    for (auto& [name, profile] : g_profileManager.profiles) {
        profile.totalScore = 0;
        profile.progress.playTime = 0.0f;
    }
    records->Show();
    EXPECT_EQ(Column(*records,
                     [](const RecordRow& r) { return r.place + L" " + r.profile->name + L" " + r.score; }),
              (std::vector<std::wstring>{L"01 Boris 20,000", L"02 Anna 1,500", L"03 Vera 1,500"}));
    // The saved 3725.6 seconds lose their fraction; 3725 is 1 hour, 2 minutes and 5 seconds, drawn
    // below as 01:02:05.
    EXPECT_EQ(records->records[0].time, 3725);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->totalScore, 20000)
        << "reading the others leaves the current player's score alone";

    LayerFrames(1);
    auto* time = dynamic_cast<CText*>(records->columns[4]);
    EXPECT_EQ(time->text, L"00:00:00") << "the last row drawn is Vera's";
    EXPECT_EQ(time->pos.y, 122.0f) << "each template goes back to its place";
    // With Boris's row alone left, the last row drawn is his.
    records->records.resize(1);
    LayerFrames(1);
    EXPECT_EQ(time->text, L"01:02:05");
}

TEST_F(RecordsTest, ADamagedProgressFileIsLoggedAndTheLastKnownScoreShown) {
    CRecordsDialog* records = LoadRecords();
    Saved(L"Anna", 300);
    CProfile& vera = Saved(L"Vera", 700);
    const std::string path = *PlayerFile(L"Vera", ".save");
    // The temporary stream closes at the end of this statement, so the damaged bytes are on disk
    // before Show reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "garbage";
    const std::vector<std::string> log = LogOf([&] { records->Show(); });
    // The log names the file with the damaged-save extension, not the .save path that was
    // overwritten.
    const std::string damaged = *PlayerFile(L"Vera", kDamagedSaveExtension);
    EXPECT_EQ(vera.totalScore, 700);
    EXPECT_EQ(Column(*records, [](const RecordRow& r) { return r.profile->name + L" " + r.score; }),
              (std::vector<std::wstring>{L"Vera 700", L"Anna 300"}));
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Records: " + damaged + " could not be read; the last known score is shown"),
              log.end());
}

TEST_F(RecordsTest, OnlyTheLastTenRowsAreDrawn) {
    // Ten rows fit: 12 rows start at 12 - 10 = 2, while 10 or fewer start at 0.
    for (const auto& [count, first] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {10, 0}, {12, 2}}) {
        EXPECT_EQ(FirstDrawnRecordRow(count), first) << count;
    }
    CRecordsDialog* records = LoadRecords();
    for (int i = 0; i < 12; ++i) {
        // Scores run from 0 to 1100, so the last player made, Pl, comes first and Pa, with 0,
        // takes place 12.
        Saved(std::wstring(L"P") + static_cast<wchar_t>(L'a' + i), 100 * i);
    }
    records->Show();
    ASSERT_EQ(records->records.size(), 12u);
    EXPECT_EQ(records->records.back().place, L"12");
    LayerFrames(1);
    EXPECT_EQ(dynamic_cast<CText*>(records->columns[0])->text, L"12");
}

TEST_F(RecordsTest, WithoutPlayersThereIsNoRow) {
    CRecordsDialog* records = LoadRecords();
    records->Show();
    EXPECT_TRUE(records->records.empty());
    LayerFrames(1);
    // The template has no text in its layout, so an empty string shows that no row was written
    // into it.
    EXPECT_EQ(dynamic_cast<CText*>(records->columns[0])->text, L"");
}

}  // namespace
