// The distortion mesh over the "LevelBlur" render target: 32 by 32 nodes over its
// 1024x1024 texture, made by start-up once the render targets exist.
#pragma once

class hgeDistortionMesh;

// Makes the mesh anew. Without the target it is made without a texture, and logged.
void CreateLevelBlurMesh();
// The graphics-restore callback's part: the target was made anew, so is its texture.
void RestoreLevelBlurMesh();
void ReleaseLevelBlurMesh();
// Null before start-up has made it and after shutdown.
[[nodiscard]] hgeDistortionMesh* LevelBlurMesh();
