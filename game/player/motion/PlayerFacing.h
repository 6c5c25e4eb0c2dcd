#pragma once
// The player's facing request: what her activities ask her to face (a heading, a direction,
// a direction with its up, a point, her current orientation, or a turn by a heading rate)
// with the rates of the turn and a spin. The activities fill it; the player's own update
// turns her toward it. The request keeps a changed flag and the orientation it last worked
// out, so GetTargetOrientation is computed once per change.
//
//   player.facing.FaceHeading(heading);
//   player.facing.SetTurnRate(0.2f);
//   zyn::Matrix target = player.facing.GetTargetOrientation(*player.instance);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

class PlayerFacing {
 public:
  /// Request modes.
  enum Mode : uint32_t { kNone = 0, kPoint = 1, kHeading = 2, kDirection = 3, kHold = 4, kTurnByRate = 5 };

  /// Turn curves: four of the goal's own table, then the custom one a state gives.
  static constexpr uint32_t kTableCurves = 4;
  static constexpr uint32_t kCustomCurve = kTableCurves;

  /// No request (the orientation is the instance's own).
  void Clear();
  /// Identity rotations, zero rates, offsets and delay, the first curve of the table.
  void Reset();
  /// A curve of the table (0-3); a higher number keeps the custom curve in force.
  void SelectTurnCurve(uint32_t number);
  /// A curve of the state's own, in force as the custom curve.
  void UseCustomCurve(uint32_t curveWord);
  /// The rotation about the vertical axis by the heading (wrapped into -pi..pi).
  void FaceHeading(float heading);
  /// Along a direction (its horizontal part decides the heading), and with an up vector.
  void FaceDirection(const Vector3& direction);
  void FaceDirectionWithUp(const Vector3& direction, const Vector3& up);
  /// Toward a world point.
  void FacePoint(const Vector3& point);
  /// Her current orientation, taken from the instance now.
  void HoldCurrent(const Instance& instance);
  /// Turns by a heading rate (radians per frame) each frame.
  void RotateByHeading(float rate);
  /// One rate (radians) into the three first-rate or second-rate fields.
  void SetTurnRate(float rate);
  void SetSecondTurnRate(float rate);
  /// One spin rate into the three spin fields, with the spin flag.
  void SetSpin(float rate, bool flag);
  /// The whole spin record (three rates and a fourth word) with the spin flag.
  void SetSpinRecord(const Vector3& spin, bool flag);
  void SetModeWord(int32_t word) {
    modeWord = word;
    changed = 1;
  }
  /// The three first-rate fields.
  const Vector3& GetTurnRates() const { return turnRates; }
  /// The orientation the request asks for (rows: side, -forward, up), worked out again only
  /// after a change; the instance's own orientation without a request.
  Matrix GetTargetOrientation(const Instance& instance);

  uint32_t mode = kNone;
  float heading = 0.0f;
  Vector3 direction = {};
  Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  Vector3 point = {};
  float headingRate = 0.0f;
  Vector3 turnRates = {};
  Vector3 secondRates = {};
  Vector3 spin = {};
  uint8_t spinFlag = 0;
  Vector3 turnSpeed = {};       ///< its three turn speeds (radians), signed by the turn's direction
  uint8_t turnSpeedFlag = 0;    ///< 1: the turn takes the shorter way
  Vector3 turnOffset = {};
  float turnDelay = 0.0f;
  uint8_t delayFlag = 0;
  uint32_t turnCurve = 0;       ///< 0-3 the table's, kCustomCurve the custom one
  uint32_t customCurve = 0;     ///< the custom curve's 32-bit data word (0: none)
  int32_t modeWord = 0;
  uint8_t changed = 1;
  Matrix stored = {};
};

/// The orientation frame that faces `forward` (rows: side, -forward, up), the forward kept
/// perpendicular to up; a forward along up keeps the identity's side axis.
Matrix FacingFrame(const Vector3& forward, const Vector3& up);

}  // namespace zyn
