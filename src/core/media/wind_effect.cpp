/*
 * Both bodies are empty, so calling either function changes nothing.
 */
#include "core/media/wind_effect.h"

void CWindEffect::Update(float) {}

void LoadWindDeclarations() {}
