#pragma once
// Where a launched shot's path first meets something: the path is stepped frame by frame (the
// velocity loses its fade share, takes gravity, is held to the speed limit, then the position
// moves by it) and each step's segment is cast through the collision world. The preview of a
// trajectory draws the same steps, so what is drawn ends where the solver says it lands.
//
//   zyn::TrajectoryPath path{muzzle, velocity, -0.9492f * gravity, 0.0f, 100.0f, 64, mask, holder};
//   zyn::TrajectoryHit hit;
//   if (zyn::GetTrajectorySolver().Solve(path, &hit) && hit.kind == zyn::kTrajectoryBody) ...
//
// The solver sits behind an interface so a test can put a scripted path in force; the stepped
// solver over the game's collision world is the default.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What the path met: nothing within its steps, the world, or an instance (a body).
inline constexpr uint32_t kTrajectoryMissed = 0;
inline constexpr uint32_t kTrajectoryWorld = 1;
inline constexpr uint32_t kTrajectoryBody = 2;

/// The casts' collision mask when the caller names none: the shots' wide mask.
inline constexpr uint32_t kTrajectoryMask = 0xC7241B83;

struct TrajectoryPath {
  Vector3 start;
  Vector3 velocity;    ///< per frame
  float gravity;       ///< added to the vertical velocity each frame (negative: down)
  float fade;          ///< share of the velocity lost each frame, held to [0, 1]
  float speedLimit;    ///< the velocity's length is held to this; 0 or below: no limit
  uint32_t maxSteps;   ///< frames the path is followed
  uint32_t mask;       ///< collision mask of the casts
  Instance* ignore;    ///< not struck (the shooter)
};

/// What the path met (a run-time record).
struct TrajectoryHit {
  uint32_t kind = kTrajectoryMissed;
  Vector3 point = {};         ///< the hit, or the last position without one
  Vector3 velocity = {};      ///< the path's velocity on the step that met it
  float steps = 0.0f;         ///< whole steps before the hit plus the share of the step that hit
  InstanceHandle instance = {};  ///< kTrajectoryBody: the struck instance
  int32_t group = -1;         ///< the struck primitive's group, sub-group and kind; -1 none
  int32_t subGroup = -1;
  int32_t primKind = -1;
  uint32_t surface = 0;
  Vector3 bodyPosition = {};  ///< kTrajectoryBody: the struck instance's position and rotation
  Quaternion bodyRotation = {};
};

/// One frame of the path: fade, gravity, the speed limit, then the move.
void StepTrajectory(const TrajectoryPath& query, Vector3* position, Vector3* velocity);

class TrajectorySolver {
 public:
  virtual ~TrajectorySolver() = default;
  /// Follows the path for its steps; true when it met something (`out` says what), false with
  /// `out->point` at the path's last position.
  virtual bool Solve(const TrajectoryPath& query, TrajectoryHit* out) = 0;
};

/// The default: the path stepped through the game's collision world with the shots' ray.
class SteppedTrajectorySolver final : public TrajectorySolver {
 public:
  bool Solve(const TrajectoryPath& query, TrajectoryHit* out) override;
};

ServiceSlot<TrajectorySolver>& TrajectorySolverSlot();
inline TrajectorySolver& GetTrajectorySolver() { return TrajectorySolverSlot().Get(); }

}  // namespace zyn
