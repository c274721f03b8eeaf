// The tasks of a location: each task names the sub-actions still to do. The list is read with
// the location, the sub-actions the profile records as done are taken out again, and play
// completes further ones; "ButtonTask" shows the first open task.
#pragma once

#include <string>

#include "data/records/location_desc.h"

// The open tasks of the location being played, in file order; empty at program start.
extern TTaskStruct g_taskList;

class TiXmlElement;

// One task list element through its description binding; a failure is logged with `path`.
bool ReadTaskStruct(const TiXmlElement* element, TTaskStruct* out, const char* path);
// Reads a task file (root "root") in place of the list, then takes out what the current
// profile records as done. A file that cannot be read leaves the list as it was and takes
// nothing out; another root reads nothing but still takes the recorded actions out. Run with
// the location's data (on the loader thread while the main thread only draws the loading
// screen, or on the main thread for a location the free-play chooser picks).
void LoadTaskActions(const std::string& path);
// Takes the first sub-action named `action` out of the first task named `task` (a task left
// without sub-actions goes); with `record` the profile also keeps it as done, even when the
// list does not hold it, so that a later load takes it out. Nothing without a profile.
void CompleteTaskAction(const std::string& task, const std::string& action, bool record);
