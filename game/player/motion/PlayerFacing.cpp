/*
 * Keeps one facing request at a time and turns it into an orientation matrix on demand. The Face,
 * Hold and Rotate calls store their input and a mode, and GetTargetOrientation builds the frame
 * from them through FacingFrame. The result stays in stored until a call raises changed again, so
 * code that writes the request fields directly must raise it too. The turn rates, spin and curve
 * settings are only kept here and play no part in the matrix.
 */
#include "game/player/motion/PlayerFacing.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"

namespace zyn {

void PlayerFacing::Clear() {
  mode = kNone;
  changed = 1;
}

// The mode is left alone, so a request in force is worked out again; a direction request then
// gives the identity, its direction now being zero.
void PlayerFacing::Reset() {
  stored.SetIdentity();
  direction = {};
  up = {0.0f, 0.0f, 1.0f, 0.0f};
  headingRate = 0.0f;
  turnRates = secondRates = spin = turnSpeed = turnOffset = {};
  spinFlag = turnSpeedFlag = delayFlag = 0;
  turnDelay = 0.0f;
  turnCurve = 0;
  changed = 1;
}

void PlayerFacing::SelectTurnCurve(uint32_t number) { turnCurve = number < kTableCurves ? number : kCustomCurve; }

void PlayerFacing::UseCustomCurve(uint32_t curveWord) {
  customCurve = curveWord;
  turnCurve = kCustomCurve;
}

// The wrap takes 3.5 to about -2.783, the same heading the other way round.
void PlayerFacing::FaceHeading(float h) {
  heading = WrapAnglePi(h);
  mode = kHeading;
  changed = 1;
}

void PlayerFacing::FaceDirection(const Vector3& d) { FaceDirectionWithUp(d, {0.0f, 0.0f, 1.0f, 0.0f}); }

void PlayerFacing::FaceDirectionWithUp(const Vector3& d, const Vector3& u) {
  direction = d;
  up = u;
  mode = kDirection;
  changed = 1;
}

void PlayerFacing::FacePoint(const Vector3& p) {
  point = p;
  mode = kPoint;
  changed = 1;
}

// Fills stored at once and lowers changed, so later turns of the instance don't alter the held
// orientation.
void PlayerFacing::HoldCurrent(const Instance& instance) {
  instance.GetWorldMatrix(stored);
  stored.SetTranslation({});
  mode = kHold;
  changed = 0;
}

void PlayerFacing::RotateByHeading(float rate) {
  headingRate = rate;
  mode = kTurnByRate;
  changed = 1;
}

void PlayerFacing::SetTurnRate(float rate) { turnRates = {rate, rate, rate, 0.0f}; }

void PlayerFacing::SetSecondTurnRate(float rate) { secondRates = {rate, rate, rate, 0.0f}; }

void PlayerFacing::SetSpin(float rate, bool flag) {
  spin = {rate, rate, rate, spin.w};
  spinFlag = flag ? 1 : 0;
}

void PlayerFacing::SetSpinRecord(const Vector3& record, bool flag) {
  spin = record;
  spinFlag = flag ? 1 : 0;
}

Matrix FacingFrame(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward;
  const float along = Dot3(f, up);
  // Removes the part of forward along up, which needs a unit up: (3, 0, 4) with a vertical up
  // becomes (3, 0, 0).
  f = {f.x - up.x * along, f.y - up.y * along, f.z - up.z * along, 0.0f};
  Matrix frame;
  frame.SetIdentity();
  if (!f.IsNormalizable()) return frame;
  f.NormalizeOrZero();
  Vector3 side = Cross(up, f);
  side.NormalizeOrZero();
  frame.SetAxes(side, {-f.x, -f.y, -f.z, 0.0f}, up);
  return frame;
}

Matrix PlayerFacing::GetTargetOrientation(const Instance& instance) {
  // Without a request the cache is skipped, since the instance may have turned since the last
  // call.
  if (changed == 0 && mode != kNone) return stored;
  const Vector3 vertical = {0.0f, 0.0f, 1.0f, 0.0f};
  switch (mode) {
    case kHeading:
    case kTurnByRate: {
      const float h = mode == kHeading ? heading : WrapAnglePi(instance.rotation.z + headingRate);
      stored = FacingFrame(DirectionFromHeading(h), vertical);
      break;
    }
    case kDirection:
      stored = FacingFrame(direction, up);
      break;
    case kPoint: {
      // The height difference is dropped so that she stays level; a point straight above or below
      // gives the identity.
      const Vector3 to = {point.x - instance.position.x, point.y - instance.position.y, 0.0f, 0.0f};
      stored = FacingFrame(to, vertical);
      break;
    }
    case kHold:
      return stored;
    default:
      instance.GetWorldMatrix(stored);
      stored.SetTranslation({});
      return stored;
  }
  changed = 0;
  return stored;
}

}  // namespace zyn
