/*
 * Defines the one shared settings object and fills it from an XML file.
 */
#include "data/records/game_params.h"

#include "data/binding/document_loader.h"
#include "data/records/globals.h"

TGameParams g_gameParams;

bool LoadGameParams(const char* path) {
    return LoadXmlWithPackFallback(path, "Game_Params", &g_gameParams);
}
