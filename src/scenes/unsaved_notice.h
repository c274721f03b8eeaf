// Telling the player that a file of theirs could not be written. The log line naming the file
// and the reason is written where the failure is found; this shows the notice
// "profile_not_saved_dialog" of the GUI layer on screen, once for each file that starts to
// fail: its later failures tell nothing more until it has been written again. A write of
// another file changes nothing: the profile, small enough for a full disk, written after its
// progress failed, said nothing of the progress, which stays unsaved.
#pragma once

#include <string>

// Every write of a player's file, or the making of a player's folder, reports here whether it
// reached the disk. Callable from any thread (the location loader writes the progress).
void NoteUserFileWritten(const std::string& path, bool written);
// Shows the notice owed for a failure, when the GUI layer on screen has it; a layer without
// it keeps it owed. The frame asks every frame; does nothing off the main thread.
void ShowOwedUnsavedNotice();

inline constexpr char kUnsavedNoticeDialog[] = "profile_not_saved_dialog";
