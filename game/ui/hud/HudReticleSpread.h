#pragma once
// The reticle's spread while the player aims: a charging weapon (a bow being drawn) fills its
// charge up to its longest charge and narrows as it fills; a released charge shrinks away, an
// overcharge grows it back; moving opens the reticle by up to a third, the spread following
// the movement a step a frame. The state lives in the reticle element's charge values.
//
//   const float percent = zyn::StepReticleSpread(record.reticleElement, input, tuning);

#include "game/ui/hud/ReticleElement.h"

namespace zyn {

/// Where the reticle element keeps the spread's state.
enum ReticleSpreadValue : uint32_t { kReticleSpread = 0, kReticleSpreadTarget = 1, kReticleCharge = 2, kReticleOvercharge = 3 };

/// The largest movement part, a third of the reticle's spread.
inline constexpr float kReticleMovementScale = 33.333333f;
inline constexpr float kReticleMovementMost = 33.333332f;
/// Speeds at or below this are standing still.
inline constexpr float kReticleStillSpeed = 0.1f;
inline constexpr float kReticleSpreadMost = 100.0f;

struct ReticleSpreadInput {
  float frameSeconds = 0.0f;
  bool charging = false;          ///< the weapon is being drawn
  float longestCharge = 0.0f;     ///< seconds; 0 or below: the weapon does not charge
  float speed = 0.0f;             ///< the player's speed
  float maxSpeed = 0.0f;          ///< her state control's maximum speed
};

/// The global UI information's spread steps (3, 12 and 6 without it).
struct ReticleSpreadTuning {
  float grow = 3.0f;
  float shrink = 12.0f;
  float speedStep = 6.0f;
};

/// Steps the spread one frame; the spread percent, 0 to 100.
float StepReticleSpread(ReticleElement& reticle, const ReticleSpreadInput& input, const ReticleSpreadTuning& tuning);

}  // namespace zyn
