// The harbour as a new player crosses it on the whole game's road, in two processes: the first
// from the quay over the boathouse, through the harbour master's office and the jetty, up to the
// net loft and into the harbour office behind it; the second, a later run from the saved
// progress, finishes every place: the office's pearl, the loft's shell, the boathouse's pearl
// behind the lockbox that the jetty's key opens, the quay's last find and its walkway on, then
// the pier and the lighthouse, which the global map opens in turn, until the harbour's result and its end comic,
// whose close leads to the next location. The frames of the looks each part takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boathouse_run.h"

// Where the pointer rests, clear of every object and button.
inline constexpr Point kRest{700, 60};

// The dark back of a dialog, or the black between two scenes.
inline bool Dark(uint32_t rgb) {
    return Red(rgb) < 0x50 && Green(rgb) < 0x50 && Blue(rgb) < 0x50;
}

// From the harbour's end, or its office's gate, to the next location's global map: the harbour
// fades, the next-location scene passes in black, the next location loads behind the loading
// screen and its bar, and its map shows.
struct ToTheNextLocation {
    int passing = 0;
    // The loading screen stands as long as the loader thread takes, at a pace of its own: one of
    // these looks must show its bar.
    std::vector<int> loading;
    int map = 0;

    // Every frame above.
    [[nodiscard]] std::vector<int> Looks() const;
};

class HarbourRoadRunTest : public BoathouseRunTest {
protected:
    // Where a new player starts: the quay.
    [[nodiscard]] int StartScene() const override { return 1; }

    // The first process: from a new player's start to the harbour office, with the frames of its
    // looks: the master's office's conversation, the jetty's gift, the loft and the harbour office.
    struct HarbourRoad {
        std::string script;
        int conversation = 0;
        int gift = 0;
        int loft = 0;
        int office = 0;
    };
    [[nodiscard]] HarbourRoad ThroughTheHarbour() const;
    // What its looks show: Anna's red portrait over the quay, the gift's dark dialog, the loft's
    // hatch, the harbour office's cyan gate.
    void ExpectTheHarbourRoad(const HarbourRoad& road) const;
    [[nodiscard]] Point HarbourGate() const;

    // The second process: a later run from the harbour office to the harbour's end comic closed,
    // with the frames of its looks.
    struct HarbourEnd {
        std::string script;
        int firstMap = 0;       // Play's map, where the quay has its count
        int quay = 0;           // back on the quay from the boathouse
        int pierMap = 0;        // the quay's walkway taken: the map before the pier
        int menu = 0;           // a press on the pier's place: the pause menu
        int mapAgain = 0;       // its Resume: the pier's map again
        int lighthouseMap = 0;  // the pier done: the map before the lighthouse
        int chart = 0;          // the location map from the lighthouse's HUD
        int result = 0;         // every place finished: the harbour's result over the map
        int comic = 0;          // its OK: the harbour's end comic
        int comicClosed = 0;    // the frame of the press that closes it
    };
    [[nodiscard]] HarbourEnd ToTheHarboursEnd() const;
    void ExpectTheHarboursEnd(const HarbourEnd& end) const;
    // The log lines of the second process.
    static std::vector<std::string> HarboursEndLines();

    // The frames of the road to the next location's map after a press at `pressed` that leaves:
    // black `black` frames later, the map at `map`, and the loading screen looked at every ten
    // frames between them.
    static ToTheNextLocation Leaving(int pressed, int black, int map);
    // The pointer to a point from `frame`, a press there, then resting; the frame of the press.
    static int Press(std::string* script, int frame, Point at);

private:
    [[nodiscard]] std::string FromTheOfficeBackToTheQuay() const;
    [[nodiscard]] std::string ThePierAndTheLighthouse(HarbourEnd* end) const;
    void ExpectTheMapsOfTheHarbour(const HarbourEnd& end) const;
};
