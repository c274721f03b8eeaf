// The sample game's XML documents, each read through its record: the data must say exactly
// what the program will read, so an element the binding passes over (misspelt, out of
// order, in the wrong record) fails here instead of silently keeping a default.
#include <gtest/gtest.h>
#include <strings.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/dialog_desc.h"
#include "data/records/game_params.h"
#include "data/records/hint_behaviour_desc.h"
#include "data/records/location_desc.h"
#include "data/records/media_desc.h"
#include "data/records/minigame_cells_desc.h"
#include "data/records/minigame_desc.h"
#include "data/records/notepad_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/shop_desc.h"
#include "scenes/unsaved_notice.h"

namespace {

const std::string kRoot = KELMORA_SAMPLE_ROOT;

bool IsNumber(const char* text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

bool IsZeroText(const char* text) {
    double value = 0;
    return text == nullptr || *text == '\0' || (IsNumber(text, &value) && value == 0);
}

// The writer leaves out members whose value is zero, so a zero in the file may not come back.
bool IsAllZero(const TiXmlElement& element) {
    if (!element.FirstChildElement())
        return IsZeroText(element.GetText());
    for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        if (!IsAllZero(*child))
            return false;
    return true;
}

bool SameText(const char* file, const char* written) {
    std::string a = file ? file : "", b = written ? written : "";
    double x = 0, y = 0;
    return a == b || (IsNumber(a.c_str(), &x) && IsNumber(b.c_str(), &y) && x == y);
}

const TiXmlElement* FindFrom(const TiXmlElement* from, const char* name) {
    for (; from; from = from->NextSiblingElement())
        if (strcasecmp(from->Value(), name) == 0)
            return from;
    return nullptr;
}

// Paths of the file's elements that did not come back, in order, with the same value, when
// the record read from the file was written out again.
void CollectUnread(const TiXmlElement& file, const TiXmlElement& written, const std::string& path,
                   std::vector<std::string>* unread) {
    for (auto* attribute = file.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const char* value = written.Attribute(attribute->Name());
        if (!value || !SameText(attribute->Value(), value))
            unread->push_back(path + "@" + attribute->Name());
    }
    const TiXmlElement* next = written.FirstChildElement();
    for (auto* child = file.FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string where = path + "/" + child->Value();
        const TiXmlElement* match = FindFrom(next, child->Value());
        if (!match) {
            if (!IsAllZero(*child))
                unread->push_back(where);
            continue;
        }
        if (child->FirstChildElement() || child->FirstAttribute())
            CollectUnread(*child, *match, where, unread);
        else if (!SameText(child->GetText(), match->GetText()))
            unread->push_back(where);
        next = match->NextSiblingElement();
    }
}

template <class T>
std::vector<std::string> UnreadElements(const TiXmlElement& root, T* record = nullptr) {
    T local;
    T* value = record ? record : &local;
    std::vector<std::string> unread;
    if (!ReadXml(&root, value))
        unread.push_back(std::string(root.Value()) + " (a required member failed)");
    TiXmlElement written(root.Value());
    WriteXml(&written, *value);
    CollectUnread(root, written, root.Value(), &unread);
    return unread;
}

struct Document {
    explicit Document(const std::string& path) {
        loaded = doc.LoadFile(kRoot + "/" + path);
        root = doc.FirstChildElement();
    }
    TiXmlDocument doc;
    bool loaded = false;
    const TiXmlElement* root = nullptr;
};

template <class T>
void ExpectFullyRead(const std::string& path, const char* rootName, T* record = nullptr) {
    SCOPED_TRACE(path);
    Document document(path);
    ASSERT_TRUE(document.loaded) << document.doc.ErrorDesc();
    ASSERT_STREQ(document.root->Value(), rootName);
    EXPECT_EQ(UnreadElements(*document.root, record), std::vector<std::string>{});
}

TEST(SampleDataTest, CheckerFindsElementsTheRecordPassesOver) {
    const struct {
        const char* xml;
        std::vector<std::string> unread;
    } cases[] = {
        {"<Wind><Sprites size='1'><action>a.png</action></Sprites><density>3</density>"
         "<gravity><x>0</x><y>1</y></gravity><nostandart>0</nostandart></Wind>",
         {}},
        // Out of order: max_alpha comes before coeff_speed, which is then never read.
        {"<Wind><Sprites size='1'><action>a.png</action></Sprites><density>3</density>"
         "<max_alpha>100</max_alpha><coeff_speed>4</coeff_speed><gravity><x>0</x><y>1</y></gravity></Wind>",
         {"Wind (a required member failed)", "Wind/max_alpha", "Wind/coeff_speed", "Wind/gravity"}},
        {"<Wind><Sprites size='2'><action>a.png</action></Sprites><density>3</density>"
         "<gravity><x>0</x><y>1</y></gravity><speed>2</speed></Wind>",
         {"Wind/Sprites@size", "Wind/speed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        TiXmlDocument doc;
        doc.Parse(c.xml);
        ASSERT_NE(doc.FirstChildElement(), nullptr);
        EXPECT_EQ(UnreadElements<TWindStruct>(*doc.FirstChildElement()), c.unread);
    }
}

TEST(SampleDataTest, GameParametersAndCursorsAreFullyRead) {
    ExpectFullyRead<TGameParams>("Data/Game_Param.xml", "Game_Params");
    ExpectFullyRead<TCursorsDesc>("Data/Cursors/declaration.xml", "cursors_desc");
}

TEST(SampleDataTest, EveryDeclaredWindIsFullyRead) {
    TDeclarations declarations;
    ExpectFullyRead("Data/Scripts/Wind/Declaration.xml", "Declarations", &declarations);
    ASSERT_FALSE(declarations.declaration_array.empty());
    for (const auto& declaration : declarations.declaration_array)
        ExpectFullyRead<TWindStruct>(declaration.Dir, "Wind");
}

TEST(SampleDataTest, EveryDeclaredMovieIsFullyRead) {
    TMovieDescStr movies;
    ExpectFullyRead("Data/Scripts/Objects/Tarvic_Movie/Declared.xml", "Movies", &movies);
    ASSERT_FALSE(movies.Movies_array.empty());
    for (const auto& movie : movies.Movies_array)
        ExpectFullyRead<TTarvicMovie>(movie.Dir, "Scene");
}

TEST(SampleDataTest, ShopLaboratoryCreditsAndGlobalObjectAreFullyRead) {
    ExpectFullyRead<TGardenDesc>("Data/Scripts/Shoping/Garden.xml", "garden");
    for (const char* item : {"rose", "bench", "killer"})
        ExpectFullyRead<TShopingObjectDesc>(std::string("Data/Scripts/Shoping/Objects/") + item + ".xml", "Object");
    ExpectFullyRead<TLaboratoryDesc>("Data/Scripts/Game/Laboratory/Laboratory.xml", "Laboratory");
    ExpectFullyRead<TCredits>("Data/Scripts/Game/credits.xml", "Credits");
    ExpectFullyRead<TGlobalObjectStr>("Data/Scripts/Global_Object/Global_Object.xml", "Global_Object");
}

// The names of every control a GUI file places, nested ones too.
void CollectControlNames(const TiXmlElement& parent, std::set<std::string>* names) {
    for (const TiXmlElement* ctrl = parent.FirstChildElement(); ctrl; ctrl = ctrl->NextSiblingElement()) {
        if (const TiXmlElement* name = ctrl->FirstChildElement("name"); name && name->GetText())
            names->insert(name->GetText());
        CollectControlNames(*ctrl, names);
    }
}

// The options dialog is the same file in every layer: the cover over its greyed full-screen
// box (a desktop at most 1024x768, in full screen) opens the notice of that layer, and its
// difficulty button the question of that layer where the layer's screen stores the answer.
TEST(SampleDataTest, EveryLayerWithOptionsHoldsTheDialogsTheyOpen) {
    const struct {
        const char* file;
        bool asksDifficulty;
    } layers[] = {{"Data/Gui/Base/MainIntarface.xml", false},
                  {"Data/Gui/Authorize/AuthorizeInterface.xml", true},
                  {"Data/Gui/Hiding/main.xml", true}};
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.file);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile((kRoot + "/" + layer.file).c_str()));
        std::set<std::string> names;
        CollectControlNames(*document.RootElement(), &names);
        ASSERT_EQ(names.count("setting_dialog"), 1u);
        EXPECT_EQ(names.count("window_denide_dialog"), 1u);
        EXPECT_EQ(names.count("offer_dialog2"), layer.asksDifficulty ? 1u : 0u);
    }
}

// A file of the player's that cannot be written is told in whichever layer is on screen: the
// menu, a room and the physics levels each hold the notice. In play it was owed until the menu.
TEST(SampleDataTest, EveryLayerOfPlayHoldsTheUnsavedNotice) {
    for (const char* layer : {"Data/Gui/Authorize/AuthorizeInterface.xml", "Data/Gui/Hiding/main.xml",
                              "Data/Gui/Base/MainIntarface.xml"}) {
        SCOPED_TRACE(layer);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile((kRoot + "/" + layer).c_str()));
        std::set<std::string> names;
        CollectControlNames(*document.RootElement(), &names);
        EXPECT_EQ(names.count(kUnsavedNoticeDialog), 1u);
    }
}

// The laboratory sells its artefacts into the inventory of the location being played, whose
// strip shows only objects that location describes: without one the bought artefact stays
// out of sight.
TEST(SampleDataTest, EveryLaboratoryArtefactIsAnObjectOfEveryLocation) {
    TLaboratoryDesc laboratory;
    ExpectFullyRead("Data/Scripts/Game/Laboratory/Laboratory.xml", "Laboratory", &laboratory);
    for (const char* location : {"Harbour", "Old_Mill"}) {
        SCOPED_TRACE(location);
        TiXmlDocument list;
        ASSERT_TRUE(list.LoadFile((kRoot + "/Data/Maps/" + location + "/Objects.xml").c_str()));
        std::set<std::string> withIcon;
        for (const TiXmlElement* path = list.RootElement()->FirstChildElement("Object"); path;
             path = path->NextSiblingElement("Object")) {
            TiXmlDocument object;
            ASSERT_TRUE(object.LoadFile((kRoot + "/" + path->GetText()).c_str())) << path->GetText();
            const TiXmlElement* name = object.RootElement()->FirstChildElement("name");
            if (name && name->GetText() && object.RootElement()->FirstChildElement("sprite_icon"))
                withIcon.insert(name->GetText());
        }
        for (const TLabDesc& item : laboratory.Objects_Descs) {
            if (item.artefact) {
                EXPECT_EQ(withIcon.count(item.name), 1u) << item.name;
            }
        }
    }
}

// A game's file through the record its type reads: a scene of a room (a find scene may be a
// sub-game too), or a mini-game's description.
void ExpectGameFileFullyRead(const TGame& game) {
    if (game.game_type == 5 || game.game_type == 10) {
        ExpectFullyRead<TPuzzleDesc>(game.path, "Puzzle");
    } else if (game.game_type == 13) {
        ExpectFullyRead<TClassicPuzzleDesc>(game.path, "Puzzle");
    } else if (game.game_type == 12) {
        TReadWordsDesc words;
        ExpectFullyRead(game.path, "TReadWordsDesc", &words);
        ExpectFullyRead<TLettersDesc>(words.Letters, "Letters_Desc");
    } else if (game.game_type == 11 || game.game_type == 14 || (game.sub_game && game.game_type != 0)) {
        ExpectFullyRead<TWordsDesc>(game.path, "TWordsDesc");
    } else {
        ExpectFullyRead<THOScene>(game.path, "Scene");
    }
}

// Every location of the game's list, as its load reads it: main.xml, each player block's
// prompts and global map, the map's level sprites, every game's file and the location map.
TEST(SampleDataTest, EveryListedLocationIsFullyRead) {
    Document list("Data/Scripts/Game/Maps.xml");
    ASSERT_TRUE(list.loaded);
    int locations = 0;
    for (auto* level = list.root->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
        const std::string name = level->FirstChildElement("name")->GetText();
        SCOPED_TRACE(name);
        ++locations;
        TLocation location;
        ExpectFullyRead("Data/Maps/" + name + "/main.xml", "Location_Desc", &location);
        ASSERT_FALSE(location.Players_Desc_Blocks.empty());
        for (const auto& block : location.Players_Desc_Blocks) {
            if (!block.Promts.empty()) {
                ExpectFullyRead<std::vector<TPromt>>(block.Promts, "Promts");
            }
            if (!block.global_map.empty()) {
                ExpectFullyRead<TGlobalRoomDesc>(block.global_map, "map");
            }
        }
        ExpectFullyRead<TMapLevelSprites>(location.LevelSpritesPath, "map_level_sprites");
        for (const auto& subLocation : location.Location) {
            for (const TGame& game : subLocation.Games) {
                ExpectGameFileFullyRead(game);
            }
        }
        ExpectFullyRead<TNodePad>("Data/Scripts/Map/" + name + "/map.xml", "NotePad");
    }
    EXPECT_GE(locations, 2) << "the harbour and the old mill";
}

TEST(SampleDataTest, TheHarbourLocationIsFullyRead) {
    TLocation harbour;
    ExpectFullyRead("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour);
    ASSERT_EQ(harbour.Players_Desc_Blocks.size(), 1u);
    std::vector<TPromt> prompts;
    ExpectFullyRead(harbour.Players_Desc_Blocks[0].Promts, "Promts", &prompts);
    EXPECT_EQ(prompts.size(), 3u) << "the harbour's start, the office's shell and the quay's walkway";
    ASSERT_EQ(harbour.Location.size(), 3u);
    ASSERT_GE(harbour.Location[0].Games.size(), 2u);
    ExpectFullyRead<THintBehavior>(harbour.Location[0].Games[0].hint_path_name, "hint_behavior");
    // The second sub-location: the pier and one game of each find variant.
    EXPECT_EQ(harbour.Location[1].Games.size(), 8u) << "the pier and one game of each find variant";
    // The third: the lighthouse's two find games, the first naming the second as its next.
    EXPECT_EQ(harbour.Location[2].Games.size(), 2u);
    ExpectFullyRead<TCirclesDesc>("Data/Scripts/Game/Circles.xml", "Circles_desc");
}

TEST(SampleDataTest, TheHarbourGlobalMapIsFullyRead) {
    TLocation harbour;
    ExpectFullyRead("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour);
    ASSERT_EQ(harbour.Players_Desc_Blocks.size(), 1u);
    TGlobalRoomDesc rooms;
    ExpectFullyRead(harbour.Players_Desc_Blocks[0].global_map, "map", &rooms);
    ASSERT_EQ(rooms.Rooms.size(), 1u);
    EXPECT_EQ(rooms.Rooms[0].location.size(), 3u);
    ExpectFullyRead<TMapLevelSprites>(harbour.LevelSpritesPath, "map_level_sprites");
    ExpectFullyRead<TGlobalMapAdvanced>("Data/Scripts/Game/GlobalMap.xml", "Global_Map_Desc");
}

// The office's opening conversation and the jetty's after-game one: dialogs and phrases.
TEST(SampleDataTest, TheHarbourConversationsAreFullyRead) {
    const struct {
        const char* file;
        const char* root;
        size_t dialogs;
        size_t firstPhrases;
    } cases[] = {{"Data/Maps/Harbour/Dialogs/opening.xml", "Harbour_Opening", 2u, 2u},
                 {"Data/Maps/Harbour/Dialogs/jetty_after.xml", "Harbour_Jetty_After", 1u, 1u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TPersDialogs conversation;
        ExpectFullyRead(c.file, c.root, &conversation);
        ASSERT_EQ(conversation.Dialogs.size(), c.dialogs);
        EXPECT_EQ(conversation.Dialogs[0].Conversations.size(), c.firstPhrases);
    }
}

// The locations of the game's list, by the folder names under Data/Maps.
std::vector<std::string> LocationNames() {
    std::vector<std::string> names;
    Document list("Data/Scripts/Game/Maps.xml");
    EXPECT_TRUE(list.loaded);
    for (auto* level = list.root ? list.root->FirstChildElement("Level") : nullptr; level;
         level = level->NextSiblingElement("Level"))
        names.push_back(level->FirstChildElement("name")->GetText());
    return names;
}

std::set<std::string> TranslationTokens(const std::string& location) {
    std::set<std::string> tokens;
    Document table("Data/Maps/" + location + "/Localization.xml");
    for (auto* element = table.root ? table.root->FirstChildElement("Element") : nullptr; element;
         element = element->NextSiblingElement("Element"))
        tokens.insert(element->FirstChildElement("Token")->GetText());
    return tokens;
}

// A location without a task file keeps the previous location's tasks, whose keys its own
// translations lack: the Task button would show them raw.
TEST(SampleDataTest, EveryLocationHasTasksOfItsOwnInItsWords) {
    for (const std::string& location : LocationNames()) {
        SCOPED_TRACE(location);
        TTaskStruct tasks;
        ExpectFullyRead("Data/Maps/" + location + "/task_action.xml", "root", &tasks);
        EXPECT_FALSE(tasks.tasks.empty());
        const std::set<std::string> tokens = TranslationTokens(location);
        for (const TTask& task : tasks.tasks) {
            EXPECT_TRUE(tokens.contains(task.name)) << task.name;
            for (const std::string& action : task.sub_actions)
                EXPECT_TRUE(tokens.contains(action)) << action;
        }
    }
}

// A game solved in the small window moves its opener on to its next state and disables it,
// but only the state is saved: an opener whose last state shows a picture of an earlier one
// comes back so after a restart, looking unsolved and opening nothing.
TEST(SampleDataTest, EverySmallWindowOpenerHasAFinishedState) {
    for (const std::string& location : LocationNames()) {
        SCOPED_TRACE(location);
        // Each opener's state pictures, by its type.
        std::map<std::string, std::vector<std::string>> picturesByType;
        Document objects("Data/Maps/" + location + "/Objects.xml");
        ASSERT_TRUE(objects.loaded);
        for (auto* entry = objects.root->FirstChildElement("Object"); entry;
             entry = entry->NextSiblingElement("Object")) {
            Document object(entry->GetText());
            ASSERT_TRUE(object.loaded) << entry->GetText();
            const TiXmlElement* states = object.root->FirstChildElement("states");
            std::vector<std::string> pictures;
            for (auto* state = states ? states->FirstChildElement("state") : nullptr; state;
                 state = state->NextSiblingElement("state")) {
                const TiXmlElement* sprite = state->FirstChildElement("sprite");
                pictures.push_back(sprite && sprite->GetText() ? sprite->GetText() : "");
            }
            picturesByType[object.root->FirstChildElement("type")->GetText()] = pictures;
        }
        TLocation desc;
        ASSERT_TRUE(ReadXml(Document("Data/Maps/" + location + "/main.xml").root, &desc));
        for (const TSubLocation& sub : desc.Location) {
            for (const TGame& game : sub.Games) {
                for (const TSubGameDesc& opener : game.subgames) {
                    // An opener in the strip ("inventory_link") is spent, not left in the scene.
                    if (opener.mini_window && !opener.inventory_link) {
                        const std::vector<std::string>& pictures = picturesByType[opener.clk_object];
                        EXPECT_TRUE(pictures.size() > 1 && std::find(pictures.begin(), pictures.end() - 1,
                                                                     pictures.back()) == pictures.end() - 1)
                            << opener.clk_object << " looks as before once solved";
                    }
                }
            }
        }
    }
}

template <class T>
T ReadRecord(const std::string& path) {
    T record{};
    Document document(path);
    EXPECT_TRUE(document.loaded && ReadXml(document.root, &record)) << path;
    return record;
}

TEST(SampleDataTest, EveryFileTheDataNameIsInTheGameFolder) {
    std::vector<std::string> files;
    Document sounds("Data/Scripts/Sounds/SettingsSounds.xml");
    ASSERT_TRUE(sounds.loaded);
    for (auto* item = sounds.root->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item"))
        files.push_back(item->FirstChildElement("Value")->GetText());
    for (const auto& cursor : ReadRecord<TCursorsDesc>("Data/Cursors/declaration.xml").cursors)
        files.push_back(cursor.path);
    for (const auto& wind : ReadRecord<TDeclarations>("Data/Scripts/Wind/Declaration.xml").declaration_array)
        for (const auto& sprite : ReadRecord<TWindStruct>(wind.Dir).Sprites)
            files.push_back(sprite);
    for (const auto& movie :
         ReadRecord<TMovieDescStr>("Data/Scripts/Objects/Tarvic_Movie/Declared.xml").Movies_array)
        for (const auto& layer : ReadRecord<TTarvicMovie>(movie.Dir).Layers)
            if (!layer.resource.empty())
                files.push_back(layer.resource);
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(KELMORA_GAME_DIR) + "/" + file));
    }
}

}  // namespace
