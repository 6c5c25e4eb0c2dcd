/*
 * Fills a 3D mover's tune with defaults and clamps the two values that have a lower limit.
 * Lengths, speeds and push gains are multiplied by the world scale when the reset runs, so a tune
 * keeps the unit length it was reset under.
 */
#include "bfx/mover/mover3d/Mover3DTune.h"

#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr float kShortestAccelerationTime = 0.33333334f;
constexpr float kTightestTurnRadius = 0.1f;  // unit lengths

}  // namespace

void ResetMover3DTune(Mover3DTune* tune) {
  const float u = GetWorldScale();
  *tune = Mover3DTune{};
  tune->bodyRadius = u;
  tune->outerMargin = u / 5.0f;
  tune->innerMargin = u / 5.0f;
  tune->basePush = 2.0f * u;
  tune->outerPushGain = 6.0f * u;
  tune->innerPushGain = 20.0f * u;
  tune->bulk = 1.0f;
  // With all bits set in both words, nodes with default tunes pass each other's neighbour filter.
  tune->nodeFlags = 0xFFFFFFFFu;
  tune->nodeMask = 0xFFFFFFFFu;
  tune->arrivalRadius = 5.0f * u;
  tune->volumeFilter = 0xFFFFFFFFu;
  tune->reportNoVelocity = 0;
  tune->maximumSpeed = 4.0f * u;
  tune->accelerationTime = 1.0f;
  tune->minimumTurnRadius = 2.0f * u;
  tune->turnAcceleration = 360.0f;
  tune->levelRoll = true;
  tune->departure = kDepartTowardTarget;
  tune->rollRate = 180.0f;
  tune->hover = false;
  tune->hoverSpeedFraction = 1.0f;
  tune->hoverRadius = u;
  tune->hoverLayerHeight = -1.0f;
}

void ValidateMover3DTune(Mover3DTune* tune) {
  tune->minimumTurnRadius = MaxFloat(tune->minimumTurnRadius, kTightestTurnRadius * GetWorldScale());
  // An acceleration time of 0.1 becomes 1/3, which limits the mean acceleration to three times the
  // maximum speed per second.
  tune->accelerationTime = Clamp(tune->accelerationTime, kShortestAccelerationTime, kMaxFloat);
}

}  // namespace bfx
