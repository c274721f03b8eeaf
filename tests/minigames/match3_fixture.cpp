/*
 * Builds a small match-3 world from in-memory text files, starts a CMatch3 on it and steps frames
 * until the board is still. SetUp stores the animations and object descriptions that a board
 * refers to; a test then calls WriteBoard and StartBoard, in that order, since the game is made
 * from the file the first one stores. StartBoard sets match3_, which Settle, Lay, Picture and
 * AddSpecialColours use without a check. Lay and Picture turn letters into tiles and back through
 * kColours, where a letter's position is the colour index.
 */
#include "match3_fixture.h"

#include <cstring>

#include "game/world_object_manager.h"
#include "minigames/framework/minigame_classes.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/animation_manager.h"

namespace {

// The letters of the colours by index: red, green, blue, yellow, stone, and the two the
// special tests add, a paired shell and a relic.
constexpr char kColours[] = "RGBYSPA";

// The three m3_block names share one file, so the looks of a stone differ by animation name and
// not by picture.
constexpr char kAnimations[] = R"(<Animations>
  <Animation><name>m3_base</name><path>a/base.xml</path></Animation>
  <Animation><name>m3_once</name><path>a/once.xml</path></Animation>
  <Animation><name>m3_trap</name><path>a/trap.xml</path></Animation>
  <Animation><name>m3_block0</name><path>a/base.xml</path></Animation>
  <Animation><name>m3_block1</name><path>a/base.xml</path></Animation>
  <Animation><name>m3_block2</name><path>a/base.xml</path></Animation>
</Animations>)";

}  // namespace

// The extra animations go inside the same list as the three common ones. The result is a fragment
// without a root, to be placed inside an object's record.
std::string Match3Test::TileBody(const std::string& extra) {
    return "<animation_descs>"
           "<animation><name>base_default</name><states><s>m3_base</s></states></animation>"
           "<animation><name>accepted</name><states><s>m3_once</s></states></animation>"
           "<animation><name>fall</name><states><s>m3_once</s></states></animation>" +
           extra + "</animation_descs><animation>m3_base</animation>";
}

void Match3Test::SetUp() {
    MiniGameTest::SetUp();
    Files()["a/Animations.xml"] = kAnimations;
    Files()["a/base.xml"] =
        R"(<Animation><Resource path="a/m3.res"><part><name>m3_loop</name></part></Resource></Animation>)";
    Files()["a/once.xml"] =
        R"(<Animation><Resource path="a/m3.res"><part><name>m3_run</name></part></Resource></Animation>)";
    Files()["a/trap.xml"] =
        R"(<Animation><Resource path="a/trap.res"><part><name>m3_trap_run</name></part></Resource></Animation>)";
    Files()["a/trap.res"] = R"(Texture traptex { filename = "t/green.png" }
Animation m3_trap_run { texture = traptex rect = 0,0,16,16 frames = 2 fps = 10 mode = FORWARD,NOLOOP })";
    // Two frames at 10 fps make a pass of about 0.2 s; m3_loop repeats it, while m3_run has no
    // LOOP and serves the removal and fall looks.
    Files()["a/m3.res"] = R"(Texture m3tex { filename = "t/green.png" }
Animation m3_loop { texture = m3tex rect = 0,0,16,16 frames = 2 fps = 10 mode = FORWARD,LOOP }
Animation m3_run { texture = m3tex rect = 0,0,16,16 frames = 2 fps = 10 mode = FORWARD })";
    // The files must be stored before this call, which is given only the path of the list.
    g_animationManager.LoadAnimations("a/Animations.xml");
    g_worldObjectManager.Clear();
    // A colour's sprite is what a reward it carries shows on its way to the strip.
    for (const char* name : {"red", "green", "blue", "yellow"}) {
        AddDescription(name, "<type>" + std::string(name) + "</type><sprite>lamp</sprite>" + TileBody(""));
    }
    AddDescription("stone",
                   "<type>stone</type>" +
                       TileBody("<animation><name>base_block</name><states><s>m3_block0</s><s>m3_block1</s>"
                                "<s>m3_block2</s></states></animation>"
                                "<animation><name>blocked_free</name><states><s>m3_once</s></states>"
                                "</animation>"));
    // Descriptor flags come last: members are read in the record's order, and the flags
    // follow the layer and alpha that AddDescription closes with.
    const auto AddFlagged = [](const std::string& name, const std::string& type, const std::string& flags) {
        Files()["data/Maps/Test/" + name + ".xml"] =
            "<object><name>" + name + "</name><name_desc>" + name + "_title</name_desc><type>" + type +
            "</type>" + TileBody("") + "<layer>1</layer><hide_alpha>255</hide_alpha>" + flags + "</object>";
    };
    AddFlagged("pair", "pair", "<mutex>5</mutex>");
    AddFlagged("relic", "relic", "<artefact>1</artefact>");
    for (const char* item : {"bomb", "rocket", "tri", "color_destroy"}) {
        AddDescription(item, "<type>" + std::string(item) + "</type>" + TileBody(""));
    }
    AddFlagged("destroyer", "destroyer", "<radius_effect>2</radius_effect>");
    // Name and type differ here: this item is a second "bomb" by type, told apart by its name and
    // its radius.
    AddFlagged("big_bomb", "bomb", "<radius_effect>1</radius_effect>");
    AddDescription("pearl", "<type>pearl</type><sprite>lamp</sprite><sprite_icon>lamp</sprite_icon>");
    // Names each description added above, so a new one has to be entered in both places.
    ListDescriptions({"lever", "red", "green", "blue", "yellow", "stone", "pair", "relic", "bomb", "rocket",
                      "tri", "color_destroy", "destroyer", "big_bomb", "pearl"});
    LoadLocation();
    RegisterMiniGameClasses();
    // Classic mode prompts only at difficulty 0, so a test that wants no prompt raises the level
    // itself.
    SetDifficulty(0);
    record_.path = kBoardPath;
}

// The game is owned elsewhere, so the plain pointer is dropped before the base tears down. The
// animations are released last, the reverse of SetUp.
void Match3Test::TearDown() {
    match3_ = nullptr;
    MiniGameTest::TearDown();
    g_animationManager.ReleaseAll();
}

void Match3Test::SetDifficulty(int level) {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->settings.gameMode = static_cast<uint8_t>(level);
    }
}

// Three and '1' give "1 1 1", with no space at either end; a count of 0 gives an empty text.
std::string Match3Test::Digits(int count, char digit) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "" : " ") + std::string(1, digit);
    }
    return text;
}

// The size is given twice, in pixels and in cells: a 3 by 3 board is 96 pixels wide and, placed at
// 100, spans 100 to 196. The order of random_objects sets the colour indices and must match the
// first five letters of kColours.
void Match3Test::WriteBoard(int width, int height, const std::string& words, const std::string& fill,
                            const std::string& iterations) {
    // The members in the order of the record.
    Files()[kBoardPath] =
        "<TWordsDesc><Puzzle><field_data><width>" + std::to_string(width * kSegment) + "</width><height>" +
        std::to_string(height * kSegment) +
        "</height><segments>1</segments><position><x>100</x><y>100</y></position></field_data>"
        "</Puzzle><words>" +
        words + "</words><matrix_fill>" + fill +
        "</matrix_fill>"
        "<iterations_matrix>" +
        iterations +
        "</iterations_matrix><time_spawn_period>5"
        "</time_spawn_period><width>" +
        std::to_string(width) + "</width><height>" + std::to_string(height) +
        "</height><width_segment>32</width_segment><height_segment>32"
        "</height_segment><random_objects><o>red</o><o>green</o><o>blue</o><o>yellow</o>"
        "<o>stone</o></random_objects><min_time_limit>50</min_time_limit>"
        "<max_time_limit>60</max_time_limit></TWordsDesc>";
}

void Match3Test::StartBoard(std::vector<std::string> params, TLocationState* resume) {
    auto game = std::make_unique<CMatch3>();
    // Taken before the move below, which leaves the local pointer empty.
    match3_ = game.get();
    Resume(std::move(game), std::move(params), resume);
    Settle();
}

// They get indices 5 and 6, where P and A stand in kColours. Call it once per board, after
// StartBoard: a second call would add indices that have no letter.
void Match3Test::AddSpecialColours() {
    match3_->m_desc.random_objects.push_back("pair");
    match3_->m_desc.random_objects.push_back("relic");
}

// Plays at least one frame before it looks. Reaching the limit is not reported, so a caller that
// depends on rest has to check for it, as StartMode does through framesPlayed_.
void Match3Test::Settle(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        Run(1);
        // FindMatches stands last, so it is asked only about a board that has stopped moving; a
        // line still to be removed means the board is not at rest yet.
        if (match3_->m_moveState == CMatch3::kIdleState && !match3_->m_tilesMoving &&
            match3_->m_fallSpeed == 1.0f && !match3_->FindMatches()) {
            return;
        }
    }
}

// Frames played by calling Play directly would be missed by the count, and PlayTo would then
// overshoot its frame.
void Match3Test::Run(int frames) {
    Play(frames);
    framesPlayed_ += frames;
}

void Match3Test::Lay(const std::vector<std::string>& rows) {
    for (auto& [cell, tile] : match3_->m_tiles) {
        // Clearing the map alone would leave the old tiles registered as objects in play.
        g_worldObjectManager.UnregisterObject(tile);
    }
    match3_->m_tiles.clear();
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            // The offset found is the colour: 'B' gives 2. A '.' is not in the list and leaves the
            // cell empty.
            const char* colour = std::strchr(kColours, rows[y][x]);
            const int cell = match3_->CellIndex(static_cast<int>(x), static_cast<int>(y));
            // strchr also finds the closing zero of kColours, so a zero character in a row has to
            // be ruled out separately.
            if (colour != nullptr && rows[y][x] != '\0') {
                CMatch3WorldObject* tile = match3_->CreateTile(cell, static_cast<int>(colour - kColours));
                ASSERT_NE(tile, nullptr);
            }
        }
    }
    // Settle waits for this speed, among other things, before it calls the board at rest.
    match3_->m_fallSpeed = 1.0f;
}

// Goes by the cell a tile is filed under, not by where it is drawn, so a tile on its way already
// shows in its new cell. On a board 3 wide, cell 5 is row 1, column 2.
std::vector<std::string> Match3Test::Picture() const {
    std::vector<std::string> rows(match3_->m_desc.height, std::string(match3_->m_desc.width, '.'));
    for (const auto& [cell, tile] : match3_->m_tiles) {
        const int colour = tile->m_colour;
        rows[cell / match3_->m_desc.width][cell % match3_->m_desc.width] = kColours[colour];
    }
    return rows;
}

// Gives "x y" in whole pixels, the form a script's move and click take; fractions are cut off.
std::string Match3Test::CellPointOf(int x, int y) const {
    const hgeVector centre = match3_->CellCentre(match3_->CellIndex(x, y));
    return std::to_string(static_cast<int>(centre.x)) + " " + std::to_string(static_cast<int>(centre.y));
}
