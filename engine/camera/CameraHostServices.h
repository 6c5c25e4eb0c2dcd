#pragma once
// What the camera reads from the layers above it: the shell's frame steps, clocks, active
// input device, players' movement sticks and the display's shape, and the render views' clip
// distances and aspect ratios. The shell and the game renderer install theirs; until they
// do, the least services give a standing 30 Hz frame, clocks at 0, the pad as the active
// device, still sticks, the least view's clip distances, 16:9 everywhere and no render scene.
//
//   const float near = zyn::CameraRenderServicesSlot().Get().GetNearPlane(0);
//   zyn::ScopedService<zyn::CameraShellServices> use(zyn::CameraShellServicesSlot(), fake);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"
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
  /// The display's aspect ratio (width / height).
  virtual float DisplayAspectRatio() = 0;
};
ServiceSlot<CameraShellServices>& CameraShellServicesSlot();

class CameraRenderServices {
 public:
  /// The aspect ratio a view has until the renderer gives its own.
  static constexpr float kDefaultAspectRatio = 1.7777778f;

  virtual ~CameraRenderServices() = default;
  /// The near clip distance of a view (negative: the current view; above 8: view 0).
  virtual float GetNearPlane(int32_t view) = 0;
  /// The far clip distance of a view, by the same rules.
  virtual float GetFarPlane(int32_t view) = 0;
  /// The aspect ratio (width / height) of a view, by the same rules.
  virtual float GetAspectRatio(int32_t view) = 0;
  /// Stops at once every slot of the render views' own shake players that plays the shake
  /// resource (a released resource).
  virtual void StopViewShakes(uint32_t shakeId) = 0;
  /// The near distance of the render device's current scene into `out`; false (out
  /// untouched) when there is no device or no scene.
  virtual bool GetSceneNearDistance(float* out) = 0;
};
ServiceSlot<CameraRenderServices>& CameraRenderServicesSlot();

/// The current render view's near and far clip distances.
inline float GetRenderNearPlane() { return CameraRenderServicesSlot().Get().GetNearPlane(-1); }
inline float GetRenderFarPlane() { return CameraRenderServicesSlot().Get().GetFarPlane(-1); }

/// The sound listeners of camera views: made with the view, players attached, moved to the
/// view's camera every frame. The least one makes none.
class CameraViewListeners {
 public:
  virtual ~CameraViewListeners() = default;
  /// A new listener for a view; null when none is made.
  virtual void* Create(uint32_t viewKey) = 0;
  /// Attaches an instance (a player) to a listener.
  virtual void Attach(void* listener, InstanceHandle instance) = 0;
  /// Moves a listener to a camera transform (rows right, -up, forward, position).
  virtual void Move(void* listener, const Matrix& transform) = 0;
  virtual void Destroy(void* listener) = 0;
};
ServiceSlot<CameraViewListeners>& CameraViewListenersSlot();

/// The cinematic handler as the camera update asks it: a playing cinematic drives its camera
/// before the views blend. The least one plays none.
class CameraCinematics {
 public:
  virtual ~CameraCinematics() = default;
  /// Applies the playing cinematic's camera; nothing when none is active.
  virtual void ApplyCameraIfActive() = 0;
};
ServiceSlot<CameraCinematics>& CameraCinematicsSlot();

}  // namespace zyn
