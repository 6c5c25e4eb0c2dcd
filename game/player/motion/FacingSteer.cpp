#include "game/player/motion/FacingSteer.h"

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/motion/PlayerFacing.h"
#include "game/player/motion/TurnDriver.h"

namespace zyn {

namespace facing_steer {

// A request without a rate turns her in one step: no axis is ever more than half a turn away.
constexpr float kAtOnce = kPi;
// The built-in curve that keeps full speed.
constexpr uint32_t kFullSpeedCurve = 0;

bool IsVertical(const Vector3& up) { return up.x == 0.0f && up.y == 0.0f && up.z > 0.0f; }

// Each axis at its rate, or at once where the request gives none.
Vector3 RatesOrAtOnce(const Vector3& rates) {
  const auto axis = [](float rate) { return rate != 0.0f ? rate : kAtOnce; };
  return {axis(rates.x), axis(rates.y), axis(rates.z), 0.0f};
}

// Turns her by the yaw rate each frame, with no target to stop at; false for a zero rate
// (a driver without speed and target would stand her upright onto the identity).
bool Spin(TurnDriver& driver, const Vector3& rates) {
  if (rates.z == 0.0f) return false;
  driver.ResetTarget();
  driver.SetTurnMode(TurnDriver::kTurnYaw);
  driver.SetMaxSpeedVector(rates, 0);
  return true;
}

}  // namespace facing_steer

void SteerTurnDriver(PlayerFacing& facing, TurnDriver& driver, const Instance& instance) {
  using namespace facing_steer;
  if (driver.CurrentPoint() == nullptr) driver.SetCurve(kFullSpeedCurve);
  switch (facing.mode) {
    case PlayerFacing::kHeading:
    case PlayerFacing::kDirection:
    case PlayerFacing::kPoint: {
      const bool ownUp = facing.mode == PlayerFacing::kDirection && !IsVertical(facing.up);
      driver.SetTargetFrame(facing.GetTargetOrientation(instance));
      driver.SetTurnMode(ownUp ? TurnDriver::kTurnAllAxes : TurnDriver::kTurnYaw);
      driver.SetMaxSpeedVector(RatesOrAtOnce(facing.turnRates), 0);
      return;
    }
    case PlayerFacing::kTurnByRate:
      if (Spin(driver, {0.0f, 0.0f, facing.headingRate, 0.0f})) return;
      break;
    case PlayerFacing::kNone:
      if (facing.spinFlag != 0 && Spin(driver, facing.spin)) return;
      break;
    default:
      break;
  }
  driver.HoldCurrentFrame();
}

}  // namespace zyn
