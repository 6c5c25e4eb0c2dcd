/*
 * Looks up which projectile rule a hit on the owner matches, answers the key, lethality and flag
 * queries, and keeps the celebrating mark in step with a script variable. A hit query goes through
 * FindRule, which tries the record's cache for the current clock value and then tests the rules in
 * order, asking the ProjectileTargets in force about the projectile and the owner's health. The
 * cache holds pointers into the attached rules, so those rules must stay alive while they are
 * attached. Installation belongs before instances are created, since users of the record cast it
 * to this type without a check.
 */
#include "game/shell/gameflags/GameFlagComponentVN9.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// Flag states with a fixed answer.
constexpr int32_t kFlagOff = 0;
constexpr int32_t kFlagOn = 1;
constexpr int32_t kFlagOnSpecial = 2;
// The location class is the hit's low 7 bits.
constexpr uint32_t kLocationClassMask = 0x7F;
// Cache entries not yet used.
constexpr int32_t kUnusedTime = -1;

GameFlagComponent* CreateGameRecord() { return new GameFlagComponent_VN9(); }

}  // namespace

// States other than 0, 1 and 2 are undetermined and read bit 25 of the object header; without an
// owner or object data the answer is false.
bool GameFlagComponent_VN9::IsFlagSet() const {
  if (index == kFlagOn || index == kFlagOnSpecial) return true;
  if (index == kFlagOff) return false;
  return owner != nullptr && owner->objectData != nullptr && (owner->objectData->headerFlags & kHeaderGameFlag) != 0;
}

// All conditions must hold. The plain comparisons run before the tests that query health or
// simulate damage, so most of the cost falls only on rules that already fit.
bool GameFlagComponent_VN9::Matches(const ProjectileRule& rule, Instance& projectile, const ProjectileHit& hit) {
  ProjectileTargets& targets = ProjectileTargetsSlot().Get();
  if (rule.everyProjectile == 0 && !targets.IsMarkedProjectile(projectile)) return false;
  // Only the hit's class is masked, not the rule's: a hit class of 0x85 becomes 5 and fits a rule
  // holding 5.
  const bool located = rule.anyLocation != 0 || (static_cast<uint32_t>(rule.locationClass) ==
                                                     (hit.locationClass & kLocationClassMask) &&
                                                 rule.hitKey == hit.segmentKey);
  if (!located) return false;
  // A projectile without object data gets id 0, so it fits only rules that name no projectile id.
  const uint32_t projectileId = projectile.objectData != nullptr ? projectile.objectData->objectId : 0;
  if (rule.projectileObjectId != 0 && rule.projectileObjectId != projectileId) return false;
  switch (rule.testKind) {
    case ProjectileRule::kNoTest:
      return true;
    case ProjectileRule::kHealthAccepts:
      return owner != nullptr && targets.HealthAcceptsHit(*owner, hit);
    case ProjectileRule::kLethalWithoutRemainder:
    case ProjectileRule::kNotLethal: {
      // Without an owner both lethality tests fail, kNotLethal included, rather than treating the
      // hit as not lethal.
      if (owner == nullptr) return false;
      const SimulatedHit result = targets.SimulateHit(*owner, projectile, hit);
      return rule.testKind == ProjectileRule::kNotLethal ? !result.lethal : result.lethal && !result.remainder;
    }
    default:
      return false;
  }
}

// The first matching rule wins, so the order of the rules is their priority. Only matches are
// cached; a hit that matches nothing scans the rules again on the next query.
const ProjectileRule* GameFlagComponent_VN9::FindRule(Instance& projectile, const ProjectileHit& hit, int32_t now) {
  const ProjectileRulesData* rules = Rules();
  if (rules == nullptr || !ProjectileTargetsSlot().Get().IsProjectile(projectile)) return nullptr;
  // Entries are filled from the front, so the first one with another stamp ends the current
  // frame's run. The segment key alone identifies an entry: within one clock value, later queries
  // with that key get the rule stored first, without running Matches again.
  for (uint32_t i = 0; i < responseCacheCapacity && responseCache[i].gameTime == now; ++i) {
    if (responseCache[i].subGroup == hit.segmentKey) return static_cast<const ProjectileRule*>(responseCache[i].response);
  }
  const ProjectileRule* match = nullptr;
  for (int32_t i = 0; i < rules->ruleCount && match == nullptr; ++i) {
    if (Matches(rules->rules.Get()[i], projectile, hit)) match = &rules->rules.Get()[i];
  }
  // With no cache the match is returned directly, which also keeps the write below from touching
  // entry 0 of an empty array.
  if (match == nullptr || responseCacheCapacity == 0) return match;
  uint32_t slot = 0;  // the first entry not stamped with this frame's clock; entry 0 when all are
  while (slot < responseCacheCapacity && responseCache[slot].gameTime == now) ++slot;
  // With four entries and two stamped now, the search stops at slot 2; with all four stamped it
  // reaches 4 and wraps to 0.
  if (slot == responseCacheCapacity) slot = 0;
  responseCache[slot] = {now, match, hit.segmentKey};
  return match;
}

int32_t GameFlagComponent_VN9::GetRuleValue1(Instance& projectile, const ProjectileHit& hit, int32_t now) {
  const ProjectileRule* rule = FindRule(projectile, hit, now);
  return rule != nullptr ? rule->value1 : kNoRuleValue1;
}

int32_t GameFlagComponent_VN9::GetRuleValue2(Instance& projectile, const ProjectileHit& hit, int32_t now) {
  const ProjectileRule* rule = FindRule(projectile, hit, now);
  return rule != nullptr ? rule->value2 : kNoRuleValue2;
}

namespace {

// A null owner is treated like an owner without health, so kHealthRefuses allows the key and
// kHealthAccepts does not. The last return relies on the caller having stopped at unknown kinds.
bool KeyRuleAllows(const ProjectileKeyRule& rule, Instance* owner) {
  if (rule.kind == ProjectileKeyRule::kAlways) return true;
  const KeyAnswer health =
      owner != nullptr ? ProjectileTargetsSlot().Get().HealthAcceptsKey(*owner, rule.key) : KeyAnswer::kNoHealth;
  if (rule.kind == ProjectileKeyRule::kHealthAccepts) return health == KeyAnswer::kAccepts;
  return health != KeyAnswer::kAccepts;  // kHealthRefuses: refused, or no health at all
}

bool IsKnownKeyRuleKind(int32_t kind) {
  return kind == ProjectileKeyRule::kAlways || kind == ProjectileKeyRule::kHealthAccepts ||
         kind == ProjectileKeyRule::kHealthRefuses;
}

}  // namespace

// One allowing rule is enough, so a key may be listed several times. With key rules enabled, a
// null or empty list allows no key.
bool GameFlagComponent_VN9::IsKeyAllowed(int32_t key) const {
  const ProjectileRulesData* rules = Rules();
  if (rules == nullptr || rules->keyRulesEnabled == 0) return true;
  const ProjectileKeyRule* list = rules->keyRules.Get();
  // The null and limit tests come before the kind is read, so the walk stays within kMaxRules even
  // when no closing entry turns up.
  for (uint32_t i = 0; list != nullptr && i < ProjectileKeyRule::kMaxRules && IsKnownKeyRuleKind(list[i].kind); ++i) {
    if (list[i].key == key && KeyRuleAllows(list[i], owner)) return true;
  }
  return false;
}

// When the check is off the answer is true without a simulation; when it is on, a missing owner
// gives false.
bool GameFlagComponent_VN9::IsLethal(Instance& projectile, const ProjectileHit& hit) {
  const ProjectileRulesData* rules = Rules();
  if (rules == nullptr || rules->lethalCheck == 0) return true;
  return owner != nullptr && ProjectileTargetsSlot().Get().SimulateHit(*owner, projectile, hit).lethal;
}

void GameFlagComponent_VN9::SetCelebrating(bool on) {
  // The event is raised only on the change from off to on, and before the flag and variable are
  // updated. Repeated calls with true do not raise it again.
  if (on && celebrating == 0 && owner != nullptr) {
    if (EventManager* events = GetEventManager())
      events->BroadcastByName("ProjectileCelebrationVictim", owner, 0, nullptr, 0);
  }
  // The flag changes even without an owner; only the event and the script variable need one.
  celebrating = on ? 1 : 0;
  if (owner == nullptr) return;
  Symbol name;
  Symbol::FromName(name, "instance_projectioncelebrationtarget", true);
  VariableRef(VariableRef::kInstance, name, owner->handle.slotIndex, owner->handle.uniqueId).SetBool(on ? 1 : 0);
}

void InstallGameFlagComponents() {
  SetGameFlagComponentCreator(&CreateGameRecord);
  InstallProjectileHitRules();
}

}  // namespace zyn
