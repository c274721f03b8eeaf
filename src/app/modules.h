// The two run-time modules beside the executable: the video module and the file-system
// module. A missing module, export or description leaves its global null and is not
// reported. The video module is bound when the first clip opens (g_bindVideoModule).
#pragma once

void LoadModules();
// The program's log for the modules' lines: the engine's "kelmora.log" while it lives.
void LogModuleLine(const char* line);
void BindVideoModule();
void BindFileSystemModule();

// Through the video module, when it is loaded: the engine's device for the clips' textures,
// and the end of the intro video's clip.
void GiveDeviceToVideoModule();
void DestroyIntroClip();
