/*
 * Defines the shared effect object, whose Update and Release do nothing.
 */
#include "core/media/lightning_effect.h"

CLightningEffect g_lightningEffect;

void CLightningEffect::Update(float) {}

void CLightningEffect::Release() {}
