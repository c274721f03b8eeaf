/*
 * Locates the game folder from the running program's own path and starts a silent engine whose
 * file callbacks read through a pack file system.
 */
#include "game_engine.h"

#include <cstdlib>

#include "core/data_files.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "vfs/pack_file_system.h"

std::filesystem::path GameFolder() {
    // A program at out/bench/x gives out/game: one parent_path() drops the file name, the next its
    // folder.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

void StartHeadlessGameEngine() {
    // Static, because g_vfs still points at it after the return.
    static PackFileSystem files(GameFolder());
    setenv("KELMORA_HEADLESS", "1", 1);
    g_vfs = &files;
    g_hge = hgeCreate(HGE_VERSION);
    g_hge->System_SetState(HGE_USESOUND, false);
    g_hge->System_SetState(HGE_FILEREADFUNC, VfsReadFile);
    g_hge->System_SetState(HGE_FILEFREEFUNC, VfsFreeFile);
    static_cast<void>(g_hge->System_Initiate());
}
