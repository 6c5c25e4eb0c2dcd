#pragma once
// The render device of the chosen back end and the scenes it records. So far only what the
// screen projection reads: the current scene and its projection matrix.
//
//   if (zyn::IRenderScene* scene = zyn::g_renderDevice ? zyn::g_renderDevice->GetCurrentScene() : nullptr)
//     projection = *scene->GetProjectionMatrix();

#include <atomic>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// One view rendered into one pair of targets within a frame.
class IRenderScene {
 public:
  virtual ~IRenderScene() = default;
  /// The scene's 4x4 projection matrix.
  virtual const Matrix* GetProjectionMatrix() const = 0;
};

class CommonRenderDevice {
 public:
  virtual ~CommonRenderDevice() = default;

  /// The scene open for recording, or null.
  IRenderScene* GetCurrentScene() const {
    // Acquire pairs with the release in SetCurrentScene: a reader on another thread sees the
    // scene fully built.
    return currentScene_.load(std::memory_order_acquire);
  }
  /// Makes a scene current (null when none is open); called as scenes open and close.
  void SetCurrentScene(IRenderScene* scene) { currentScene_.store(scene, std::memory_order_release); }

 private:
  std::atomic<IRenderScene*> currentScene_{nullptr};
};

/// The one render device; null until the back end has created it, and after a failed creation.
extern CommonRenderDevice* g_renderDevice;

}  // namespace zyn
