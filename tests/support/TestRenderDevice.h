#pragma once
// The recording test back end: the least back end installed as the process's render device
// for one test, the previous one restored after it, with helpers for frames, scene views and
// objects whose deferred destruction a test can watch.
//
//   zyn::test::TestRenderDevice device;              // now zyn::g_renderDevice
//   device.RunFrames(2);
//   device.BeginScene(zyn::test::PerspectiveView(1.0f, 100.0f), nullptr, nullptr, 0, 0, 0);
//   EXPECT_EQ(device.CountCalls("BeginScene"), 1u);

#include <cstdint>
#include <cstring>

#include "engine/core/math/Scalar.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/scene/SceneViewDesc.h"

namespace zyn::test {

class TestRenderDevice final : public NullRenderDevice {
 public:
  static constexpr float kFrameSeconds = 1.0f / 30.0f;

  TestRenderDevice() : previous_(g_renderDevice) { g_renderDevice = this; }
  ~TestRenderDevice() override { g_renderDevice = previous_; }

  /// Opens and closes `count` empty frames.
  void RunFrames(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      BeginFrame(kFrameSeconds);
      EndFrame();
    }
  }

 private:
  CommonRenderDevice* previous_;
};

/// Sets the process-wide render mode for its lifetime and puts the previous one back.
class ScopedRenderMode {
 public:
  explicit ScopedRenderMode(uint32_t mode) : previous_(RenderMode) { RenderMode = mode; }
  ~ScopedRenderMode() { RenderMode = previous_; }
  ScopedRenderMode(const ScopedRenderMode&) = delete;
  ScopedRenderMode& operator=(const ScopedRenderMode&) = delete;

 private:
  uint32_t previous_;
};

/// A view looking down +z from the origin with a 90-degree vertical field, aspect 1.
inline SceneViewDesc PerspectiveView(float nearDistance, float farDistance) {
  SceneViewDesc view;
  memset(&view, 0, sizeof(view));
  view.nearDistance = nearDistance;
  view.farDistance = farDistance;
  view.fieldOfView = kHalfPi;
  view.aspect = 1.0f;
  view.camera.SetIdentity();
  return view;
}

/// A back-end object that counts its own destruction.
class CountedExternalResource final : public RenderExternalResource {
 public:
  explicit CountedExternalResource(int* destroyed) : destroyed_(destroyed) {}
  ~CountedExternalResource() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

}  // namespace zyn::test
