#pragma once
// The options of a goto as the game gives them (world axes): how near the goal the walker
// may stop, where it would rather stop, whether it stops at all, and a facing to take at the
// goal. The mover turns them into its space's frame when the goto comes and validates a copy
// each time it plans.
//
//   bfx::GoalOptions options;                       // 2 U, 0, stop, no facing
//   bfx::GoalOptions local = bfx::GoalOptionsInSpace(options, space);
//   local.Validate(tune);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class Space;
struct MoverTune;

struct GoalOptions {
  /// 2 U at the current unit length; stop at the goal, no facing.
  GoalOptions();

  /// A negative allowed distance becomes 2 U; the desired distance is clamped to
  /// [0, largest float], then the allowed one to [a quarter of the tune's radius, largest
  /// float] (a NaN stays as it is).
  void Validate(const MoverTune& tune);

  /// Within this of the goal the walker may stop.
  float m_allowedToStopDist;
  /// Where it would rather stop short of the goal; 0: at the goal.
  float m_desiredStopDist;
  /// Brake to rest at the goal; off: the walker may pass through it.
  uint8_t m_stopAtGoal;
  /// Stop even where neighbours stand at the goal.
  uint8_t m_skipNeighbourStop;
  /// Take m_givenFacing at the goal.
  uint8_t m_useGivenFacing;
  Vec3 m_givenFacing;
};

/// The options with their facing turned from world axes into the space's and normalised
/// (one shorter than 2^-63 becomes zero).
GoalOptions GoalOptionsInSpace(const GoalOptions& options, const Space& space);

}  // namespace bfx
