/*
 * Sets the default goto options, brings their distances into range for a given mover, and turns
 * the requested facing into a space's frame.
 */
#include "bfx/mover/tune/GoalOptions.h"

#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/TuneClamp.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// The default allowed stop distance, in U.
constexpr float kAllowedToStopUnits = 2.0f;
/// The allowed stop distance is at least this share of the mover's radius.
constexpr float kLeastStopShareOfRadius = 0.25f;

}  // namespace

GoalOptions::GoalOptions()
    : m_allowedToStopDist(kAllowedToStopUnits * GetWorldScale()),
      m_desiredStopDist(0.0f),
      m_stopAtGoal(1),
      m_skipNeighbourStop(0),
      m_useGivenFacing(0),
      m_givenFacing{0.0f, 0.0f, 0.0f} {}

void GoalOptions::Validate(const MoverTune& tune) {
  // Has to come before the clamp, which would otherwise raise a negative distance only to a
  // quarter of the radius.
  if (m_allowedToStopDist < 0.0f) m_allowedToStopDist = kAllowedToStopUnits * GetWorldScale();
  m_desiredStopDist = ClampTuneValue(m_desiredStopDist, 0.0f, kMaxFloat);
  // For a radius of 10 U the floor is 2.5 U, so even the default of 2 U is raised.
  m_allowedToStopDist = ClampTuneValue(m_allowedToStopDist, tune.m_radius * kLeastStopShareOfRadius, kMaxFloat);
}

// Works on a copy and changes only the facing; the distances carry over unscaled.
GoalOptions GoalOptionsInSpace(const GoalOptions& options, const Space& space) {
  GoalOptions local = options;
  local.m_givenFacing = Vec3Normalize(TransformDirection(options.m_givenFacing, space.GetWorldToSpace()));
  return local;
}

}  // namespace bfx
