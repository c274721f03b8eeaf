#include "board_looks.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "loft_scripts.h"
#include "quay_scripts.h"

namespace {

using Kind = BoardProbe::Kind;

BoardProbe Varied(Point at, Point size, const std::string& what) {
    return {Kind::Varied, at, size, 0, what};
}

BoardProbe Holds(Point at, Point size, uint32_t rgb, const std::string& what) {
    return {Kind::Holds, at, size, rgb, what};
}

BoardProbe Dark(Point at, Point size, const std::string& what) {
    return {Kind::Dark, at, size, 0, what};
}

BoardProbe Light(Point at, Point size, int pixels, const std::string& what) {
    return {Kind::Light, at, size, 0, what, pixels};
}

// The search list over the inventory strip, one row of columns 150 wide.
constexpr Point kSearchList{212, 708};
constexpr Point kSearchListSize{600, 56};
constexpr int kListColumn = 150;

// The names a find game lists, or the description a game without a list shows in the list's
// place: light letters on its dark panel before the solve script's line.
BoardLook ListWords(int beforeLine, const std::string& what) {
    return {beforeLine, {Light(kSearchList, kSearchListSize, 60, what)}};
}

// The HUD's count of what is left to find, over the right end of the strip.
BoardProbe RemainingCount(const std::string& what) {
    return Light({968, 676}, {48, 28}, 20, what);
}

// The pier's silhouette game lists its three finds as light shapes, one in the middle of each
// column.
BoardLook Silhouettes() {
    BoardLook look{1, {}};
    for (const int column : {0, 1, 2}) {
        look.probes.push_back(Light({kSearchList.x + kListColumn * column + 40, kSearchList.y}, {70, 56}, 200,
                                    "silhouette " + std::to_string(column + 1) + " in its column"));
    }
    return look;
}

Point Plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

int LineCount(const std::string& script) {
    return static_cast<int>(std::count(script.begin(), script.end(), '\n'));
}

// A template puzzle's back panel (a two-pixel border) at the field plus its back_position.
BoardLook BackPanel(const BoathouseRunTest& run, const std::string& description) {
    const Point back = ReadPoint(Between(run.Read(description), "<back_position>", "</back_position>"));
    const Point corner = Plus(run.Field(description), back);
    return {2, {Holds(Plus(corner, {0, 116}), {2, 4}, 0x4A4A5A, "the back panel's border")}};
}

// A drag game's drop place: a line of its outline on the back, at a field point.
BoardLook DropPlace(const BoathouseRunTest& run, const std::string& description, Point onOutline) {
    const Point at = Plus(run.Field(description), onOutline);
    return {2, {Holds({at.x - 1, at.y}, {3, 8}, 0x8A6A40, "a drop place's outline")}};
}

using LookMaker = BoardLook (*)(const BoathouseRunTest& run);

const std::map<int, LookMaker>& Looks() {
    static const std::map<int, LookMaker> looks = {
        {0, [](const BoathouseRunTest&) { return ListWords(1, "the names of the quay's finds"); }},
        {2, [](const BoathouseRunTest&) { return Silhouettes(); }},
        {3,
         [](const BoathouseRunTest&) {
             BoardLook look = ListWords(4, "the coincidence game's description");
             look.probes.push_back(RemainingCount("the count of objects left"));
             return look;
         }},
        {4,
         [](const BoathouseRunTest&) {
             BoardLook look = ListWords(1, "the differences game's description");
             look.probes.push_back(Holds({510, 300}, {3, 8}, 0xE8D8B0, "the divider between the pictures"));
             look.probes.push_back(RemainingCount("the count of differences left"));
             return look;
         }},
        {7, [](const BoathouseRunTest&) { return ListWords(1, "the pairs game's description"); }},
        {8, [](const BoathouseRunTest&) { return ListWords(1, "the names under the magnifier"); }},
        {9, [](const BoathouseRunTest&) { return ListWords(1, "the names beside the glass"); }},
        {25, [](const BoathouseRunTest&) { return ListWords(4, "the shelf's pearl"); }},
        {48, [](const BoathouseRunTest&) { return ListWords(1, "the serial game's first batch"); }},
        {11,
         [](const BoathouseRunTest& run) {
             const Point field = run.Field("Subs/sub13/words.xml");
             const int before = LineCount(ClickOnTheQuay(run, {"rope", "bottle"})) + 3;
             return BoardLook{before,
                              {Varied(Plus(field, {8, 8}), {24, 24}, "the grid's first letter"),
                               Light(kSearchList, kSearchListSize, 60, "the words to find over the strip")}};
         }},
        {12,
         [](const BoathouseRunTest&) {
             // The first row's two letters, centred in the 240 pixels from (400, 280).
             return BoardLook{2, {Varied({480, 284}, {80, 32}, "the first word's letters")}};
         }},
        {13,
         [](const BoathouseRunTest&) {
             return BoardLook{2,
                              {Varied({440, 260}, {120, 120}, "the faint picture in the frame"),
                               Varied({640, 420}, {48, 48}, "the preview"),
                               Varied({900, 566}, {100, 20}, "the aid button's label")}};
         }},
        {14,
         [](const BoathouseRunTest&) {
             // The gauge right of the board, before the pearls are taken: its well names them.
             return BoardLook{4,
                              {Light({652, 360}, {40, 48}, 15, "the pearl gauge's words"),
                               Dark({660, 470}, {8, 8}, "the empty gauge's bottom")}};
         }},
        {16,
         [](const BoathouseRunTest& run) {
             return BoardLook{2, {Holds(Plus(run.Field("Subs/sub112/memory.xml"), {6, 6}), {8, 8}, 0x3A5A8A,
                                        "a card's back")}};
         }},
        {29,
         [](const BoathouseRunTest& run) {
             return BoardLook{2, {Varied(run.Cell("Subs/sub97/notepad.xml", 0, {40, 20}), {240, 60}, "the page's words")}};
         }},
        {58,
         [](const BoathouseRunTest& run) {
             return BoardLook{2, {Varied(run.Cell("Subs/sub114/terminal.xml", 0, {16, 4}), {32, 24}, "a key's digit")}};
         }},
        {32,
         [](const BoathouseRunTest& run) {
             return BoardLook{2, {Holds(Plus(run.Field("Subs/sub82/stones.xml"), {118, 158}), {6, 2}, 0x8898B0,
                                        "a line a stone may slide along")}};
         }},
        {35,
         [](const BoathouseRunTest&) {
             return BoardLook{2, {Holds({650, 250}, {8, 8}, 0x3050C0, "the blue slot on the board"),
                                  Holds({312, 300}, {2, 4}, 0x4A3018, "the board's border")}};
         }},
        {36,
         [](const BoathouseRunTest&) {
             return BoardLook{2,
                              {Dark({509, 300}, {6, 8}, "the hour hand's tip at twelve"),
                               Dark({510, 330}, {4, 8}, "the hour hand's middle"),
                               Dark({510, 490}, {4, 8}, "the minute hand at six"),
                               Holds({440, 330}, {8, 8}, 0xF0E8D0, "the clock's face")}};
         }},
        {38,
         [](const BoathouseRunTest& run) {
             const Point tile = run.Cell("Subs/sub70/relief.xml", 0, {0, 0});
             return BoardLook{3,
                              {Holds(Plus(tile, {-1, -39}), {2, 2}, 0xC0A880, "the turned tile's top corner"),
                               Holds(Plus(tile, {37, -1}), {2, 2}, 0xC0A880, "its right corner"),
                               Holds(Plus(tile, {-1, 37}), {2, 2}, 0xC0A880, "its bottom corner")}};
         }},
        {42,
         [](const BoathouseRunTest& run) {
             // Before the bar is let go, turned by a quarter: it stands upright, 120 long.
             const Point middle = run.Cell("Subs/sub72/dials.xml", 0, {0, 0});
             return BoardLook{-1,
                              {Holds(Plus(middle, {-3, -56}), {6, 6}, 0xC0C0E0, "the upright bar's top end"),
                               Holds(Plus(middle, {-3, 50}), {6, 6}, 0xC0C0E0, "its bottom end")}};
         }},
        {39,
         [](const BoathouseRunTest& run) {
             const Point disc = run.Cell("Subs/sub73/discs.xml", 0, {0, 0});
             return BoardLook{3, {Holds(Plus(disc, {-1, -44}), {2, 2}, 0xC0A060, "the turned disc's top corner"),
                                  Holds(Plus(disc, {42, -1}), {2, 2}, 0xC0A060, "its right corner")}};
         }},
        {59,
         [](const BoathouseRunTest& run) {
             // The first vessel pours into the second: its clip, a stream, runs 80 pixels over
             // the second one while the pour lasts.
             const Point across = run.Cell("Subs/sub89/beer.xml", 1, {2, -70});
             BoardLook look{6,
                            {Varied(across, {44, 4}, "the pouring stream"),
                             Varied(run.Cell("Subs/sub89/beer.xml", 2, {12, 36}), {24, 24},
                                    "what the four-unit vessel holds of four")}};
             look.framesBefore = 80;
             return look;
         }},
        {33, [](const BoathouseRunTest& run) { return BackPanel(run, "Subs/sub80/locker.xml"); }},
        {37, [](const BoathouseRunTest& run) { return BackPanel(run, "Subs/sub77/table.xml"); }},
        {40, [](const BoathouseRunTest& run) { return BackPanel(run, "Subs/sub78/barn.xml"); }},
        {41, [](const BoathouseRunTest& run) { return BackPanel(run, "Subs/sub76/gears.xml"); }},
        {45,
         [](const BoathouseRunTest& run) {
             // The code is given in numbers: each key carries its own.
             BoardLook look = BackPanel(run, "Subs/sub79/keys.xml");
             look.probes.push_back(
                 Varied(run.Cell("Subs/sub79/keys.xml", 0, {12, 12}), {24, 24}, "a key's digit"));
             return look;
         }},
        {46,
         [](const BoathouseRunTest& run) {
             // The palette fetched from the loft first; the flower's window opens after the
             // climb down, its back up before the brush is taken.
             BoardLook look = BackPanel(run, "Subs/sub81/flower.xml");
             look.beforeLine = LineCount(ClimbForThePalette(run)) + 6;
             return look;
         }},
        {47,
         [](const BoathouseRunTest& run) {
             // A tile is a square: its arrow shows which way it is turned.
             BoardLook look = BackPanel(run, "Subs/sub74/sphere.xml");
             look.probes.push_back(
                 Varied(run.Cell("Subs/sub74/sphere.xml", 0, {-12, -12}), {24, 24}, "a tile's arrow"));
             return look;
         }},
        {19, [](const BoathouseRunTest& run) { return DropPlace(run, "Subs/sub44/drag.xml", {80, 90}); }},
        {28, [](const BoathouseRunTest& run) { return DropPlace(run, "Subs/sub45/sliders.xml", {100, 190}); }},
        {27, [](const BoathouseRunTest& run) { return DropPlace(run, "Subs/sub46/lock.xml", {120, 80}); }},
        {57, [](const BoathouseRunTest& run) { return DropPlace(run, "Subs/sub115/buoys.xml", {80, 90}); }},
        {62, [](const BoathouseRunTest& run) { return DropPlace(run, "Subs/sub116/crates.xml", {72, 90}); }},
    };
    return looks;
}

bool Dim(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80;
}

// Two pixels of the rectangle that differ by more than 60 in some channel.
bool VariedIn(const Snapshot& snapshot, const BoardProbe& probe) {
    const uint32_t first = snapshot.Rgb(probe.at.x, probe.at.y);
    for (int y = probe.at.y; y < probe.at.y + probe.size.y; ++y) {
        for (int x = probe.at.x; x < probe.at.x + probe.size.x; ++x) {
            const uint32_t rgb = snapshot.Rgb(x, y);
            for (const int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((first >> shift) & 0xFF)) > 60) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The silhouettes' light grey counts as well as the names' white.
int LightIn(const Snapshot& snapshot, const BoardProbe& probe) {
    return snapshot.LightPixels(probe.at, probe.size, 0xA0);
}

bool AnyIn(const Snapshot& snapshot, const BoardProbe& probe) {
    for (int y = probe.at.y; y < probe.at.y + probe.size.y; ++y) {
        for (int x = probe.at.x; x < probe.at.x + probe.size.x; ++x) {
            if (probe.kind == Kind::Dark ? Dim(snapshot.Rgb(x, y)) : snapshot.Near(x, y, probe.rgb)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

BoardLook BoardLookOf(int type, const BoathouseRunTest& run) {
    const auto maker = Looks().find(type);
    return maker == Looks().end() ? BoardLook{} : maker->second(run);
}

std::string LookFailures(const Snapshot& snapshot, const std::vector<BoardProbe>& probes) {
    std::ostringstream failures;
    for (const BoardProbe& probe : probes) {
        const bool seen = probe.kind == Kind::Varied  ? VariedIn(snapshot, probe)
                          : probe.kind == Kind::Light ? LightIn(snapshot, probe) >= probe.lightPixels
                                                      : AnyIn(snapshot, probe);
        if (!seen) {
            failures << probe.what << " is not seen at " << probe.at.x << "," << probe.at.y << " ("
                     << std::hex << snapshot.Rgb(probe.at.x, probe.at.y) << std::dec;
            if (probe.kind == Kind::Light) {
                failures << ", " << LightIn(snapshot, probe) << " light pixels";
            }
            failures << ")\n";
        }
    }
    return failures.str();
}
