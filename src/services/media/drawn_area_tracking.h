// The sub-game window shows only the part of its target that its games drew into
// (g_drawnArea); drawing that does not go through DrawSpriteAt reports itself here.
#pragma once

class hgeSprite;
class hgeVector;

// While g_drawnArea tracks, widens it by the sprite drawn with its hot spot at p.
void TrackDrawnArea(const hgeSprite& sprite, const hgeVector& p);
