#include "boathouse_run.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Replace(std::string* text, const std::string& from, const std::string& to) {
    const size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

}  // namespace

void BoathouseRunTest::SetUp() {
    GameRunTest::SetUp();
    AddLooseFiles();
    const fs::path file = root_ / "game" / kHarbour / "main.xml";
    std::string text = ReadText(file);
    ASSERT_FALSE(text.empty()) << file;
    if (StartSubLocation() != 0) {
        // The quay's sub-location steps aside and the start game's takes its number; the
        // quay it waits for is out of the way.
        const std::string sub = "<SubLocation>\n            <n>";
        Replace(&text, sub + "0</n>", sub + "9</n>");
        Replace(&text, sub + std::to_string(StartSubLocation()) + "</n>", sub + "0</n>");
        Replace(&text, "<enable_work_dependes><action>subloc:0</action></enable_work_dependes>", "");
    }
    Replace(&text, "<start_game>1</start_game>", "<start_game>" + std::to_string(StartScene()) + "</start_game>");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void BoathouseRunTest::LeaveOut(const std::string& text) const {
    const fs::path file = root_ / "game" / kHarbour / "main.xml";
    std::string content = ReadText(file);
    Replace(&content, text, "");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

std::string BoathouseRunTest::Read(const std::string& file) const {
    return ReadGameFile(kHarbour + file);
}

std::string BoathouseRunTest::ReadGameFile(const std::string& file) const {
    return ReadText(root_ / "game" / file);
}

Point BoathouseRunTest::Opener(const std::string& name) const {
    const std::string scene =
        Read("Subs/sub" + std::to_string(StartSubLocation()) + "/game" + std::to_string(StartScene()) + ".xml");
    const Point place = ReadPoint(Between(scene, "<name>" + name + "</name>", "</position>"));
    return {place.x + 24, place.y + 24};
}

Point BoathouseRunTest::Field(const std::string& description) const {
    return ReadPoint(Between(Read(description), "<field_data>", "</field_data>"));
}

Point BoathouseRunTest::Cell(const std::string& description, int nth, Point offset) const {
    const std::string text = Read(description);
    const Point field = ReadPoint(Between(text, "<field_data>", "</field_data>"));
    size_t at = text.find("<Sprites_Desc_States>");
    for (int i = 0; i <= nth; ++i) {
        at = text.find("<Sprite>", at + 1);
    }
    const Point cell = ReadPoint(Between(text, "<position>", "</position>", at));
    return {field.x + cell.x + offset.x, field.y + cell.y + offset.y};
}

std::string BoathouseRunTest::ToScene() {
    return std::string(kToPlay) + std::to_string(kGameShown) + " move " + At(kOutside) + "\n";
}

std::string BoathouseRunTest::ToSceneAgain() {
    return std::string(kToPlayAgain) + std::to_string(kGameShown) + " move " + At(kOutside) + "\n";
}
