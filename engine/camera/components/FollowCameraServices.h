#pragma once
// What the follow cameras (exploration and aim) read of the layers above them beyond the
// host services: the input layer's mouse modes and raw axes, the followed player's motion,
// target, cover and markup records, and the session's camera-lock rule with the render
// view's visibility test. The shell, the player and the renderer install theirs; until they
// do the least ones answer: the mouse held, axes still, no raw mouse; a player's linked
// instance and sense target from its record, which also takes the camera lock target, and
// beyond them no target, cover, partner or markup, moving nowhere, with sensitivities 1.0 and
// the lock permitted; offline; a point in view when it lies in front of the view's camera.
//
//   const float dx = zyn::CameraInputServicesSlot().Get().AxisValue(zyn::kInputAxisMouseX);
//   zyn::FollowedPlayerReadout player;
//   zyn::CameraFollowedPlayersSlot().Get().Read(instance, &player);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Global input axes the follow cameras read.
inline constexpr int32_t kInputAxisMouseX = 16;
inline constexpr int32_t kInputAxisMouseY = 17;
inline constexpr int32_t kInputAxisMouseWheel = 18;

class CameraInputServices {
 public:
  virtual ~CameraInputServices() = default;
  /// The shell's mouse-capture state (nonzero while the game holds the mouse).
  virtual bool IsMouseCaptured() = 0;
  /// The game window's pointer-capture word (1 while the pointer is hidden and clipped).
  virtual bool IsPointerCaptured() = 0;
  /// Word 10 of the main state machine's record.
  virtual int32_t MainTrackerWord10() = 0;
  /// The current value of a global input axis (16, 17 mouse, 18 wheel); 0 when still.
  virtual float AxisValue(int32_t axis) = 0;
  /// The raw mouse device's scale; 0 when there is no raw mouse device.
  virtual float RawMouseScale() = 0;
  /// The profile's look sensitivity factor (1.0 by default).
  virtual float LookSensitivity() = 0;
  /// The profile's mouse sensitivity factor (1.0 by default).
  virtual float MouseSensitivity() = 0;
  /// The aim camera's own invert option of the current profile for the active device
  /// (pitch, else yaw); false without a profile.
  virtual bool IsAimLookInverted(bool pitch) = 0;
};
ServiceSlot<CameraInputServices>& CameraInputServicesSlot();

/// What a follow camera reads of a followed player in one frame.
struct FollowedPlayerReadout {
  bool stateControlFlag = false;    ///< the state-control property of the aligned mode
  bool targetIsType1Markup = false; ///< the player's target is a markup of type 1
  bool alternateMode = false;       ///< the player's state object is in its alternate mode
  bool linkedInstanceValid = false;
  bool partnerLive = false;
  bool inCover = false;             ///< crouch or standing exploration cover
  Vector3 movementDirection = {};
  Vector3 secondMotion = {};
  Vector3 targetFacing = {};        ///< the facing stored with the current target
  bool onType13Markup = false;      ///< the linked markup exists and is of type 13
  Vector3 markupSide = {};          ///< the side vector of its segment at the parameter
  Vector3 markupTangent = {};       ///< the tangent of that segment
  float markupParameter = 0.0f;     ///< along the linked markup (integer part = segment)
  bool cameraLockPermitted = true;  ///< the state-control property of the aim camera
  // What the aim camera reads of the player's senses, combat and aim-assist records.
  uint32_t viewKey = 0;               ///< the render view it plays on
  InstanceHandle senseTarget = {0, 0};///< what sense 0 targets
  bool assistActive = false;          ///< the aim-assist record is engaged
  bool assistSticky = false;
  bool assistReset = false;
  InstanceHandle assistTarget = {0, 0};
  float assistStrength = 0.0f;        ///< 0..1
  float assistProfileWeight = 0.0f;   ///< profile mode 1's weight
  float turnProfileWeight = 0.0f;     ///< profile mode 4's weight
  int32_t aimProfileMode = 0;         ///< written by the player's targeting code
  bool lookAtPending = false;         ///< bit 2 of the combat flags
  Vector3 lookAtPoint = {};
  bool hasWeaponData = false;
  float lockBreakMagnitude = 1.0f;    ///< the weapon's stick magnitude that breaks a lock
  float lockCone = 180.0f;            ///< the weapon's lock cone, degrees
  // Of the player's object data.
  Vector3 eyeOffset = {};             ///< raises an attach point of 0
  float lookAtMinimumDistance = 0.0f;
  float lookAtProjectionDistance = 0.0f;
};

class CameraFollowedPlayers {
 public:
  virtual ~CameraFollowedPlayers() = default;
  /// Fills `out` for a player instance; false (out untouched) for any other.
  virtual bool Read(const Instance& instance, FollowedPlayerReadout* out) = 0;
  /// The world point the player aims at on the target.
  virtual Vector3 AimPoint(const Instance& player, const Instance& target) = 0;
  /// Sets (or clears, with an empty handle) the camera lock target of the player's combat
  /// record and clears its camera-lock scratch.
  virtual void SetCameraLockTarget(const Instance& player, InstanceHandle target) = 0;
  /// Ends the player's aim assist.
  virtual void ReleaseAimAssist(const Instance& player) = 0;
  /// Recomputes the player's aim from the view's camera.
  virtual void UpdateAimFromCamera(const Instance& player) = 0;
};
ServiceSlot<CameraFollowedPlayers>& CameraFollowedPlayersSlot();

class CameraSessionServices {
 public:
  virtual ~CameraSessionServices() = default;
  /// True when no multiplayer network layer is active.
  virtual bool IsOffline() = 0;
  /// The game rules' camera-lock flag (true offline).
  virtual bool AllowsCameraLock() = 0;
  /// Whether the point lies inside the view of that key (beyond its near distance).
  virtual bool IsPointInView(uint32_t viewKey, const Vector3& point, float margin) = 0;
};
ServiceSlot<CameraSessionServices>& CameraSessionServicesSlot();

/// True when the instance's object is flagged as a player character.
bool IsPlayerInstance(const Instance& instance);

}  // namespace zyn
