#pragma once
// The game's game-flag record: the engine's record with the projectile rules of the
// instance's object. The rules decide which rule a projectile hit matches (cached for the
// frame by hit key) and so the values the weapon and object code query; the flag state says
// whether the instance's game flag is on; celebrating marks the target of a projectile
// celebration for its listeners and scripts.
//
//   zyn::InstallGameFlagComponents();                       // start-up: births make these
//   auto* flags = static_cast<zyn::GameFlagComponent_VN9*>(instance->gameFlags);
//   int32_t value = flags->GetRuleValue1(*projectile, hit, now);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/shell/gameflags/ProjectileRules.h"
#include "game/shell/gameflags/ProjectileTargets.h"

namespace zyn {

/// A projectile hit as the celebration decision reads it: the instance hit, the instance
/// whose damage it deals, and the two points of its segment.
struct CelebrationHit {
  Instance* target;
  Instance* source;
  Vector3 start;
  Vector3 end;
};

class GameFlagComponent_VN9 final : public GameFlagComponent {
 public:
  /// Bit of the object header's first flag word that decides an undetermined flag state.
  static constexpr uint32_t kHeaderGameFlag = 1u << 25;
  /// The rule queries' answers when nothing matches.
  static constexpr int32_t kNoRuleValue1 = -1;
  static constexpr int32_t kNoRuleValue2 = 0;

  /// Stores the rules (null: none) and gives them a fresh look-up cache.
  void AttachRules(const ProjectileRulesData* rules) { SetProjectileResponse(rules); }
  /// The forced states by the forcing node's mode (0 to 11).
  void SetForcedMode(uint32_t mode, bool flag) { ForceCelebrationState(mode, flag); }
  /// True for flag state 1 or 2, false for 0; otherwise the owner's object header decides.
  bool IsFlagSet() const;

  /// The rule the projectile's hit matches, or null: the frame's cache (entries stamped
  /// `now`, the game clock in milliseconds) first, then the rules in order.
  const ProjectileRule* FindRule(Instance& projectile, const ProjectileHit& hit, int32_t now);
  /// The matched rule's first value (-1 without rules or match) and second value (0).
  int32_t GetRuleValue1(Instance& projectile, const ProjectileHit& hit, int32_t now);
  int32_t GetRuleValue2(Instance& projectile, const ProjectileHit& hit, int32_t now);

  /// True when the key rules are off (or there are no rules), else when one of the key's
  /// rules allows it: kind 0 always, kind 1 when the owner's health accepts the key, kind 2
  /// when it refuses it or the owner has no health.
  bool IsKeyAllowed(int32_t key) const;

  /// True when the rules check no lethality (or there are none), else whether the
  /// projectile's simulated hit leaves the owner without health.
  bool IsLethal(Instance& projectile, const ProjectileHit& hit);

  /// Switches celebrating off, then whether a hit of the shooter (with an optional second
  /// instance and shooter data) may be celebrated on the owner: forced by the target's
  /// switch A or a shooter-side switch B, else only with rules that allow it unforced; ruled
  /// out by a shooter-side state B of 6, the target's state A of 4 and the shooter rule; an
  /// unforced hit also passes the time (`now`, the game clock), shooter, alive, distance and
  /// crowd rules the rules switch on.
  bool IsCelebrationEligible(Instance& shooter, Instance* second, Instance* shooterData, int32_t now);

  /// Whether a hit on the owner celebrates: it must be the owner's and shorter than the
  /// celebration target's range; with rules, the source's damage is simulated on the owner
  /// and the hit celebrates always, plainly, on a special result or on a lethal one as the
  /// rules and the forced states of the owner and the three instances say.
  bool DecideCelebration(const CelebrationHit& hit, Instance* shooter, Instance* second, Instance& celebrationTarget);

  /// What the last projectile hit left: its raw damage and its hit-location value.
  int32_t lastProjectileDamage = 0;
  int32_t lastProjectileLocation = 0;

  /// Switches celebrating: turning it on raises "ProjectileCelebrationVictim" on the owner;
  /// the owner's "instance_projectioncelebrationtarget" variable follows the flag.
  void SetCelebrating(bool on);

 private:
  const ProjectileRulesData* Rules() const { return static_cast<const ProjectileRulesData*>(projectileResponse); }
  bool Matches(const ProjectileRule& rule, Instance& projectile, const ProjectileHit& hit);
};

/// Makes every new instance's game-flag record the game's and installs the projectiles' hit
/// rules that read it (start-up).
void InstallGameFlagComponents();

}  // namespace zyn
