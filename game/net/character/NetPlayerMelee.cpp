// The melee eligibility tests of a session and the co-operative rules' queries over every
// replicated player.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayerLookups.h"
#include "game/net/character/NetPlayerWorld.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/character/NetPlayer.h"
#include "net/objects/DOIterator.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

/// The team of the co-operative rules' players.
constexpr int32_t kCoopTeam = 4;

/// The instance's forward axis: the negated second row of its transform.
Vector3 Forward(const Instance& instance) {
  Matrix transform{};
  instance.GetWorldMatrix(transform);
  return Vector3{-transform.m[1][0], -transform.m[1][1], -transform.m[1][2], 0.0f};
}

// The order of the arguments sets the sign: the rear test passes target first to get the direction
// from target to attacker.
Vector3 Between(const Instance& from, const Instance& to) {
  return Vector3{to.position.x - from.position.x, to.position.y - from.position.y, to.position.z - from.position.z, 0.0f};
}

float Square(float value) { return value * value; }

/// Calls `visit` with the instance of every replicated player that is a team player.
template <class Visit>
void ForEachTeamPlayer(Visit visit) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  const uint32_t classId = NetPlayer::StaticClassId();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    // The walk meets objects of other classes too, so the static_cast below is valid only after
    // this exact class match.
    if (it.GetCurrentHandle().GetClassId() != classId) continue;
    Instance* instance = static_cast<NetPlayer*>(it.GetCurrent())->GetGameInstance();
    if (instance != nullptr && world.IsPlayerCharacter(*instance) && world.TeamNumber(*instance) == kCoopTeam) visit(*instance);
  }
}

}  // namespace

// The angle is the full width of the cone, half to each side: 90 degrees gives a threshold of cos
// 45, about 0.707. Height is dropped from the direction to `b`, so a target above or below still
// counts by its heading. If both stand at the same x and y, the direction is zero and the dot
// product 0, which passes only for cones of 180 degrees or more.
bool NetPlayer::IsFacing(const Instance& a, const Instance& b, float angleDegrees) {
  Vector3 toward = Between(a, b);
  toward.z = 0.0f;
  toward.NormalizeXYOrZero();
  const Vector3 forward = Forward(a);
  return Dot3(toward, forward) >= Cos(angleDegrees * 0.5f * kRadiansPerDegree);
}

// Each end is raised by its own instance's eye height, so the ray runs from eye to eye and not
// along the ground.
bool NetPlayer::HasLineOfSight(Instance& a, Instance& b) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  Vector3 from = a.position;
  Vector3 to = b.position;
  from.z += world.Tuning(a, kTuningEyeHeight);
  to.z += world.Tuning(b, kTuningEyeHeight);
  return world.IsRayClear(from, to, b);
}

bool NetPlayer::CanMeleeFromFront(Instance* attacker, Instance* target) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (attacker == nullptr || !world.IsPlayerCharacter(*attacker) || target == nullptr || world.RefusesMelee(*target)) {
    return false;
  }
  // A downed player is accepted at once, without the range, facing, platform or sight tests that
  // follow.
  if (world.IsPlayerCharacter(*target) && world.ReadProperty(*target, kPropertyDowned, false)) return true;
  // The && chain stops at the first failure, which leaves the ray test for pairs that passed
  // everything else. Distances are compared squared, so the tuned range is squared as well.
  return world.ReadProperty(*target, kPropertyMeleeHittable, false) && !world.IsProtected(*target) &&
         world.ReadProperty(*attacker, kPropertyFrontMeleeReady, true) &&
         Between(*attacker, *target).LengthSquared() <= Square(world.Tuning(*attacker, kTuningFrontRange)) &&
         IsFacing(*attacker, *target, world.Tuning(*attacker, kTuningFrontFacing)) &&
         world.MovingPlatformOf(*attacker) == world.MovingPlatformOf(*target) && HasLineOfSight(*attacker, *target);
}

// After the shared refusals there are two separate ways to succeed: a pouncing attacker is judged
// by facing and height alone, any other by range, rear angle, facing and line of sight.
bool NetPlayer::CanMeleeFromBehind(Instance* attacker, Instance* target) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (attacker == nullptr || !world.IsPlayerCharacter(*attacker) || target == nullptr || world.RefusesMelee(*target)) {
    return false;
  }
  // These extra conditions hold for player targets only: they need a replicated player, must not
  // be downed and must share the attacker's attachment. Other targets skip them.
  const bool targetIsPlayer = world.IsPlayerCharacter(*target);
  if (targetIsPlayer && (NetPlayerOf(target) == nullptr || world.ReadProperty(*target, kPropertyDowned, false) ||
                         world.AttachmentOf(*attacker) != world.AttachmentOf(*target))) {
    return false;
  }
  if (!world.ReadProperty(*target, kPropertyMeleeHittable, false) || world.IsProtected(*target)) return false;
  // This branch gives the final answer for a pouncing attacker with a current target, so a failure
  // here does not fall through to the ordinary rear test. The attacker must be lower than the
  // target, and a target player who is pouncing at a target too is excluded.
  if (world.CurrentTarget(*attacker) != nullptr && world.IsInState(*attacker, kPounceStateGroup, kPounceState)) {
    const bool targetPounces = targetIsPlayer && world.CurrentTarget(*target) != nullptr &&
                               world.IsInState(*target, kPounceStateGroup, kPounceState);
    return IsFacing(*attacker, *target, world.Tuning(*attacker, kTuningPounceFacing)) &&
           attacker->position.z < target->position.z && !targetPounces;
  }
  if (Between(*attacker, *target).LengthSquared() > Square(world.Tuning(*attacker, kTuningBehindRange))) return false;
  // The tuning values are read from the attacker, but the target's guarded property picks which of
  // the two angles applies.
  const float rearAngle = world.ReadProperty(*target, kPropertyRearGuarded, false)
                              ? world.Tuning(*attacker, kTuningGuardedRearAngle)
                              : world.Tuning(*attacker, kTuningRearAngle);
  Vector3 fromTarget = Between(*target, *attacker);
  fromTarget.NormalizeOrZero();
  const float behind = Dot3(fromTarget, Forward(*target));
  // Straight behind the target the dot product is -1, at its side 0. With a rear angle of 90
  // degrees the limit is about -0.707, so the attacker must be within 45 degrees of the line
  // directly behind. Unlike IsFacing, this direction keeps its height difference, so standing far
  // above or below weakens the match.
  return behind <= -Cos(rearAngle * 0.5f * kRadiansPerDegree) &&
         IsFacing(*attacker, *target, world.Tuning(*attacker, kTuningBehindFacing)) && HasLineOfSight(*attacker, *target);
}

bool NetPlayer::AllTeamPlayersFlagged() {
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (world.PlayerCount() == 0) return false;
  uint32_t collected = 0;
  bool all = true;
  // After the first unflagged player the property is no longer read, but the walk goes on. The
  // count separates "all flagged" from "no team player found", which answers false.
  ForEachTeamPlayer([&](Instance& player) {
    ++collected;
    all = all && world.ReadProperty(player, kPropertyCoopFlagged, false);
  });
  return collected != 0 && all;
}

bool NetPlayer::AnyTeamPlayerInRespawnState() {
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (world.PlayerCount() == 0) return false;
  bool any = false;
  ForEachTeamPlayer([&](Instance& player) { any = any || world.ReadProperty(player, kPropertyRespawnState, false); });
  return any;
}

// With no players, or none on the team, nobody lacks the notice and the answer is true, the
// opposite of AllTeamPlayersFlagged.
bool NetPlayer::AllTeamPlayersHaveNotice(uint32_t key) {
  NetPlayerWorld& world = GetNetPlayerWorld();
  if (world.PlayerCount() == 0) return true;
  bool all = true;
  ForEachTeamPlayer([&](Instance& player) { all = all && world.HasNotice(player, key); });
  return all;
}

}  // namespace zyn
