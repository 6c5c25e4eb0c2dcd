#pragma once
// The projectile rules of an object, as its object data holds them (the definition of its
// "ProjectileResponseComponent"): which projectile hits count for the rule queries of the
// weapon and object code, and when a hit may be celebrated.
//
//   const auto* rules = static_cast<const zyn::ProjectileRulesData*>(definition);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// One projectile rule.
struct ProjectileRule {
  /// Tests a matching rule runs on the target.
  enum TestKind : int32_t { kNoTest = 0, kHealthAccepts = 1, kLethalWithoutRemainder = 2, kNotLethal = 3 };
  int32_t locationClass;  ///< the hit's class (its low 7 bits)
  int32_t hitKey;         ///< the hit's segment key
  int32_t value1;         ///< the first rule query's answer
  int32_t value2;         ///< the second rule query's answer
  uint16_t projectileObjectId;  ///< 0: any projectile
  uint8_t anyLocation;          ///< skips the class and key
  uint8_t pad0;
  int32_t testKind;
  uint8_t everyProjectile;  ///< else only projectiles of the marked kind
  uint8_t pad1[3];
};
static_assert(sizeof(ProjectileRule) == 28);
static_assert(offsetof(ProjectileRule, testKind) == 20 && offsetof(ProjectileRule, everyProjectile) == 24);

/// One key rule: whether hits on a segment key are allowed.
struct ProjectileKeyRule {
  /// How the rule allows its key; any other kind ends the list.
  enum Kind : int32_t { kAlways = 0, kHealthAccepts = 1, kHealthRefuses = 2 };
  /// The kind the list's closing entry carries.
  static constexpr int32_t kEndOfList = -1;
  /// The most entries ever read: the list carries no count, so a list that is not closed
  /// within this many entries is taken as ending there.
  static constexpr uint32_t kMaxRules = 64;
  int32_t key;
  int32_t kind;
};
static_assert(sizeof(ProjectileKeyRule) == 8);

/// The rules record.
struct ProjectileRulesData {
  int32_t ruleCount;
  Ptr32<const ProjectileRule> rules;
  uint8_t shooterCheck;
  uint8_t targetMustLive;
  uint8_t shooterRule;
  uint8_t timeRule;
  uint8_t distanceRule;
  uint8_t pad0[3];
  float minDistance;
  float maxDistance;
  uint8_t crowdRule;
  uint8_t pad1[3];
  float crowdRadius;
  uint8_t celebrateLethal;
  uint8_t celebrateSpecial;
  uint8_t celebrateAlways;
  uint8_t pad2[5];
  Ptr32<const ProjectileKeyRule> keyRules;  ///< closed by an entry of kind kEndOfList
  uint8_t lethalCheck;
  uint8_t celebrateUnforced;
  uint8_t keyRulesEnabled;
  uint8_t pad3;
};
static_assert(sizeof(ProjectileRulesData) == 48);
static_assert(offsetof(ProjectileRulesData, minDistance) == 16 && offsetof(ProjectileRulesData, crowdRadius) == 28);
static_assert(offsetof(ProjectileRulesData, celebrateLethal) == 32 && offsetof(ProjectileRulesData, keyRules) == 40);
static_assert(offsetof(ProjectileRulesData, lethalCheck) == 44 && offsetof(ProjectileRulesData, keyRulesEnabled) == 46);

}  // namespace zyn
