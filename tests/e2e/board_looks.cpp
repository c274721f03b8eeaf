#include "board_looks.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "loft_scripts.h"
#include "quay_scripts.h"

namespace {

using Kind = BoardProbe::Kind;

BoardProbe Varied(Point at, Point size, const std::string& what) {
    return {.kind = Kind::Varied, .at = at, .size = size, .what = what};
}

BoardProbe Holds(Point at, Point size, uint32_t rgb, const std::string& what) {
    return {.kind = Kind::Holds, .at = at, .size = size, .rgb = rgb, .what = what};
}

BoardProbe Dark(Point at, Point size, const std::string& what) {
    return {.kind = Kind::Dark, .at = at, .size = size, .what = what};
}

BoardProbe Light(Point at, Point size, int pixels, const std::string& what) {
    return {.kind = Kind::Light, .at = at, .size = size, .what = what, .lightPixels = pixels};
}

BoardProbe Family(Point at, Point size, bool (*family)(uint32_t), const std::string& what) {
    return {.kind = Kind::Family, .at = at, .size = size, .what = what, .family = family};
}

BoardProbe Unlit(Point at, Point size, const std::string& what) {
    return {.kind = Kind::Unlit, .at = at, .size = size, .what = what};
}

BoardProbe Tint(Point at, Point size, Point beside, const std::string& what) {
    return {.kind = Kind::Tint, .at = at, .size = size, .what = what, .beside = beside};
}

BoardProbe Many(Point at, Point size, uint32_t rgb, int pixels, const std::string& what) {
    return {.kind = Kind::Many, .at = at, .size = size, .rgb = rgb, .what = what, .lightPixels = pixels};
}

BoardProbe None(Point at, Point size, uint32_t rgb, const std::string& what) {
    return {.kind = Kind::None, .at = at, .size = size, .rgb = rgb, .what = what};
}

BoardProbe Whole(Point at, Point size, uint32_t rgb, const std::string& what) {
    return {.kind = Kind::Whole, .at = at, .size = size, .rgb = rgb, .what = what};
}

BoardProbe Dimmed(Point at, Point size, uint32_t rgb, const std::string& what) {
    return {.kind = Kind::Dimmed, .at = at, .size = size, .rgb = rgb, .what = what};
}

BoardProbe Like(Point at, Point size, Point beside, const std::string& what) {
    return {.kind = Kind::Like, .at = at, .size = size, .what = what, .beside = beside};
}

BoardProbe Unlike(Point at, Point size, Point beside, const std::string& what) {
    return {.kind = Kind::Unlike, .at = at, .size = size, .what = what, .beside = beside};
}

// The same look a number of frames after the solve script's line (a negative line counts back
// from its end).
BoardLook After(int line, int frames, std::vector<BoardProbe> probes) {
    return {line, std::move(probes), -frames};
}

// A cream or white picture.
bool Pale(uint32_t rgb) {
    return Channel(rgb, 16) > 0xC0 && Channel(rgb, 8) > 0xB0 && Channel(rgb, 0) > 0x80;
}

bool Reddish(uint32_t rgb) {
    return Channel(rgb, 16) > Channel(rgb, 8) + 0x60 && Channel(rgb, 16) > Channel(rgb, 0) + 0x60;
}

// The skip button's charging bar, filled and still to fill.
bool SkipBlue(uint32_t rgb) {
    return Channel(rgb, 0) > Channel(rgb, 16) + 40;
}

bool Unfilled(uint32_t rgb) {
    return Channel(rgb, 16) < 0x40 && Channel(rgb, 8) < 0x40;
}

// The blue of the harbour's picture where a light falls on it.
bool LitBlue(uint32_t rgb) {
    return Channel(rgb, 0) > 0x60 && Channel(rgb, 0) > Channel(rgb, 16) + 0x30;
}

// A piece a player must see on the board: its colour around its middle.
struct Piece {
    Point middle;
    uint32_t rgb;
    const char* what;
};

// The board once its window is up, before the solve script's line, by its pieces.
BoardLook Pieces(int beforeLine, std::initializer_list<Piece> pieces) {
    BoardLook look{beforeLine, {}};
    for (const Piece& piece : pieces) {
        look.probes.push_back(Holds({piece.middle.x - 4, piece.middle.y - 4}, {8, 8}, piece.rgb, piece.what));
    }
    return look;
}

// The match-3 gauge full of pearls and the cream of the board's turn buttons.
constexpr uint32_t kGaugeWhite = 0xF0ECE0;
constexpr uint32_t kTurnButtonRgb = 0xC8B48A;

// The pier's shell and the magnifier's rim (Data/Sprites/Finding/lupa.png).
constexpr uint32_t kShell = 0xF0D0C0;
constexpr uint32_t kLensRim = 0x6B4423;

// The colours of the sample's game pieces, named as a player tells them apart.
constexpr uint32_t kRed = 0xC04040;
constexpr uint32_t kGreen = 0x40C040;
constexpr uint32_t kBlue = 0x4040C0;
constexpr uint32_t kYellow = 0xE0E040;
constexpr uint32_t kWhite = 0xE0E0E0;
constexpr uint32_t kBrown = 0x806040;
constexpr uint32_t kGold = 0xF0D060;
constexpr uint32_t kPurple = 0x806090;
constexpr uint32_t kTeal = 0x6090A0;
// A dark grey lamp or mark not lit.
constexpr uint32_t kUnlit = 0x404040;
// The cream of a board's buttons, lighter at their top.
constexpr uint32_t kButton = 0xE6CD99;
// The pale lilac of the turning buttons and the white of a pearl or a ball.
constexpr uint32_t kLilacButton = 0xCDB4E7;
constexpr uint32_t kPearl = 0xF8F4FF;
// The dark purple ink of the circle puzzle's turning arrows.
constexpr uint32_t kTurnInk = 0x3A1A5A;

// The search list right of the inventory strip, two rows of names in columns 160 wide; the
// silhouettes stand in one row, their middles 80 pixels apart from 40 pixels into the list.
constexpr Point kSearchList{496, 708};
constexpr Point kSearchListSize{320, 56};
constexpr int kSilhouetteColumn = 80;

// The names a find game lists, or the description a game without a list shows in the list's
// place: light letters on its dark panel before the solve script's line.
BoardLook ListWords(int beforeLine, const std::string& what) {
    return {beforeLine, {Light(kSearchList, kSearchListSize, 60, what)}};
}

// The two rows of the search list's first column: a batch of one name fills the first alone.
constexpr Point kListRow{kSearchList.x, kSearchList.y};
constexpr Point kListRowSize{kSilhouetteColumn * 2, 28};
constexpr Point kSecondListRow{kSearchList.x, kSearchList.y + 28};

// The HUD's count of what is left to find, over the right end of the strip.
BoardProbe RemainingCount(const std::string& what) {
    return Light({968, 676}, {48, 28}, 20, what);
}

// The pier's silhouette game lists its three finds as light shapes, one in the middle of each
// column.
BoardLook Silhouettes() {
    BoardLook look{1, {}};
    for (const int column : {0, 1, 2}) {
        look.probes.push_back(Light({kSearchList.x + kSilhouetteColumn * column + 5, kSearchList.y}, {70, 56},
                                    200, "silhouette " + std::to_string(column + 1) + " in its column"));
    }
    return look;
}

Point Plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

int LineCount(const std::string& script) {
    return static_cast<int>(std::count(script.begin(), script.end(), '\n'));
}

// The grey of the two-pixel frame around a template puzzle's back panel.
constexpr uint32_t kBackPanelFrame = 0x4A4A5A;

// A template puzzle: its back panel's frame at the field plus its back_position, and its pieces.
BoardLook BackPanel(const BoathouseRunTest& run, const std::string& description,
                    std::initializer_list<Piece> pieces) {
    const Point back = ReadPoint(Between(run.Read(description), "<back_position>", "</back_position>"));
    const Point corner = Plus(run.Field(description), back);
    BoardLook look = Pieces(2, pieces);
    look.probes.push_back(Holds(Plus(corner, {0, 116}), {2, 4}, kBackPanelFrame, "the back panel's frame"));
    return look;
}

// A drag game's drop place: a line of its outline on the back, at a field point.
BoardLook DropPlace(const BoathouseRunTest& run, const std::string& description, Point onOutline) {
    const Point at = Plus(run.Field(description), onOutline);
    return {2, {Holds({at.x - 1, at.y}, {3, 8}, 0x8A6A40, "a drop place's outline")}};
}

using LookMaker = BoardLook (*)(const BoathouseRunTest& run);

const std::map<int, LookMaker>& Looks() {
    static const std::map<int, LookMaker> looks = {
        {0,
         [](const BoathouseRunTest& run) {
             // The last find brings up the level's pop-up while the scene goes on under it (a
             // found object still vanishes there): ten frames before its OK is pressed, the
             // panel between its words and its button is opaque.
             BoardLook look = ListWords(1, "the names of the quay's finds");
             const int closePopUp = 2 * static_cast<int>(QuayFinds(run).size());
             look.later.push_back(BoardLook{closePopUp,
                                            {Whole({330, 398}, {360, 16}, 0x1B2233, "the pop-up's opaque panel")},
                                            10});
             return look;
         }},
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
        {7,
         [](const BoathouseRunTest&) {
             // Before the first shell is clicked: both shells of the pair lie on the pier, and
             // the game's description stands in the list's place, its first line reaching on
             // right of the list's second column.
             BoardLook look = ListWords(1, "the pairs game's description");
             look.probes.push_back(Light({780, 712}, {60, 20}, 20, "the description's first line at its far end"));
             look.probes.push_back(Holds({240, 340}, {8, 8}, kShell, "the first shell of the pair, under the pointer"));
             look.probes.push_back(Holds({776, 496}, {8, 8}, kShell, "the second shell of the pair"));
             return look;
         }},
        {8,
         [](const BoathouseRunTest&) {
             // The pointer rests on the rope (56 by 40 about its middle at 260, 380): the lens
             // shows it twice as large within the magnifier's brown rim.
             BoardLook look = ListWords(1, "the names under the magnifier");
             look.probes.push_back(Holds({206, 376}, {8, 8}, kLensRim, "the magnifier's rim left of the pointer"));
             look.probes.push_back(Holds({301, 376}, {8, 8}, kLensRim, "its rim right of the pointer"));
             look.probes.push_back(Holds({256, 341}, {8, 6}, 0xDDC49C, "the rope enlarged past its own top"));
             return look;
         }},
        {9,
         [](const BoathouseRunTest&) {
             // The pointer rests on the rope at 300, 300: the glass's disc tints the sea round it.
             BoardLook look = ListWords(1, "the names beside the glass");
             look.probes.push_back(Tint({296, 236}, {8, 28}, {456, 236}, "the glass's tint above the rope"));
             return look;
         }},
        {25,
         [](const BoathouseRunTest&) {
             BoardLook look = ListWords(4, "the shelf's pearl");
             look.probes.push_back(Holds({388, 288}, {8, 8}, kPearl, "the pearl on the shelf"));
             look.probes.push_back(Holds({600, 460}, {8, 8}, 0xE05030, "the float left on the shelf"));
             return look;
         }},
        {48,
         [](const BoathouseRunTest&) {
             // A batch lists one of the two objects, drawn at random; both lie on the pier.
             BoardLook look{1,
                            {Light(kListRow, kListRowSize, 60, "the first batch's one name"),
                             Unlit(kSecondListRow, kListRowSize, "no second name in the batch"),
                             // Left of the pointer, which rests on the rope with its sparkle.
                             Holds({226, 446}, {6, 8}, 0xD3B380, "the rope"),
                             Holds({646, 346}, {8, 8}, 0xCD9959, "the bottle")}};
             // Whichever came first, a batch lists one name 100 frames after the first click:
             // the rope's batch is found and the bottle's is dealt after its pause, or the
             // bottle's still waits. The bottle, clicked second, always ends a batch: a pause
             // (or the won game) lists nothing.
             look.later.push_back(After(1, 100, {Light(kListRow, kListRowSize, 60, "a batch's one name"),
                                                 Unlit(kSecondListRow, kListRowSize, "no second name in it")}));
             look.later.push_back(
                 After(3, 40, {Unlit(kListRow, kListRowSize, "no name while the pause after the bottle lasts")}));
             return look;
         }},
        {11,
         [](const BoathouseRunTest& run) {
             const Point field = run.Field("Subs/sub13/words.xml");
             const int before = LineCount(ClickOnTheQuay(run, {"rope", "bottle"})) + 3;
             return BoardLook{
                 before,
                 {Varied(Plus(field, {8, 8}), {24, 24}, "the grid's first letter"),
                  Light(kSearchList, kSearchListSize, 60, "the words to find beside the strip")}};
         }},
        {12,
         [](const BoathouseRunTest&) {
             // Four letter tiles, two rows of two, each letter on a tile of its own colour.
             return BoardLook{2,
                              {Varied({480, 284}, {80, 32}, "the first word's letters"),
                               Holds({484, 284}, {4, 4}, 0xF0A050, "the orange tile at the top left"),
                               Holds({552, 284}, {4, 4}, 0x50A0F0, "the blue tile at the top right"),
                               Holds({484, 352}, {4, 4}, 0xD060D0, "the pink tile at the bottom left"),
                               Holds({552, 352}, {4, 4}, 0x60D080, "the green tile at the bottom right")}};
         }},
        {13,
         [](const BoathouseRunTest&) {
             // The picture is a gold-to-blue square with black rings: the pieces are dealt
             // below the frame (turned by as many quarters as the deal draws), and the
             // preview beside it shows the picture small.
             return BoardLook{2,
                              {Varied({440, 260}, {120, 120}, "the faint picture in the frame"),
                               Holds({440, 296}, {4, 8}, 0x000000, "the outer ring's line in the frame"),
                               Many({366, 416}, {108, 108}, 0xDFB663, 200, "a dealt piece's gold, however it lies"),
                               Many({366, 416}, {108, 108}, 0x3F597D, 200, "its blue, however it lies"),
                               Holds({656, 422}, {8, 4}, 0xDEB563, "the preview's gold top"),
                               Varied({900, 566}, {100, 20}, "the aid button's label")}};
         }},
        {14,
         [](const BoathouseRunTest&) {
             // The gauge right of the board, before the pearls are taken: its well names them.
             // Once they are taken it is full to its bottom in their white, beside the turn
             // button; as the won board's window fades, the gauge and the button fade with it
             // instead of standing opaque over the scene.
             BoardLook look{4,
                            {Light({708, 360}, {40, 48}, 15, "the pearl gauge's words"),
                             Dark({716, 470}, {8, 8}, "the empty gauge's bottom")}};
             constexpr Point kGaugeFoot{716, 490};
             constexpr Point kGaugeTop{716, 280};
             constexpr Point kTurnButton{352, 372};
             look.later.push_back(After(-1, 10,
                                        {Holds(kGaugeFoot, {1, 1}, kGaugeWhite, "the full gauge's foot"),
                                         Holds(kGaugeTop, {1, 1}, kGaugeWhite, "the full gauge's top"),
                                         Holds(kTurnButton, {1, 1}, kTurnButtonRgb, "the turn button")}));
             look.later.push_back(After(-1, 40,
                                        {Dimmed(kGaugeFoot, {1, 1}, kGaugeWhite, "the gauge fading with the window"),
                                         Dimmed(kTurnButton, {1, 1}, kTurnButtonRgb, "the turn button fading with it")}));
             return look;
         }},
        {16,
         [](const BoathouseRunTest& run) {
             return BoardLook{2, {Holds(Plus(run.Field("Subs/sub112/memory.xml"), {6, 6}), {8, 8}, 0x3A5A8A,
                                        "a card's back")}};
         }},
        {29,
         [](const BoathouseRunTest& run) {
             // The first page open: the way back greyed, the way on a cream button.
             const std::string notepad = "Subs/sub97/notepad.xml";
             return BoardLook{2,
                              {Varied(run.Cell(notepad, 0, {40, 20}), {240, 60}, "the page's words"),
                               Holds(run.Cell(notepad, 0, {4, 4}), {8, 8}, 0xF0E8C8, "the page's cream"),
                               Holds(run.Cell(notepad, 3, {4, 4}), {8, 8}, 0xC0C0C0, "the greyed way back"),
                               Holds(run.Cell(notepad, 4, {4, 4}), {8, 8}, 0xF0E8C8, "the way on")}};
         }},
        {58,
         [](const BoathouseRunTest& run) {
             // The keys in their pale green, the clear key red, OK green, over four dark places
             // for the code's digits.
             const std::string terminal = "Subs/sub114/terminal.xml";
             return BoardLook{2,
                              {Varied(run.Cell(terminal, 0, {16, 4}), {32, 24}, "a key's digit"),
                               Holds(run.Cell(terminal, 0, {8, 8}), {4, 4}, 0xC8D8C0, "the first key"),
                               Holds(run.Cell(terminal, 3, {8, 8}), {4, 4}, 0xC8D8C0, "the last key"),
                               Holds({428, 498}, {4, 4}, 0xE0A090, "the red clear key"),
                               Holds({516, 498}, {4, 4}, 0x90D090, "the green OK"),
                               Holds({394, 338}, {4, 4}, 0x203020, "the first digit's dark place")}};
         }},
        {32,
         [](const BoathouseRunTest& run) {
             return BoardLook{2, {Holds(Plus(run.Field("Subs/sub82/stones.xml"), {118, 158}), {6, 2}, 0x8898B0,
                                        "a line a stone may slide along")}};
         }},
        {35,
         [](const BoathouseRunTest&) {
             BoardLook look{2,
                            {Holds({650, 250}, {8, 8}, 0x3050C0, "the blue slot on the board"),
                             Holds({312, 300}, {2, 4}, 0x4A3018, "the board's border")}};
             // The red flower dropped in the blue strip (the board's right quarter, 612 to 712
             // across the screen) turns blue where the player sees it land: the blue flower
             // shows whole in the strip, none of it on the brown field beside.
             constexpr uint32_t kBlueFlower = 0x4060E0;
             look.later.push_back(
                 After(-1, 8,
                       {Many({612, 184}, {100, 400}, kBlueFlower, 1100, "the blue flower in the strip"),
                        None({312, 184}, {300, 400}, kBlueFlower, "a blue flower on the field")}));
             return look;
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
             BoardLook look{3,
                            {Holds(Plus(tile, {-1, -39}), {2, 2}, 0xC0A880, "the turned tile's top corner"),
                             Holds(Plus(tile, {37, -1}), {2, 2}, 0xC0A880, "its right corner"),
                             Holds(Plus(tile, {-1, 37}), {2, 2}, 0xC0A880, "its bottom corner")}};
             // Solved, before the finished window fades: both tiles' arrows point up, ink above
             // their middles and none beside them.
             constexpr uint32_t kInk = 0x5A4A30;
             std::vector<BoardProbe> upright;
             for (const int nth : {0, 1}) {
                 const Point middle = run.Cell("Subs/sub70/relief.xml", nth, {0, 0});
                 upright.push_back(Many(Plus(middle, {-2, -14}), {4, 8}, kInk, 17, "an arrow's shaft above its middle"));
                 upright.push_back(None(Plus(middle, {-18, -2}), {8, 4}, kInk, "nothing of it left of the middle"));
                 upright.push_back(None(Plus(middle, {10, -2}), {8, 4}, kInk, "nothing of it right of the middle"));
             }
             look.later.push_back(After(-1, 8, upright));
             return look;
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
             // Two pours measure the target: the full five-unit vessel into the three-unit one,
             // then what is left into the four-unit one, whose two units are the target. The
             // first pour plays the pouring clip, an amber stream falling into the second vessel
             // while the pour lasts.
             const Point stream = run.Cell("Subs/sub89/beer.xml", 1, {18, -70});
             BoardLook look{6,
                            {Holds(stream, {12, 8}, 0xE1B01F, "the pouring clip's amber stream"),
                             Varied(run.Cell("Subs/sub89/beer.xml", 2, {12, 36}), {24, 24},
                                    "what the four-unit vessel holds of four")}};
             look.framesBefore = 80;
             return look;
         }},
        {33,
         [](const BoathouseRunTest& run) {
             return BackPanel(run, "Subs/sub80/locker.xml",
                              {{{372, 244}, 0x7090B0, "a blue drawer of the top rows"},
                               {{372, 372}, 0xB09070, "a tan drawer of the bottom rows"},
                               {{536, 540}, kRed, "the red handle under them"}});
         }},
        {37,
         [](const BoathouseRunTest& run) {
             return BackPanel(run, "Subs/sub77/table.xml",
                              {{{353, 324}, 0xE0D0A0, "the cream slider at the left of its groove"},
                               {{560, 320}, 0xA07850, "the groove"},
                               {{348, 420}, kRed, "the red mark"}});
         }},
        {40,
         [](const BoathouseRunTest& run) {
             return BackPanel(run, "Subs/sub78/barn.xml",
                              {{{372, 282}, 0x8A5A30, "the first plank of the gate"},
                               {{612, 282}, 0x8A5A30, "the last plank"}});
         }},
        {41,
         [](const BoathouseRunTest& run) {
             return BackPanel(run, "Subs/sub76/gears.xml",
                              {{{392, 364}, 0xA0A0A0, "a grey gear on its axle"},
                               {{536, 334}, 0xF0E0A0, "the free axle"},
                               {{612, 500}, 0xA0A0A0, "the loose gear"}});
         }},
        {45,
         [](const BoathouseRunTest& run) {
             // The code is given in numbers: each key carries its own.
             BoardLook look = BackPanel(run, "Subs/sub79/keys.xml",
                                        {{{360, 272}, 0xD0D040, "the yellow key"},
                                         {{442, 272}, 0x40D0D0, "the cyan key"},
                                         {{522, 272}, 0xD040D0, "the magenta key"},
                                         {{602, 272}, 0x40D040, "the green key"}});
             look.probes.push_back(
                 Varied(run.Cell("Subs/sub79/keys.xml", 0, {12, 12}), {24, 24}, "a key's digit"));
             return look;
         }},
        {46,
         [](const BoathouseRunTest& run) {
             // The palette fetched from the loft first; the flower's window opens after the
             // climb down, its back up before the brush is taken.
             const std::string flower = "Subs/sub81/flower.xml";
             BoardLook look = BackPanel(run, flower,
                                        {{run.Cell(flower, 0, {32, 32}), 0xF0A0C0, "a pale petal of the inner ring"},
                                         {run.Cell(flower, 4, {32, 32}), 0xC070A0, "a dark petal of the outer ring"},
                                         {run.Cell(flower, 8, {16, 16}), 0xF0C040, "the flower's heart"}});
             look.beforeLine = LineCount(ClimbForThePalette(run)) + 6;
             return look;
         }},
        {47,
         [](const BoathouseRunTest& run) {
             // A tile is a square: its arrow shows which way it is turned.
             BoardLook look = BackPanel(run, "Subs/sub74/sphere.xml",
                                        {{{412, 361}, 0x60A0C0, "the left tile"},
                                         {{572, 361}, 0x60A0C0, "the right tile"}});
             look.probes.push_back(
                 Varied(run.Cell("Subs/sub74/sphere.xml", 0, {-12, -12}), {24, 24}, "a tile's arrow"));
             return look;
         }},
        {5,
         [](const BoathouseRunTest&) {
             // The compass's pieces dealt over the board: its pale picture.
             return BoardLook{2, {Family({420, 292}, {184, 184}, Pale, "the compass's pieces")}};
         }},
        {10,
         [](const BoathouseRunTest&) {
             // The deal is random: the board is looked at as its last slide brings it home,
             // before the finished window fades.
             BoardLook look{-1,
                            {Family({424, 376}, {12, 16}, Reddish, "the lifebuoy's red ring on its tiles"),
                             Family({506, 298}, {12, 8}, Reddish, "the ring's top"),
                             Family({500, 372}, {24, 24}, Pale, "the white inside of the ring")}};
             look.framesBefore = kFinishedWindowCloses - 15;
             return look;
         }},
        {6,
         [](const BoathouseRunTest&) {
             // The lantern lights the harbour around the pointer; the rest lies dark.
             BoardLook look = ListWords(2, "the name of what to find");
             look.probes.push_back(Family({150, 250}, {110, 110}, LitBlue, "the lantern's light by the pointer"));
             look.probes.push_back(Dark({800, 400}, {8, 8}, "the dark away from it"));
             return look;
         }},
        {15,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{384, 284}, 0xF0D040, "a yellow disc"},
                               {{444, 464}, 0xF0D040, "its yellow pair"},
                               {{504, 284}, 0xA0C0F0, "a blue disc"},
                               {{624, 424}, 0xA0C0F0, "its blue pair"}});
         }},
        {17,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{384, 332}, kRed, "the left dial"},
                               {{496, 332}, kRed, "the middle dial"},
                               {{608, 332}, kRed, "the right dial"}});
         }},
        {18,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{424, 364}, 0x404850, "the left lamp, dark"},
                               {{584, 364}, 0x404850, "the right lamp, dark"},
                               {{512, 480}, kPearl, "the white object under them"}});
         }},
        {20,
         [](const BoathouseRunTest&) {
             // A sixth of a second into the solving swap (the last line's click), the two
             // squares glide toward each other's places, 55 pixels on their way, in the
             // window still fully up.
             BoardLook look = Pieces(-1, {{{459, 366}, 0xE0E060, "the yellow square on its way right"},
                                          {{569, 366}, 0x60E0E0, "the cyan square on its way left"},
                                          {{514, 486}, 0xE060E0, "the magenta square"}});
             look.framesBefore = -10;
             return look;
         }},
        {21,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{384, 352}, kRed, "the red button"},
                               {{464, 352}, kGreen, "the green button"},
                               {{544, 352}, kBlue, "the blue button"},
                               {{624, 352}, kYellow, "the yellow button"}});
         }},
        {22,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{360, 282}, kBrown, "the large brown disc"},
                               {{456, 282}, 0x60C060, "a green disc"},
                               {{576, 398}, 0x60C060, "the other green disc"}});
         }},
        {23,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{617, 384}, kGold, "the large gold circle of the outer ring"},
                               {{512, 279}, kPurple, "a purple circle of the outer ring"},
                               {{512, 321}, kGold, "the gold circle of the middle ring, at its top"},
                               {{467, 339}, kTeal, "a teal circle of the middle ring"}});
         }},
        {24,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{404, 336}, 0xC04080, "the pink counter"},
                               {{524, 336}, 0x4080C0, "the blue counter"},
                               {{644, 336}, 0x40C080, "the green counter"}});
         }},
        {26,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{447, 350}, 0x6080B0, "the blue tile"}, {{560, 350}, 0xD0A060, "the orange tile"}});
         }},
        {30,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{617, 384}, kGold, "the large gold circle of the outer ring"},
                               {{512, 447}, kGold, "the gold circle of the middle ring, at its bottom"},
                               {{512, 321}, kTeal, "a teal circle at the middle ring's top"}});
         }},
        {31,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{407, 351}, 0xF0D040, "the yellow end of the chain"},
                               {{527, 351}, 0x40C060, "the green end"},
                               {{467, 327}, 0x909090, "the grey link between them"}});
         }},
        {34,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{492, 384}, 0xA07040, "the maze's bar"},
                               {{572, 373}, kPearl, "the ball on it"},
                               {{412, 509}, kLilacButton, "a turning button"}});
         }},
        {43,
         [](const BoathouseRunTest&) {
             // The shell waits in the strip's first slot for its empty place.
             return Pieces(2, {{{512, 384}, 0x403020, "the shell's empty place"},
                               {{280, 742}, 0xF0C0A0, "the shell in the strip"}});
         }},
        {49,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{424, 324}, kGreen, "the green ball"},
                               {{520, 324}, kRed, "the red ball"},
                               {{424, 420}, kBlue, "a blue ball"},
                               {{520, 420}, kBlue, "the other blue ball"}});
         }},
        {50,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{652, 334}, 0xA08060, "the upper imprint"}, {{652, 434}, 0xA08060, "the lower imprint"}});
         }},
        {51,
         [](const BoathouseRunTest&) {
             BoardLook look = Pieces(2, {{{384, 332}, kRed, "the red pot"},
                                         {{384, 404}, kBlue, "the blue pot"},
                                         {{384, 476}, kYellow, "the yellow pot"},
                                         {{592, 396}, 0x202020, "the empty well"}});
             // While the window fades in, the skip button charges as a bar filling from the left
             // where the button then stands; the first pot poured, its stream's clip leaves the
             // window's back round it.
             look.later.push_back(BoardLook{2,
                                            {Family({6, 6}, {30, 20}, SkipBlue, "the skip bar's filled part"),
                                             Family({112, 6}, {10, 20}, Unfilled, "the part still to fill")},
                                            32});
             for (const int frames : {26, 34}) {
                 look.later.push_back(After(3, frames,
                                            {Holds({444, 304}, {1, 1}, 0x262735, "the window's back round the clip"),
                                             Many({488, 310}, {1, 1}, 0xEFB01B, 1, "the pot's amber stream")}));
             }
             return look;
         }},
        {52,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{392, 324}, kRed, "the red colour"},
                               {{456, 324}, 0x40A040, "the green colour"},
                               {{392, 420}, kWhite, "the white colour"},
                               {{456, 420}, kBrown, "the brown colour"}});
         }},
        {53,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{376, 404}, 0xD0A060, "the left display's disc"},
                               {{536, 404}, 0xD0A060, "the right display's disc"},
                               {{640, 356}, 0x802020, "the red lamp"},
                               {{384, 468}, 0x737373, "a button under them"}});
         }},
        {54,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{512, 399}, 0x9DE7CE, "the green middle bar"},
                               {{392, 399}, 0xCECEDB, "the white left bar"},
                               {{632, 399}, 0xCECEDB, "the white right bar"},
                               {{448, 316}, kUnlit, "a dark dot above them"}});
         }},
        {55,
         [](const BoathouseRunTest&) {
             BoardLook look = Pieces(2, {{{432, 384}, kPurple, "the circle"},
                                         {{512, 283}, kPearl, "the pearl on it"},
                                         {{512, 384}, 0xE0C080, "its gold middle"},
                                         {{376, 509}, kLilacButton, "a turning button"},
                                         {{566, 364}, 0xB8A8D8, "the ring marking the pearl's place"}});
             for (const Point button : {Point{376, 510}, Point{648, 510}}) {
                 look.probes.push_back(Holds({button.x - 12, button.y - 12}, {24, 24}, kTurnInk, "a button's turning arrow"));
             }
             return look;
         }},
        {56,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{416, 366}, 0xE08040, "the first orange bead"}, {{480, 366}, 0xE08040, "the second"}});
         }},
        {60,
         [](const BoathouseRunTest&) {
             BoardLook look = Pieces(2, {{{512, 384}, 0xA07848, "the item to shift"}});
             look.probes.push_back(Holds({316, 376}, {10, 8}, 0xFF0000, "the red frame around it"));
             return look;
         }},
        {61,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{540, 364}, 0x504030, "the lock"},
                               {{508, 330}, 0xC0C0D0, "its upper pin"},
                               {{528, 400}, 0xC0C0D0, "its lower pin"},
                               {{360, 500}, 0xE0C040, "the key"}});
         }},
        {63,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{412, 384}, 0xE06060, "the red block"},
                               {{522, 384}, 0x6060E0, "the blue block"},
                               {{622, 384}, 0x60C060, "the green block"},
                               {{672, 261}, kUnlit, "the way out"}});
         }},
        {64,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{432, 404}, kBrown, "the left wheel"},
                               {{582, 404}, kBrown, "the right wheel"},
                               {{432, 343}, 0xE0E060, "the left wheel's mark at its top"},
                               {{582, 464}, 0xE0E060, "the right wheel's mark at its bottom"}});
         }},
        {65,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{512, 326}, kRed, "the red lock"},
                               {{444, 450}, kButton, "the left button"},
                               {{596, 450}, kButton, "the right button"}});
         }},
        {66,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{404, 338}, kUnlit, "the first lamp, out"},
                               {{520, 338}, kUnlit, "the second lamp, out"},
                               {{636, 338}, kUnlit, "the third lamp, out"},
                               {{404, 450}, kButton, "the first button"}});
         }},
        {67,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{456, 350}, 0xA0A0C0, "a sensor"},
                               {{472, 408}, 0xF04040, "the red needle of its gauge"},
                               {{360, 490}, 0xF0A040, "the orange ball"},
                               {{404, 550}, kButton, "the button"}});
         }},
        {68,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{416, 346}, 0x283870, "the dark blue square in the grid"},
                               {{416, 442}, 0xD04040, "the red square under it"},
                               {{496, 442}, 0x4060D0, "the blue square"},
                               {{576, 442}, 0xE09040, "the orange square"}});
         }},
        {69,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{416, 390}, 0xFFF0A0, "the yellow light"},
                               {{544, 390}, 0x60A060, "the green target"},
                               {{544, 516}, 0xFFF0A0, "the beam"}});
         }},
        {70,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{520, 274}, kButton, "the button"},
                               {{396, 358}, 0x5070A0, "the first blue post"},
                               {{512, 358}, 0x5070A0, "the second"},
                               {{628, 358}, 0x5070A0, "the third"},
                               {{396, 406}, kWhite, "a white ball"},
                               {{512, 438}, 0xA08060, "the road"}});
         }},
        {71,
         [](const BoathouseRunTest&) {
             BoardLook look = Pieces(2, {{{532, 304}, 0xCDB380, "the scales' beam"},
                                         {{432, 384}, 0xA08050, "the left pan"},
                                         {{432, 474}, 0x606070, "a weight"}});
             // Won, as its window fades the beam lies level: both ends at the height of the
             // pivot's top, in its colour, and nothing of the beam above them.
             constexpr Point kPivotTop{532, 303};
             look.later.push_back(BoardLook{-1,
                                            {Like({432, 303}, {1, 1}, kPivotTop, "the beam's left end, level"),
                                             Like({632, 303}, {1, 1}, kPivotTop, "its right end, level"),
                                             Unlike({432, 295}, {1, 1}, kPivotTop, "no beam above its left end"),
                                             Unlike({632, 295}, {1, 1}, kPivotTop, "none above its right end")},
                                            82});
             return look;
         }},
        {72,
         [](const BoathouseRunTest&) {
             BoardLook look = Pieces(2, {{{412, 278}, 0xE04040, "the red ball"},
                                         {{396, 390}, 0xF0D040, "the yellow ball"},
                                         {{474, 334}, 0x707070, "the grey square"},
                                         {{545, 334}, 0x806050, "the brown square"},
                                         {{412, 454}, 0x80A0C0, "the blue tile"},
                                         {{524, 454}, 0xA0A0D0, "the lilac tile"}});
             // Inside each arrow button's frame, the arrow of its way in the frame's ink.
             for (const int x : {412, 468, 524, 580}) {
                 look.probes.push_back(Holds({x - 6, 448}, {12, 12}, 0x203040, "an arrow button's arrow"));
             }
             return look;
         }},
        {73,
         [](const BoathouseRunTest&) {
             return Pieces(2, {{{396, 318}, 0x505050, "a cell of the grid"},
                               {{408, 410}, 0x604040, "a clue dot not lit"},
                               {{636, 410}, 0xF06040, "the lit clue dot"}});
         }},
        {44,
         [](const BoathouseRunTest& run) {
             // The boat's window up before the brush is taken: two bare planks to paint red
             // and the sail's grey outline to paint white.
             BoardLook look = Pieces(2 - LineCount(PaintTheBoat(run)), {{{432, 452}, 0xD0A070, "the first bare plank"},
                                                                      {{560, 452}, 0xD0A070, "the second"}});
             look.probes.push_back(Holds({478, 318}, {8, 8}, 0x808080, "the sail's outline"));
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

// Within 24 per channel.
bool Close(uint32_t rgb, uint32_t wanted) {
    for (const int shift : {0, 8, 16}) {
        if (std::abs(Channel(rgb, shift) - Channel(wanted, shift)) > 24) {
            return false;
        }
    }
    return true;
}

int CloseIn(const Snapshot& snapshot, const BoardProbe& probe) {
    return snapshot.PixelsWhere(probe.at, probe.size, [&probe](uint32_t rgb) { return Close(rgb, probe.rgb); });
}

// The colour as a fading window draws it over a darker scene: no channel lighter, each at
// least a third of the colour's, the brightest visibly darker but not below half.
bool DimmedFrom(uint32_t got, uint32_t colour) {
    const int brightest = std::max({Channel(colour, 16), Channel(colour, 8), Channel(colour, 0)});
    const int gotBrightest = std::max({Channel(got, 16), Channel(got, 8), Channel(got, 0)});
    if (2 * gotBrightest < brightest || gotBrightest + 12 >= brightest) {
        return false;
    }
    for (const int shift : {0, 8, 16}) {
        if (Channel(got, shift) > Channel(colour, shift) + 4 || 3 * Channel(got, shift) < Channel(colour, shift)) {
            return false;
        }
    }
    return true;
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

bool MostlyOfFamily(const Snapshot& snapshot, const BoardProbe& probe) {
    return 2 * snapshot.PixelsWhere(probe.at, probe.size, probe.family) >= probe.size.x * probe.size.y;
}

// Every pixel of the rectangle differs from its row's pixel beside it: by 6 over the three
// channels, where a glass at a low alpha tints what it covers.
bool TintedIn(const Snapshot& snapshot, const BoardProbe& probe) {
    for (int y = 0; y < probe.size.y; ++y) {
        for (int x = 0; x < probe.size.x; ++x) {
            const uint32_t tinted = snapshot.Rgb(probe.at.x + x, probe.at.y + y);
            const uint32_t plain = snapshot.Rgb(probe.beside.x + x, probe.at.y + y);
            int difference = 0;
            for (const int shift : {0, 8, 16}) {
                difference += std::abs(Channel(tinted, shift) - Channel(plain, shift));
            }
            if (difference < 6) {
                return false;
            }
        }
    }
    return true;
}

bool Seen(const Snapshot& snapshot, const BoardProbe& probe) {
    const auto beside = [&](uint32_t rgb) { return snapshot.Near(probe.beside.x, probe.beside.y, rgb); };
    switch (probe.kind) {
        case Kind::Varied:
            return VariedIn(snapshot, probe);
        case Kind::Light:
            return LightIn(snapshot, probe) >= probe.lightPixels;
        case Kind::Unlit:
            return LightIn(snapshot, probe) == 0;
        case Kind::Family:
            return MostlyOfFamily(snapshot, probe);
        case Kind::Tint:
            return TintedIn(snapshot, probe);
        case Kind::Many:
            return CloseIn(snapshot, probe) >= probe.lightPixels;
        case Kind::None:
            return CloseIn(snapshot, probe) == 0;
        case Kind::Whole:
            return snapshot.PixelsWhere(probe.at, probe.size, [&probe](uint32_t rgb) {
                       return NearRgb(rgb, probe.rgb);
                   }) == probe.size.x * probe.size.y;
        case Kind::Dimmed:
            return snapshot.PixelsWhere(probe.at, probe.size, [&probe](uint32_t rgb) {
                       return DimmedFrom(rgb, probe.rgb);
                   }) > 0;
        case Kind::Like:
            return snapshot.PixelsWhere(probe.at, probe.size, beside) > 0;
        case Kind::Unlike:
            return snapshot.PixelsWhere(probe.at, probe.size, beside) == 0;
        case Kind::Holds:
        case Kind::Dark:
            return AnyIn(snapshot, probe);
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
        if (!Seen(snapshot, probe)) {
            failures << probe.what << " is not seen at " << probe.at.x << "," << probe.at.y << " ("
                     << std::hex << snapshot.Rgb(probe.at.x, probe.at.y) << std::dec;
            if (probe.kind == Kind::Light || probe.kind == Kind::Unlit) {
                failures << ", " << LightIn(snapshot, probe) << " light pixels";
            }
            failures << ")\n";
        }
    }
    return failures.str();
}
