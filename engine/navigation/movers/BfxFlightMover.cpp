/*
 * Wraps one middleware 3D mover for the game, converting vectors and orientations on the way in
 * and out. Create lays the settings over a default tune, makes the mover and hands it to the
 * wrapper, which owns it and destroys it at the end. The other methods pass straight through to
 * that mover, so the wrapper needs a non-null one.
 */
#include "engine/navigation/movers/BfxFlightMover.h"

#include <limits>

#include "bfx/mover/mover3d/Mover3D.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "engine/navigation/NavGameCalls.h"
#include "engine/navigation/NavVectors.h"

namespace zyn {

namespace {

/// A set value: positive and finite (NaN fails both tests).
void Keep(float value, float* into) {
  if (value > 0.0f && value <= std::numeric_limits<float>::max()) *into = value;
}

}  // namespace

bfx::Mover3DTune FlyerTuneFrom(const NavFlyerSettings& settings) {
  bfx::Mover3DTune tune;
  // Defaults go in first, so a setting left at 0 keeps the middleware's value.
  bfx::ResetMover3DTune(&tune);
  Keep(settings.maximumSpeed, &tune.maximumSpeed);
  Keep(settings.accelerationTime, &tune.accelerationTime);
  Keep(settings.minimumTurnRadius, &tune.minimumTurnRadius);
  Keep(settings.turnAcceleration, &tune.turnAcceleration);
  Keep(settings.rollRate, &tune.rollRate);
  Keep(settings.arrivalRadius, &tune.arrivalRadius);
  Keep(settings.bodyRadius, &tune.bodyRadius);
  Keep(settings.hoverSpeedFraction, &tune.hoverSpeedFraction);
  Keep(settings.hoverRadius, &tune.hoverRadius);
  if (settings.volumeFilter != 0) tune.volumeFilter = settings.volumeFilter;
  tune.hover = (settings.flags & NavFlyerSettings::kHover) != 0;
  // This flag is a negative: with it clear, roll levelling is on. Both switches are written
  // whatever the defaults say.
  tune.levelRoll = (settings.flags & NavFlyerSettings::kNoLevelRoll) == 0;
  return tune;
}

std::unique_ptr<NavFlightMover> BfxFlightMover::Create(const NavFlyerSettings& settings, const Vector3& position,
                                                       const Vector3& forward, const Vector3& up) {
  // Held from the space test to the mover's creation, so the two see the same space.
  const bfx::MiddlewareLock lock;
  if (bfx::GetDefaultSpace() == nullptr) return nullptr;
  // The space's 3D movement module may be absent: then no flyer is made.
  bfx::Mover3D* mover =
      bfx::CreateMover3D(ToVec3(position), bfx::LookRotation(ToVec3(forward), ToVec3(up)), FlyerTuneFrom(settings));
  if (mover == nullptr) return nullptr;
  return std::make_unique<BfxFlightMover>(mover);
}

BfxFlightMover::~BfxFlightMover() { bfx::DestroyMover3D(mover_); }

void BfxFlightMover::Goto(const Vector3& goal) { mover_->GotoPos3D(ToVec3(goal), bfx::kStopAtGoal, false); }

void BfxFlightMover::SetPaused(bool paused) {
  // Remembered here because IsPaused answers from this copy, not from the mover.
  paused_ = paused;
  mover_->SetFrozen3D(paused);
}

Vector3 BfxFlightMover::GetPosition() const { return FromVec3(mover_->GetPosition3D()); }

Quaternion BfxFlightMover::GetOrientation() const {
  bfx::PlacementRecord placement;
  // Only the orientation is filled in; the record serves as the carrier for the conversion.
  placement.orientation = mover_->GetOrientation3D();
  Quaternion out;
  PlacementToQuaternion(&out, placement);
  return out;
}

Vector3 BfxFlightMover::GetVelocity() const { return FromVec3(mover_->GetVelocity3D()); }

// Arrival is read from the mover being idle, with no distance measured here.
bool BfxFlightMover::HasReachedGoal() const { return mover_->IsIdle3D(); }

}  // namespace zyn
