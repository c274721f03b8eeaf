// Telling the player that a file of theirs could not be written. The log line naming the file
// and the reason is written where the failure is found; this shows the notice
// "profile_not_saved_dialog" of the GUI layer on screen, once for a run of failed writes (a
// write that succeeds ends the run).
#pragma once

// Every write of a player's file reports here whether it reached the disk.
void NoteUserFileWritten(bool written);
// A failure found while no layer had the notice (at start-up, or in a layer without it) is
// told when the main menu opens.
void ShowOwedUnsavedNotice();

inline constexpr char kUnsavedNoticeDialog[] = "profile_not_saved_dialog";
