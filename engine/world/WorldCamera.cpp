/*
 * Keeps a single camera state, built on first use, which moves overwrite in place; a reference
 * from GetWorldCamera therefore shows later moves too.
 */
#include "engine/world/WorldCamera.h"

namespace zyn {
namespace {

WorldCameraState StartingCamera() {
  WorldCameraState state;
  state.transform.SetIdentity();
  state.position = state.transform.GetTranslation();
  return state;
}

WorldCameraState& WorldCamera() {
  static WorldCameraState state = StartingCamera();
  return state;
}

}  // namespace

void UpdateWorldCamera(const Matrix& cameraWorld) {
  WorldCameraState& state = WorldCamera();
  state.transform = cameraWorld;
  state.position = cameraWorld.GetTranslation();
  // Fixes w at 1 whatever the matrix holds there.
  state.position.w = 1.0f;
  ++state.moves;
}

const WorldCameraState& GetWorldCamera() { return WorldCamera(); }

// The move count returns to 0 as well.
void ResetWorldCamera() { WorldCamera() = StartingCamera(); }

}  // namespace zyn
