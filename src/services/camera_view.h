// How the camera lays the world on the screen. Scenes of pictures keep the screen's axes:
// y grows downward and the scene's origin is the screen's top left corner. The physics
// scene shows a world whose y points up (its gravity pulls toward -y): world x 0 is the
// middle of the screen and world y 0 the ground line at the camera's ground fraction of the
// screen height. The camera's zoom and offsets apply in both views.
#pragma once

enum class CameraView { kScreenAxes, kGroundUp };

// The physics scene switches to kGroundUp while it lives; every other scene leaves the
// camera in kScreenAxes.
void SetCameraView(CameraView view);
[[nodiscard]] CameraView GetCameraView();
