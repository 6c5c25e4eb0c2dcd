#pragma once
// What the camera reads from the layers above it: the shell's frame steps, clocks, active
// input device and players' movement sticks, and the render views' near planes and aspect
// ratios. The shell and the game renderer install theirs; until they do, the least services
// give a standing 30 Hz frame, clocks at 0, the pad as the active device, still sticks, the
// least view's near plane and a 16:9 aspect ratio.
//
//   const float near = zyn::CameraRenderServicesSlot().Get().GetNearPlane(0);
//   zyn::ScopedService<zyn::CameraShellServices> use(zyn::CameraShellServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CameraShellServices {
 public:
  virtual ~CameraShellServices() = default;
  /// The frame's time-scaled step, in 30 Hz frames.
  virtual float GameFrameStep() = 0;
  /// The frame's step without the time scale, in 30 Hz frames.
  virtual float RealFrameStep() = 0;
  /// The game clock (stands still while paused), milliseconds.
  virtual uint32_t GameTimeMs() = 0;
  /// The frame clock (always runs), milliseconds.
  virtual uint32_t FrameTimeMs() = 0;
  /// True while keyboard and mouse are the active input device.
  virtual bool IsKeyboardMouseActive() = 0;
  /// The movement-stick magnitude (0..1) of the controls of the player whose instance it is.
  virtual float PlayerMoveStickMagnitude(const Instance& player) = 0;
};
ServiceSlot<CameraShellServices>& CameraShellServicesSlot();

class CameraRenderServices {
 public:
  /// The aspect ratio a view has until the renderer gives its own.
  static constexpr float kDefaultAspectRatio = 1.7777778f;

  virtual ~CameraRenderServices() = default;
  /// The near clip distance of a view (negative: the current view; above 8: view 0).
  virtual float GetNearPlane(int32_t view) = 0;
  /// The aspect ratio (width / height) of a view, by the same rules.
  virtual float GetAspectRatio(int32_t view) = 0;
};
ServiceSlot<CameraRenderServices>& CameraRenderServicesSlot();

}  // namespace zyn
