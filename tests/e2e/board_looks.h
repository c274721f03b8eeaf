// What a player must see of a game once its board is up, checked at rectangles of a snapshot
// of the game-type table's run: letters and lines (a rectangle of more than one colour), a
// picture's colour somewhere in a rectangle (a piece in its colour, a marked target), a kind of
// colour over most of a rectangle, darkness (a hand, a mark), light (the search list's names
// and silhouettes on its dark panel), no light (a row the list leaves empty), or a tint laid
// over the picture (a glass), told from the same row of the picture beside it. A look may
// take further moments of the same run (a finish, a fading window) with probes of their own:
// a picture's colour in many pixels or in every one, a colour dimmed as its window fades, the
// colour of another point of the snapshot, and, beside what must be there, what must not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boathouse_run.h"

struct BoardProbe {
    enum class Kind {
        Varied, Holds, Dark, Light, Family, Unlit, Tint, Many, None, Whole, Dimmed, Like, Unlike
    };
    Kind kind = Kind::Varied;
    Point at;             // the rectangle's corner
    Point size{8, 8};
    // Holds, Whole: the colour within 12 per channel; Many, None: within 24; Dimmed: as a
    // fading window draws it over a darker scene, visibly darker but not below half.
    uint32_t rgb = 0;
    std::string what;     // what the player sees there
    int lightPixels = 0;  // Light, Many: at least this many pixels of the kind
    // Family: at least half the rectangle's pixels of this kind of colour, where the sample's
    // picture may change its exact shades.
    bool (*family)(uint32_t rgb) = nullptr;
    // Tint: the rectangle of the untinted picture on the same rows, where the background
    // changes its colour only from row to row. Like, Unlike: the point whose colour a pixel
    // of the rectangle has, or none has.
    Point beside{};
};

struct BoardLook {
    // The solve script's line before which the board is up and the snapshot is taken; a
    // negative one counts back from the script's end (-1 its last line).
    int beforeLine = 2;
    std::vector<BoardProbe> probes;
    // How many frames before that line (a negative number: after it).
    int framesBefore = 1;
    // Further moments of the same run, each looked at as this one.
    std::vector<BoardLook> later{};
};

// The look of a game type in the sample; no probes for a type without one.
[[nodiscard]] BoardLook BoardLookOf(int type, const BoathouseRunTest& run);
// The failures of the probes on a snapshot, one line each; empty when all hold.
[[nodiscard]] std::string LookFailures(const Snapshot& snapshot, const std::vector<BoardProbe>& probes);
