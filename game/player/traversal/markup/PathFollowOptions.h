#pragma once
// The option-driven follow of a traversal activity along the player's current markup: 17
// option bytes choose how she moves along it, where she is placed and how she turns.
// What the follow asks of parts not built yet (the state controller's path speed and
// forced-movement test, her pivot bone, her in-air velocity, her mirror byte, the climbing
// alignment and her movement record) goes through PathFollowServices; its least form
// answers none of them.
//
//   zyn::PathFollowOptions options{};
//   options.on[zyn::PathFollowOptions::kMoveByStep] = 1;
//   options.on[zyn::PathFollowOptions::kHeadAlongPath] = 1;
//   player.ApplyPathFollowOptions(options);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Player;
struct Markup;

/// The activity's 17 follow-option bytes, in record order (non-zero: on).
struct PathFollowOptions {
  enum Option : uint32_t {
    kFaceAwayFromSide = 0,
    kHeadAlongPath = 1,
    kFaceMarkup = 2,
    kMirroredOrient = 3,
    kOrientToMarkup = 4,
    kSnapToPoint = 5,
    kSnapToAttachOrigin = 6,
    kMoveByStep = 7,
    kMoveByCollisionOffset = 8,
    kMoveByMarkupPoint = 9,
    kRefreshPathVectors = 10,
    kMoveTransfer = 11,
    kSecondPath = 12,
    kClimbAlign = 13,
    kMoveInset = 14,
    kMoveByOffset = 15,
    kInAirVelocity = 16,
    kCount = 17
  };
  uint8_t on[kCount] = {};
};
static_assert(sizeof(PathFollowOptions) == PathFollowOptions::kCount);

class PathFollowServices {
 public:
  virtual ~PathFollowServices() = default;
  /// Her state controller's path speed (0: no step).
  virtual float PathSpeed(Player& player) = 0;
  /// Her pivot bone's world position; false without one (her position is used).
  virtual bool PivotBonePosition(Player& player, Vector3* out) = 0;
  /// Her in-air record's velocity.
  virtual Vector3 InAirVelocity(Player& player) = 0;
  /// Her mirror byte.
  virtual bool Mirrored(Player& player) = 0;
  /// The state control's forced-movement test.
  virtual bool AcceptsForcedMovement(Player& player) = 0;
  /// The state control's climbing alignment on the markup; false: none.
  virtual bool ClimbAlignment(Player& player, const Markup& markup, float* x) = 0;
  /// Her movement record takes the snap to the point.
  virtual void TakeSnap(Player& player, const Vector3& snap) = 0;
};

class LeastPathFollowServices final : public PathFollowServices {
 public:
  float PathSpeed(Player&) override { return 0.0f; }
  bool PivotBonePosition(Player&, Vector3*) override { return false; }
  Vector3 InAirVelocity(Player&) override { return {}; }
  bool Mirrored(Player&) override { return false; }
  bool AcceptsForcedMovement(Player&) override { return false; }
  bool ClimbAlignment(Player&, const Markup&, float*) override { return false; }
  void TakeSnap(Player&, const Vector3&) override {}
};

ServiceSlot<PathFollowServices>& PathFollowServicesSlot();
inline PathFollowServices& GetPathFollowServices() { return PathFollowServicesSlot().Get(); }

}  // namespace zyn
