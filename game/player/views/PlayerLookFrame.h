#pragma once
// The player's look frame: the direction her head looks, worked out at most once per frame
// in one of five modes and turned toward its new direction at a limited rate; with it the
// cover target her cover tests read, and the view-cone and target-angle measures.
//
//   zyn::Matrix frame = head;                  // her head bone's matrix
//   player.ComputeLookFrame(&frame);           // row 2: where she looks
//   const zyn::Vector3 look = player.GetLookDirection();
//   if (zyn::IsPointInViewCone(*npc, point, 500.0f, 30.0f)) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct Markup;

/// The look step's modes: the caller's matrix, her head, her nearest threat, the stored
/// direction, her head kept level.
enum class LookMode : int32_t { kCaller = 0, kHead = 1, kThreat = 2, kStored = 3, kLevelHead = 4 };

/// The markup she takes cover at, where along it, and the two points of the record: the
/// reference point (where she is covered) and the point behind it she came from.
struct PlayerCoverTarget {
  Markup* markup = nullptr;
  InstanceHandle owner{0, 0};  ///< {0, 0}: a world markup
  float parameter = 0.0f;
  Vector3 reference = {};
  Vector3 second = {};
};

struct PlayerLookFrame {
  /// The rate limit's default turn, degrees per frame-time unit.
  static constexpr float kDefaultRateDegrees = 15.0f;

  int32_t mode = 0;             ///< a LookMode; other values act as kCaller
  Matrix cache = {};            ///< the frame last built
  uint32_t cacheFrame = 0;      ///< the frame counter value it was built at
  bool cacheValid = false;      ///< a frame has been built since she was made
  uint8_t rateLimit = 0;        ///< 1: the look turns at most by the rate each frame
  Vector3 storedDirection = {}; ///< the look of mode kStored
  PlayerCoverTarget cover;
};

/// True when the point lies strictly nearer the instance than `distance` and within `angle`
/// degrees of its forward direction.
bool IsPointInViewCone(const Instance& instance, const Vector3& point, float distance, float angle);

/// The weights of ScoreTargetAngles: a flag word (0 adds the distance term, else subtracts
/// it) and the factor of that term per 100 units.
struct TargetAngleWeights {
  int16_t flag = 0;
  float factor = 0.0f;
};

/// The angles (degrees) between `direction` and the directions from `origin` to `first`
/// and `second`, each moved by its distance times the factor / 100; 0 for a point at the
/// origin.
void ScoreTargetAngles(float* first, float* second, const TargetAngleWeights& weights, const Vector3& direction,
                       const Vector3& origin, const Vector3& firstPoint, const Vector3& secondPoint);

}  // namespace zyn
