// The rooms of every place of the sample stay within reach: a room is a game (a find scene or
// a board) that a door leads to or from. For each order in which the doors let a player finish
// the rooms' lists, after every finished list each room that is still open is within reach of
// where the player then stands, by doors through open rooms. A room is open while its list is
// not finished, and for good with the `Location` flag; a finished game without it has ended,
// sent the player to its return or next game, and is not offered again: a room behind it is out
// of reach for good. A game that ends the place ends it for good, so it must wait for every
// room's list; only a way out may end the place while rooms are left: a game with nothing to
// find, which the player walks into by a door he chooses, as he chooses the gate out of a
// location.
// A door whose first state leads nowhere opens once the objects that move it on have acted: the
// states whose action records moves for it (their "iterated_objects"; a find alone records
// nothing), which the walk counts done when the lists of the rooms holding them are finished. A
// way out must wait for the list of the room it leads out of: open before, it ends the place
// while that room has things to find.
// The walk does not follow the Task: no object of the sample takes a Task step (a state's
// "task" and "sub_task"), which the last check holds, so that the walk learns the Task's
// places once an object does.
// A room wider than the screen shows part of itself: a third check follows the scrolls of the
// rooms that an object of their own scrolls, and wants a way out in sight from every view.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/world_object.h"

namespace sample_rooms {

namespace fs = std::filesystem;

const fs::path kSampleRoot = fs::path(KELMORA_SAMPLE_ROOT);

std::string Text(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    return child != nullptr && child->GetText() != nullptr ? child->GetText() : "";
}

int Number(const TiXmlElement* parent, const char* name, int fallback) {
    const std::string text = Text(parent, name);
    return text.empty() ? fallback : std::atoi(text.c_str());
}

bool Load(TiXmlDocument* document, const fs::path& path) {
    if (!document->LoadFile(path.string())) {
        ADD_FAILURE() << "cannot read " << path;
        return false;
    }
    return true;
}

template <typename Visit>
void ForEachChild(const TiXmlElement* parent, const char* name, Visit visit) {
    for (const TiXmlElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
         child != nullptr; child = child->NextSiblingElement(name)) {
        visit(*child);
    }
}

// What an object of a location does when the player clicks it in any of its states.
struct ObjectWays {
    std::string type;
    std::string sprite;
    std::set<int> doors;
    std::set<int> firstDoors;  // the doors of its first state
    std::set<std::pair<std::string, int>> moves;  // the objects its states' actions move on: type, game
    std::set<std::string> tasks;
    std::set<std::string> doorCursors;  // the cursors its door states name
    bool scrolls = false;   // its first state scrolls the room to its far side and back
    bool leadsOut = false;  // a door, or the road to the next location
};

// A state keeps the records it names when it is left through an action: its mode's, or the use
// of the item it needs. A find, an "AcceptObject" click or a mode that only shows something
// keeps none.
bool ActionKeepsRecords(const TiXmlElement& state) {
    static const std::set<int> kActing = {
        kModeToInventory,  kModeClick,         kModeActiveAny,    kModeActiveDrag,
        kModeDialogActive, kModePersDialog,    kModeAutoPlayGame, kModeCombineObjOnCreate,
        kModeWaitTime,     kModeCreatePalette, kModeToBrush,      kModeToPaint,
        kModeCutScene,     kModeEarthQuake,    kModeGiveMap,      kModeKorumMemory};
    return kActing.contains(GetStateModeNumber(Text(&state, "mode"))) ||
           !Text(&state, "inventory_cast_obj").empty();
}

// What one state of an object adds to its ways.
void ReadStateWays(const TiXmlElement& state, bool first, ObjectWays* ways) {
    const int mode = GetStateModeNumber(Text(&state, "mode"));
    ways->scrolls = ways->scrolls || (first && mode == kModeScrollToBackScreen);
    ways->leadsOut = ways->leadsOut || mode == kModeNextLocationStart;
    if (const int game = Number(&state, "teleport_to_game", -1); game != -1) {
        ways->doors.insert(game);
        ways->doorCursors.insert(Text(&state, "cursor"));
        ways->leadsOut = true;
        if (first) {
            ways->firstDoors.insert(game);
        }
    }
    if (ActionKeepsRecords(state)) {
        ForEachChild(state.FirstChildElement("iterated_objects"), "object", [&](const TiXmlElement& moved) {
            ways->moves.insert({Text(&moved, "type"), Number(&moved, "game_n", -1)});
        });
    }
    for (const char* key : {"task", "sub_task"}) {
        if (const std::string task = Text(&state, key); !task.empty()) {
            ways->tasks.insert(task);
        }
    }
}

std::map<std::string, ObjectWays> ReadObjects(const std::string& location) {
    std::map<std::string, ObjectWays> objects;
    TiXmlDocument list;
    if (!Load(&list, kSampleRoot / "Data/Maps" / location / "Objects.xml")) {
        return objects;
    }
    ForEachChild(list.RootElement(), "Object", [&](const TiXmlElement& entry) {
        TiXmlDocument description;
        if (entry.GetText() == nullptr || !Load(&description, kSampleRoot / entry.GetText())) {
            return;
        }
        const TiXmlElement* root = description.RootElement();
        ObjectWays& ways = objects[Text(root, "name")];
        ways.type = Text(root, "type");
        ways.sprite = Text(root, "sprite");
        const TiXmlElement* states = root->FirstChildElement("states");
        ForEachChild(states, "state", [&](const TiXmlElement& state) {
            ReadStateWays(state, &state == states->FirstChildElement("state"), &ways);
        });
    });
    return objects;
}

// An object as the scene places it, shown from the start: its name and how far across.
struct Placed {
    std::string name;
    int x = 0;
};

struct Game {
    int n = -1;
    int width = 0;  // of the scene, which scrolls when it is wider than the screen
    std::vector<Placed> placed;
    bool location = false;
    bool subGame = false;
    int follow = -1;  // the return game, else the next game
    int child = -1;   // the chield_game, whose finds the game lists
    bool finds = false;  // the game lists something to find
    std::set<int> doors;
    std::map<int, std::string> laterDoors;  // door target -> type of the door that leads there only later
    std::set<std::pair<std::string, int>> moves;  // what the finds of its objects move on
};

std::vector<Game> ReadGames(const TiXmlElement& subLocation, const std::map<std::string, ObjectWays>& objects) {
    std::vector<Game> games;
    ForEachChild(subLocation.FirstChildElement("Games"), "Game", [&](const TiXmlElement& record) {
        Game game;
        game.n = Number(&record, "n", -1);
        game.width = Number(&record, "back_width", 0);
        game.location = Number(&record, "Location", 0) != 0;
        game.subGame = Number(&record, "sub_game", 0) != 0;
        const int back = Number(&record, "return_to_game_n", -1);
        const int next = Number(&record, "next_game", 0);
        game.follow = back != -1 ? back : next > 0 ? next : -1;
        game.child = Number(&record, "chield_game", -1);
        ForEachChild(record.FirstChildElement("game_params"), "action", [&](const TiXmlElement& param) {
            const std::string text = param.GetText() != nullptr ? param.GetText() : "";
            game.finds = game.finds || (text.rfind("finds:", 0) == 0 && text.size() > 6);
        });
        TiXmlDocument scene;
        if (!Load(&scene, kSampleRoot / Text(&record, "path"))) {
            return;
        }
        ForEachChild(scene.RootElement()->FirstChildElement("fields"), "field", [&](const TiXmlElement& field) {
            ForEachChild(field.FirstChildElement("objects"), "object", [&](const TiXmlElement& placed) {
                const auto ways = objects.find(Text(&placed, "name"));
                if (ways == objects.end()) {
                    return;
                }
                if (Number(&placed, "hide", 0) == 0) {
                    const TiXmlElement* at = placed.FirstChildElement("position");
                    game.placed.push_back({ways->first, Number(at, "x", 0)});
                }
                game.doors.insert(ways->second.doors.begin(), ways->second.doors.end());
                game.moves.insert(ways->second.moves.begin(), ways->second.moves.end());
                for (const int target : ways->second.doors) {
                    if (!ways->second.firstDoors.contains(target)) {
                        game.laterDoors[target] = ways->second.type;
                    }
                }
            });
        });
        games.push_back(game);
    });
    return games;
}

constexpr int kOutside = -1;

// One place (a sub-location) played through its rooms in every order the doors allow.
class Place {
public:
    explicit Place(std::vector<Game> games) : m_games(std::move(games)) {
        for (const Game& game : m_games) {
            for (const int target : game.doors) {
                if (Find(target) != nullptr) {
                    m_rooms.insert({game.n, target});
                }
            }
        }
    }

    [[nodiscard]] bool HasRooms() const { return !m_rooms.empty(); }

    // Every fault met on the way, each once, with the order of finished lists that led to it.
    std::vector<std::string> Faults() {
        const int entry = Entry();
        if (entry == kOutside) {
            return {"no room where the place's walk begins"};
        }
        Explore(entry, {}, "");
        std::vector<std::string> faults;
        for (const auto& [what, order] : m_faults) {
            faults.push_back(order.empty() ? what + " from the start" : what + " once game" + order + " is finished");
        }
        return faults;
    }

private:
    [[nodiscard]] const Game* Find(int n) const {
        for (const Game& game : m_games) {
            if (game.n == n) {
                return &game;
            }
        }
        return nullptr;
    }

    // The place's first game, or the games its walk leads on to, up to the first room.
    [[nodiscard]] int Entry() const {
        for (const Game& game : m_games) {
            if (!game.subGame && m_rooms.contains(game.n)) {
                return game.n;
            }
        }
        return kOutside;
    }

    // A room keeps the player while its list is not finished, or for good with `Location`;
    // a door to any other is not offered.
    [[nodiscard]] bool IsOpen(int n, const std::set<int>& finished) const {
        return !finished.contains(n) || Find(n)->location;
    }

    // Where the player stands once the finished game `n` has ended: its return or next game
    // (which ends again at once when it is finished too), the game a sub-game was entered
    // from, or outside the place.
    [[nodiscard]] int Leave(int n, int cameFrom, const std::set<int>& finished, int depth = 0) const {
        const Game* game = Find(n);
        if (game->location) {
            return n;
        }
        const int next = game->follow != -1 ? game->follow : game->subGame ? cameFrom : kOutside;
        if (next == kOutside || Find(next) == nullptr || depth > static_cast<int>(m_games.size())) {
            return kOutside;
        }
        return IsOpen(next, finished) ? next : Leave(next, n, finished, depth + 1);
    }

    // A door that leads on only in a later state is open once every room holding an object
    // that moves it on has its list finished; one that nothing moves is taken as open.
    [[nodiscard]] bool DoorOpen(const Game& from, int target, const std::set<int>& finished) const {
        if (!from.doors.contains(target)) {
            return false;
        }
        const auto later = from.laterDoors.find(target);
        if (later == from.laterDoors.end()) {
            return true;
        }
        return std::ranges::all_of(m_games, [&](const Game& game) {
            return !game.moves.contains({later->second, from.n}) || finished.contains(game.n);
        });
    }

    // A way out (a game with nothing to find whose end leaves the place) open from a room whose
    // list is still to do.
    void CheckWayOut(int room, int at, const std::set<int>& reached, const std::set<int>& finished,
                     const std::string& order) {
        const Game* way = Find(room);
        if (way->finds || Leave(room, at, finished) != kOutside) {
            return;
        }
        for (const int from : reached) {
            const Game* game = Find(from);
            if (game->finds && !finished.contains(from) && DoorOpen(*game, room, finished)) {
                Fault("game " + std::to_string(room) + ", a way out, is open from game " + std::to_string(from) +
                          " before its list is done",
                      order);
            }
        }
    }

    // The rooms the player can come into from `at` by doors, through rooms that keep him; with
    // `later`, also through the doors that open later, once their rooms' lists are finished.
    [[nodiscard]] std::set<int> InReach(int at, const std::set<int>& finished, bool later = false) const {
        std::set<int> reached = {at};
        std::vector<int> open = {at};
        while (!open.empty()) {
            const int from = open.back();
            open.pop_back();
            for (const int target : Find(from)->doors) {
                const bool door = later ? Find(from)->doors.contains(target) : DoorOpen(*Find(from), target, finished);
                if (Find(target) != nullptr && door && IsOpen(target, finished) &&
                    reached.insert(target).second) {
                    open.push_back(target);
                }
            }
        }
        return reached;
    }

    // A fault is told once, with the shortest order of finished lists that leads to it.
    void Fault(const std::string& what, const std::string& order) {
        const auto known = m_faults.find(what);
        if (known == m_faults.end() || known->second.size() > order.size()) {
            m_faults[what] = order;
        }
    }

    void Check(int at, const std::set<int>& finished, int last, const std::string& order) {
        if (at == kOutside) {
            const bool roomsLeft = finished.size() < m_rooms.size();
            if (roomsLeft && Find(last)->finds) {
                Fault("game " + std::to_string(last) + " ends the place with rooms left", order);
            }
            return;
        }
        const std::set<int> reached = InReach(at, finished, true);
        for (const int room : m_rooms) {
            if (IsOpen(room, finished) && !reached.contains(room)) {
                Fault("game " + std::to_string(room) + " is out of reach of game " + std::to_string(at), order);
            }
        }
    }

    void Explore(int at, const std::set<int>& finished, const std::string& order) {
        if (!m_seen.insert({at, finished}).second) {
            return;
        }
        const std::set<int> reached = InReach(at, finished);
        for (const int room : reached) {
            CheckWayOut(room, at, reached, finished, order);
            const Game* game = Find(room);
            const bool childLeft = game->child != -1 && m_rooms.contains(game->child) && !finished.contains(game->child);
            if (finished.contains(room) || childLeft) {
                continue;
            }
            std::set<int> after = finished;
            after.insert(room);
            const std::string longer = order + (order.empty() ? " " : ", then ") + std::to_string(room);
            const int standing = Leave(room, at, after);
            Check(standing, after, room, longer);
            if (standing != kOutside) {
                Explore(standing, after, longer);
            }
        }
    }

    std::vector<Game> m_games;
    std::set<int> m_rooms;
    std::set<std::pair<int, std::set<int>>> m_seen;
    std::map<std::string, std::string> m_faults;
};

std::vector<std::string> Locations() {
    std::vector<std::string> names;
    TiXmlDocument maps;
    if (Load(&maps, kSampleRoot / "Data/Scripts/Game/Maps.xml")) {
        ForEachChild(maps.RootElement(), "Level", [&](const TiXmlElement& level) { names.push_back(Text(&level, "name")); });
    }
    return names;
}

// Each sub-location of the sample's locations, with its games: visit(location, its objects,
// the sub-location's name, its games).
template <typename Visit>
void ForEachSubLocation(Visit visit) {
    for (const std::string& location : Locations()) {
        const std::map<std::string, ObjectWays> objects = ReadObjects(location);
        TiXmlDocument main;
        if (!Load(&main, kSampleRoot / "Data/Maps" / location / "main.xml")) {
            continue;
        }
        ForEachChild(main.RootElement()->FirstChildElement("Location"), "SubLocation",
                     [&](const TiXmlElement& sub) {
                         visit(location, objects, location + " sub-location " + Text(&sub, "n"),
                               ReadGames(sub, objects));
                     });
    }
}

// The numbers of a resource script's "key = a,b,c" on a line; none when the key is missing.
std::vector<int> NumbersAfter(const std::string& line, const std::string& key) {
    std::vector<int> numbers;
    const size_t at = line.find(key);
    if (at == std::string::npos) {
        return numbers;
    }
    std::istringstream list(line.substr(at + key.size()));
    for (int number = 0; list >> number;) {
        numbers.push_back(number);
        if (list.peek() != ',') {
            break;
        }
        list.ignore();
    }
    return numbers;
}

// How far across from where it is placed each sprite of a location's objects has its middle:
// half its width less its hotspot (one "Sprite" declaration a line in Objects.res).
std::map<std::string, int> ReadSpriteMiddles(const std::string& location) {
    std::map<std::string, int> middles;
    std::ifstream script(kSampleRoot / "Data/Maps" / location / "Objects.res");
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string kind;
        std::string name;
        const std::vector<int> rect = NumbersAfter(line, "rect = ");
        const std::vector<int> hotspot = NumbersAfter(line, "hotspot = ");
        if (words >> kind >> name && kind == "Sprite" && rect.size() == 4) {
            middles[name] = rect[2] / 2 - (hotspot.size() == 2 ? hotspot[0] : 0);
        }
    }
    return middles;
}

// The logical screen's width: a room wider than it is seen through a view that far across.
constexpr int kScreenWidth = 1024;

// A room that an object of its own scrolls ("ScrollToBackScreen") shows one of two views: its
// left edge, or half its width across, from where a scroll goes back to the left edge. The
// player can use only what a view shows: from every view he can scroll to, a way out of the
// room (a door, the road on) stays on screen, or a scroll on screen leads to a view that shows
// one. (The camera follows the pointer to the screen's edge on a board alone, whose way on is
// its end.)
class ScrolledRoom {
public:
    ScrolledRoom(const Game& game, const std::map<std::string, ObjectWays>& objects,
                 const std::map<std::string, int>& middles)
        : m_game(game), m_objects(objects), m_middles(middles) {}

    [[nodiscard]] bool Scrolls() const {
        return std::ranges::any_of(m_game.placed, [&](const Placed& placed) { return Ways(placed).scrolls; });
    }

    [[nodiscard]] std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        for (const int view : ViewsFrom(0)) {
            if (std::ranges::none_of(ViewsFrom(view), [&](int seen) { return ShowsWayOut(seen); })) {
                faults.push_back("game " + std::to_string(m_game.n) + " scrolled " + std::to_string(view) +
                                 " across shows no way out, nor a scroll to one");
            }
        }
        return faults;
    }

private:
    [[nodiscard]] const ObjectWays& Ways(const Placed& placed) const { return m_objects.at(placed.name); }

    [[nodiscard]] bool Shows(int view, const Placed& placed) const {
        const auto middle = m_middles.find(Ways(placed).sprite);
        EXPECT_NE(middle, m_middles.end()) << placed.name << "'s sprite " << Ways(placed).sprite;
        const int x = placed.x + (middle != m_middles.end() ? middle->second : 0);
        return x >= view && x < view + kScreenWidth;
    }

    [[nodiscard]] bool ShowsWayOut(int view) const {
        return std::ranges::any_of(m_game.placed, [&](const Placed& placed) {
            return Ways(placed).leadsOut && Shows(view, placed);
        });
    }

    // The views a player standing at one can come to by the scrolls each view shows.
    [[nodiscard]] std::set<int> ViewsFrom(int start) const {
        std::set<int> views = {start};
        std::vector<int> open = {start};
        while (!open.empty()) {
            const int view = open.back();
            open.pop_back();
            const bool scrolls = std::ranges::any_of(m_game.placed, [&](const Placed& placed) {
                return Ways(placed).scrolls && Shows(view, placed);
            });
            const int other = view == 0 ? m_game.width / 2 : 0;
            if (scrolls && views.insert(other).second) {
                open.push_back(other);
            }
        }
        return views;
    }

    const Game& m_game;
    const std::map<std::string, ObjectWays>& m_objects;
    const std::map<std::string, int>& m_middles;
};

TEST(SampleRoomsTest, EveryOpenRoomStaysInReachWhicheverListIsFinishedFirst) {
    int places = 0;
    ForEachSubLocation([&](const std::string&, const std::map<std::string, ObjectWays>&,
                           const std::string& name, std::vector<Game> games) {
        Place place(std::move(games));
        if (!place.HasRooms()) {
            return;
        }
        ++places;
        SCOPED_TRACE(name);
        EXPECT_EQ(place.Faults(), std::vector<std::string>{});
    });
    EXPECT_GE(places, 2) << "the harbour's quay and the mill's house have rooms";
}

TEST(SampleRoomsTest, FromEveryViewOfAScrolledRoomAWayOutStaysWithinReachOnScreen) {
    int scrolled = 0;
    ForEachSubLocation([&](const std::string& location, const std::map<std::string, ObjectWays>& objects,
                           const std::string& name, const std::vector<Game>& games) {
        const std::map<std::string, int> middles = ReadSpriteMiddles(location);
        for (const Game& game : games) {
            const ScrolledRoom room(game, objects, middles);
            if (room.Scrolls()) {
                ++scrolled;
                SCOPED_TRACE(name);
                EXPECT_EQ(room.Faults(), std::vector<std::string>{});
            }
        }
    });
    EXPECT_GE(scrolled, 1) << "the harbour office scrolls";
}

// The walk above knows no Task step: an object that takes one would need its room in reach
// until the step is done, which the walk does not hold.
TEST(SampleRoomsTest, NoObjectOfTheSampleTakesATaskStepTheWalkWouldNotFollow) {
    for (const std::string& location : Locations()) {
        for (const auto& [name, ways] : ReadObjects(location)) {
            EXPECT_EQ(ways.tasks, std::set<std::string>{}) << location << "'s " << name << " takes a Task step";
        }
    }
}

// A door tells itself from the scenery by the transition cursor, as a sub-game's object does.
TEST(SampleRoomsTest, EveryDoorShowsTheTransitionCursor) {
    for (const std::string& location : Locations()) {
        for (const auto& [name, ways] : ReadObjects(location)) {
            if (!ways.doors.empty()) {
                EXPECT_EQ(ways.doorCursors, std::set<std::string>{"spt_cursor_transition"}) << location << "'s " << name;
            }
        }
    }
}

}  // namespace sample_rooms
