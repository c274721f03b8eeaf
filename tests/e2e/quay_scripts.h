// The quay (game 1 of the harbour) and the games of its mini window, with the scripts that
// solve them; the harbour's runs play the same scripts. The quay's tutorial holds back every
// click but the rope's and the bottle's until both are found.
#pragma once

#include <string>
#include <vector>

#include "game_scripts.h"

// The quay's tutorial (its hint script in the sample): a bubble at the left asks for the
// rope, then for the bottle; the engine logs each step it shows and the end.
inline const std::vector<std::string> kTutorialLines = {"Hint step 1 of 2: shown (HINT_FIND_ROPE)",
                                                        "Hint step 2 of 2: shown (HINT_FIND_BOTTLE)",
                                                        "Hint steps: all 2 done"};

// Frames of 1/60 s between the finds of a script; a found object takes a few seconds to
// vanish, and the level is complete once none vanishes.
inline constexpr int kFramesBetweenFinds = 60;
inline constexpr int kFramesOfVanishing = 400;
// A door's fast teleport zooms toward the click for about two seconds, then the screen fades
// to black, switches and fades in: the next room is fully shown and takes clicks this many
// frames after the door's.
inline constexpr int kThroughAFastDoor = 240;

std::vector<GameScript> QuayScripts();

// The compass (game 11, nine pieces to swap) and the lifebuoy (game 12, fifteen tiles and the
// gap) deal at random. Their runs leave out the quay's tutorial, open each game and leave it so
// that the progress keeps the deal, which a second run then solves.
void LeaveOutTheTutorial(const BoathouseRunTest& run);
Point CompassMiddle(const BoathouseRunTest& run);
Point LifebuoyMiddle(const BoathouseRunTest& run);

// The types the quay's find game lists: its "finds" game parameter, "type#count|...".
std::vector<std::string> QuayFinds(const BoathouseRunTest& run);
// The middle of an object's sprite on the screen, from its place in the scene (a file under
// Subs/sub0/), its description's sprite and the resource script's rectangle and hot spot. A
// sprite without a hot spot has it at its top-left corner.
Point ObjectMiddle(const BoathouseRunTest& run, const std::string& type,
                   const std::string& scene = "game1.xml");
// The pointer comes to each of the quay's objects in turn and clicks it.
std::string ClickOnTheQuay(const BoathouseRunTest& run, const std::vector<std::string>& types);
// The quay stays open once its list is done. Its last find, the shell (the tutorial takes the
// rope and the bottle first), earns the quay's achievement, whose pop-up shows first; then a
// prompt says that the walkway leads on to the pier: both close with the pop-ups' OK.
std::string CloseTheQuaysListDialogs();
// The walk's end (game 9) has nothing to find and is won as the player steps on, which ends the
// quay's sub-location: the level ends and the map with the pier open shows kWalkedOn frames
// after the script's last line.
inline constexpr int kWalkedOn = kThroughAFastDoor + 200;
inline const std::string kWalkedOnLine = "Find game 9: the level is complete";
std::string WalkOnToThePier(const BoathouseRunTest& run);
// A new player's way from the start to a door of the boathouse and through it: the quay's
// tutorial finds, the gangway, then the door; the pointer rests outside. The door's scene
// has faded in kThroughTheDoor frames after the script's last line.
inline constexpr int kThroughTheDoor = 200;
std::string ThroughTheBoathouseDoor(const BoathouseRunTest& run, const std::string& door);
// The inventory strip's first slot, where the first item a player is given lies.
inline constexpr Point kFirstStripSlot{212 + 44 + 20, 708 + 12 + 12};
// The master's office's screen: frames a phrase of its conversation stays, where a click
// moves it on, its help's and prompt's OK, and the cabinet's pearl and Close.
inline constexpr int kOfficePhrase = 120;
inline constexpr Point kOfficePhraseClick{512, 300};
inline constexpr Point kOfficeHelpOk{512, 460};
inline constexpr Point kOfficePromptOk{512, 408};
inline constexpr Point kCabinetPearl{512, 352};
inline constexpr Point kCabinetClose{512, 452};
// The harbour master's office (game 5) played through from its start: the opening
// conversation, the help, the master's talk that hands over the brass key, the shell with its
// pop-up and prompt, the pearl in the cabinet, the bottle, and the key from the strip onto the
// parcel, whose signal lamp is the last find, with the list end's three pop-ups; the office
// then leads back to the boathouse.
std::string PlayTheMastersOffice(const BoathouseRunTest& run);
// The jetty (game 4) from its start: its rope found and the gift taken from its dialog.
inline constexpr int kJettyGiftShown = 400;
std::string PlayTheJetty(const BoathouseRunTest& run);
// The middle of the nth cell (from 0, row by row) of a square picture puzzle's field.
Point PuzzleCell(const BoathouseRunTest& run, const std::string& description, int nth);
// With the tutorial done: the logbook opened (game 13, the word search) and its four words
// found, each by a line from its first letter to its last.
std::string FindTheLogbooksWords(const BoathouseRunTest& run);
