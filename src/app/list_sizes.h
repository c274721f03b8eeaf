// KELMORA_LIST_SIZES=frame,frame,...:file: on each named frame (counted from 1, as the engine
// counts them) one line goes to the file: the process's resident memory and the sizes of the
// lists the game fills and empties as it runs. The soak benchmark reads them to see that
// nothing grows for as long as the game runs.
#pragma once

// Called once at the start of every frame; nothing without the setting.
void ReportListSizes();
