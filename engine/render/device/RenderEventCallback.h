#pragma once
// An object the device calls as it opens and closes frames and scenes. The device holds at
// most eight; they are called in the order of their entries. The render event is raised
// when a scene has begun and is current, with its view and projection matrices built: what
// a callback writes into the device's state then belongs to that scene.
//
//   int32_t handle = zyn::g_renderDevice->RegisterRenderEventCallback(&callback);  // -1: all taken
//   ...
//   zyn::g_renderDevice->UnregisterRenderEventCallback(handle);

#include <cstdint>

namespace zyn {

class IRenderScene;

class IRenderEventCallback {
 public:
  /// What RegisterRenderEventCallback returns when all eight entries are taken (all bits set).
  static constexpr int32_t kNoHandle = -1;

  virtual void OnFrameBegin(float frameSeconds) = 0;
  virtual void OnFrameEnd() = 0;
  /// The scene that has just begun: its view matrix and projection are its first and third
  /// matrix getters.
  virtual void OnRenderEvent(IRenderScene* scene) = 0;
  virtual void OnSceneEnd(IRenderScene* scene) = 0;

 protected:
  ~IRenderEventCallback() = default;
};

}  // namespace zyn
