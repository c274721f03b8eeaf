// The looping clip of the loading screens, started by the main menu's play action and the
// step between two locations; it keeps playing into the hidden-object scene's loading.
#pragma once

// "Data/Video/General/menu_loading.ogv" in g_introVideo, looping, playing and advanced once
// by 0.1 second.
void StartLoadingVideo();
