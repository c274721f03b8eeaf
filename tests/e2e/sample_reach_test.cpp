// The reach table of docs/sample-data.md: every dialog of the hidden-object screen's GUI and
// every object state mode has a row that names the sample's place and a test file that
// exists, so a dialog or mode added without a place where the sample shows it is caught here.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/world_object.h"

namespace {

namespace fs = std::filesystem;

// Turns the Markdown table's rows into a map by kind and name, then checks it in both directions.
// One test gathers names from the GUI XML and StateModeNames and looks each up in the map; the
// other walks the map and looks for the named test files on disk. A row for a dialog that has left
// the GUI file therefore still passes, and "game type" and "switch" rows meet the second test
// alone.
const fs::path kSample = KELMORA_SAMPLE_ROOT;
const fs::path kProject = kSample.parent_path();

struct ReachRow {
    std::string place;
    std::vector<std::string> tests;
};

// The text between the first two backticks of a cell, or the cell itself.
std::string Unquoted(const std::string& cell) {
    const size_t open = cell.find('`');
    // Without an opening backtick the second search is skipped, since npos + 1 wraps to 0 and
    // would start over. For "`Shop` (quay)" open is 0 and close is 5, which gives "Shop"; a lone
    // backtick returns the cell whole.
    const size_t close = open == std::string::npos ? open : cell.find('`', open + 1);
    return close == std::string::npos ? cell : cell.substr(open + 1, close - open - 1);
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    // Drops what stands before the first pipe. "| mode | x | quay | y |" then gives four cells, as
    // nothing follows the last pipe; a space after it would add an empty fifth.
    std::getline(stream, cell, '|');
    while (std::getline(stream, cell, '|')) {
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        // A blank cell is kept as "" so that later cells hold their positions; substr at npos
        // would throw.
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The paths under tests/ that a cell names in backticks.
std::vector<std::string> TestPaths(const std::string& cell) {
    std::vector<std::string> paths;
    for (size_t open = cell.find("`tests/"); open != std::string::npos;
         open = cell.find("`tests/", open + 1)) {
        const size_t close = cell.find('`', open + 1);
        if (close != std::string::npos) {
            paths.push_back(cell.substr(open + 1, close - open - 1));
        }
    }
    return paths;
}

// The table's rows by kind ("dialog", "mode", ...) and name.
std::map<std::string, std::map<std::string, ReachRow>> ReadReachTable() {
    std::ifstream doc(kProject / "docs" / "sample-data.md");
    std::map<std::string, std::map<std::string, ReachRow>> rows;
    for (std::string line; std::getline(doc, line);) {
        const std::vector<std::string> cells = Cells(line);
        // Rows are picked out of the whole document by shape, so a line with another cell count or
        // kind falls through. The kind is compared as written: in backticks it would not match.
        const bool reachRow = cells.size() == 4 && (cells[0] == "dialog" || cells[0] == "mode" ||
                                                    cells[0] == "game type" || cells[0] == "switch");
        if (!reachRow) {
            continue;
        }
        // A second row of the same kind and name replaces the first.
        rows[cells[0]][Unquoted(cells[1])] = {cells[2], TestPaths(cells[3])};
    }
    return rows;
}

std::vector<std::string> HidingScreenDialogs() {
    TiXmlDocument gui((kSample / "Data/Gui/Hiding/main.xml").string());
    std::vector<std::string> dialogs;
    if (!gui.LoadFile()) {
        // ASSERT macros need a void function, so the failure is recorded here and the empty list
        // handed back.
        ADD_FAILURE() << "the hidden-object screen's GUI file";
        return dialogs;
    }
    const TiXmlElement* ctrls = gui.RootElement()->FirstChildElement("ctrls");
    for (const TiXmlElement* ctrl = ctrls != nullptr ? ctrls->FirstChildElement("ctrl") : nullptr;
         ctrl != nullptr; ctrl = ctrl->NextSiblingElement("ctrl")) {
        const TiXmlElement* type = ctrl->FirstChildElement("type");
        const TiXmlElement* name = ctrl->FirstChildElement("name");
        if (type != nullptr && name != nullptr && std::string(type->GetText()) == "Dialog") {
            dialogs.emplace_back(name->GetText());
        }
    }
    return dialogs;
}

TEST(SampleReachTest, EveryDialogAndStateModeHasAPlaceAndATest) {
    const auto rows = ReadReachTable();
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const std::string& dialog : HidingScreenDialogs()) {
        wanted.emplace_back("dialog", dialog);
    }
    // Counted before the modes join the list, so that they cannot make up for dialogs that were
    // not read.
    ASSERT_GT(wanted.size(), 20u) << "the GUI file's dialogs";
    for (const char* mode : StateModeNames) {
        wanted.emplace_back("mode", mode);
    }
    for (const auto& [kind, name] : wanted) {
        SCOPED_TRACE(kind + " " + name);
        const auto ofKind = rows.find(kind);
        const bool listed = ofKind != rows.end() && ofKind->second.count(name) != 0;
        EXPECT_TRUE(listed) << "no row in the reach table";
    }
}

TEST(SampleReachTest, EveryRowNamesATestThatExists) {
    const auto rows = ReadReachTable();
    // An unreadable document gives an empty map, over which the loops below would pass without
    // checking anything.
    ASSERT_FALSE(rows.empty()) << "the reach table of docs/sample-data.md";
    for (const auto& [kind, named] : rows) {
        for (const auto& [name, row] : named) {
            SCOPED_TRACE(kind + " " + name);
            EXPECT_FALSE(row.place.empty()) << "no place";
            EXPECT_FALSE(row.tests.empty()) << "no test";
            for (const std::string& test : row.tests) {
                EXPECT_TRUE(fs::is_regular_file(kProject / test)) << test;
            }
        }
    }
}

}  // namespace
