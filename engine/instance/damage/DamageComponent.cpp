/*
 * Turns a hit into a damage amount, type and category. A hit part selects a row, the target key
 * selects an entry in it, and the entry's own rule or the definition's default rule computes a
 * value that is cut to an integer. Row flags, override values and the timer's two times are the
 * state that changes between hits. Start must run before damage is asked for, since without its
 * row arrays every row counts as out of range and deals 0.
 */
#include "engine/instance/damage/DamageComponent.h"


#include "engine/core/events/EventListener.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr float kMillisecondsToSeconds = 0.001f;
constexpr float kFractionPerPercent = 0.01f;

// Calls back into the component when its timer's start or stop event arrives.
class DamageTimerListener final : public EventListener {
 public:
  DamageTimerListener(EventId id, const Instance* owner, DamageComponent* component, bool start)
      : EventListener(id, owner, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered),
        component_(component),
        start_(start) {}
  void HandleEvent(EventId /*id*/, Msg* /*msg*/) override {
    if (start_) {
      component_->OnStartEvent();
    } else {
      component_->OnStopEvent();
    }
  }

 private:
  // A plain pointer back to the component, which owns this listener. The component must stay at
  // its address while the listener exists.
  DamageComponent* component_;
  bool start_;
};

float DifficultyBonus(const DamageRuleParameters& rule) {
  switch (DamageServicesSlot().Get().Difficulty()) {
    case DamageServices::kEasy:
      return rule.bonusDifficulty0;
    case DamageServices::kHard:
      return rule.bonusDifficulty2;
    default:
      // Any difficulty other than easy or hard adds nothing.
      return 0.0f;
  }
}

float CurveValue(const DamageRuleParameters& rule, float x) {
  // The bonus shifts both ends of the curve's output: amounts 10 and 50 with a bonus of 5 become
  // 15 and 55. Without a curve the result is 0, bonus included.
  const float bonus = DifficultyBonus(rule);
  const float low = static_cast<float>(rule.baseAmount) + bonus;
  const float high = static_cast<float>(rule.secondAmount) + bonus;
  const DamageCurve* curve = rule.curve.Get();
  if (curve == nullptr) return 0.0f;
  return EvaluateCurve(x, rule.inputMinimum, rule.inputMaximum, low, high, curve->points.Get(),
                       static_cast<int32_t>(curve->pointCount));
}

// The entry of a row for a target key: the first exact match, else the last any-target
// entry, else none.
const DamageRowEntry* FindEntry(const DamageRow& row, uint32_t key) {
  const DamageRowEntry* anyTarget = nullptr;
  for (uint32_t i = 0; i < row.entryCount; ++i) {
    const DamageRowEntry& entry = row.entries.Get()[i];
    // An exact match wins even after an any-target entry. For the keys any, 7, any, target 7 gets
    // the second entry and target 9 the third.
    if (entry.targetKey == key) return &entry;
    if (entry.targetKey == kAnyDamageTarget) anyTarget = &entry;
  }
  return anyTarget;
}

bool IsRowPrimitiveKind(uint32_t kind) {
  for (uint32_t known : kDamagePrimitiveKinds) {
    if (kind == known) return true;
  }
  return false;
}

}  // namespace

DamageComponent::DamageComponent() = default;
// Defined here because the header only forward-declares EventListener, and deleting the listeners
// through unique_ptr needs the complete type.
DamageComponent::~DamageComponent() = default;

void DamageComponent::Start(Instance* instance, const DamageDefinition* definitionIn) {
  owner = instance;
  definition = definitionIn;
  if (definition != nullptr && definition->rowCount != 0) {
    // make_unique zeroes both arrays, so each row starts enabled and without an override.
    rowFlags = std::make_unique<uint8_t[]>(definition->rowCount);
    overrideValues = std::make_unique<int32_t[]>(definition->rowCount);
  }
  if (owner != nullptr) startPosition = owner->position;
  // The definition's default rule kind alone decides whether the timer's listeners are made; the
  // rules of single entries are not looked at.
  const bool timed =
      definition != nullptr && definition->defaultRuleKind == static_cast<uint32_t>(DamageRuleKind::kCurveOfTime);
  if (timed && definition->startEventId != 0) {
    startListener = std::make_unique<DamageTimerListener>(definition->startEventId, owner, this, true);
  }
  if (timed && definition->stopEventId != 0) {
    stopListener = std::make_unique<DamageTimerListener>(definition->stopEventId, owner, this, false);
  }
  startTime = timed && definition->timerStartsAtOnce != 0 ? DamageServicesSlot().Get().GameTimeMs() : 0;
  stopTime = 0;
}

// Clearing the stop time sets the timer running again, so a start event after a stop measures
// afresh.
void DamageComponent::OnStartEvent() {
  startTime = DamageServicesSlot().Get().GameTimeMs();
  stopTime = 0;
}

void DamageComponent::OnStopEvent() { stopTime = DamageServicesSlot().Get().GameTimeMs(); }

bool DamageComponent::RowInRange(int32_t row) const {
  // Negative rows fail here, so kNoRow from FindRowForPrimitive can be passed straight on to
  // GetDamage.
  return definition != nullptr && rowFlags != nullptr && row >= 0 && static_cast<uint32_t>(row) < definition->rowCount;
}

int32_t DamageComponent::FindRowForPrimitive(const DamageHitPart* part) const {
  if (part == nullptr || (!part->hasPrimitive && !part->hasContact) || definition == nullptr) return kNoRow;
  for (uint32_t r = 0; r < definition->rowCount; ++r) {
    const DamageRow& row = definition->rows.Get()[r];
    // A primitive takes precedence over a contact. It needs a listed kind plus equal kind and
    // sub-group; a bare contact takes the first row without a sub-group, whatever that row's
    // primitive kind.
    const bool matches = part->hasPrimitive ? IsRowPrimitiveKind(row.primitiveKind) &&
                                                  row.primitiveKind == part->primitiveKind &&
                                                  row.subGroup == part->subGroup
                                            : row.subGroup == kDamageNoSubGroup;
    if (matches) return static_cast<int32_t>(r);
  }
  return kNoRow;
}

int32_t DamageComponent::GetDamage(uint32_t key, int32_t row, float x, int32_t& type, uint8_t& category,
                                   bool relative) const {
  // Returning here or for a missing entry leaves `type` and `category` as the caller set them, so
  // they mean nothing new when the amount is 0.
  if (!RowInRange(row) || (rowFlags[row] & kRowDisabled) != 0) return 0;
  const DamageRowEntry* entry = FindEntry(definition->rows.Get()[row], key);
  if (entry == nullptr) return 0;
  uint32_t kind = definition->defaultRuleKind;
  const DamageRuleParameters* rule = &definition->defaultRule;
  if (entry->hasOwnRule != 0) {
    type = entry->damageType;
    category = entry->category;
    kind = entry->ruleKind;
    rule = &entry->rule;
  } else {
    type = definition->defaultDamageType;
    category = definition->defaultCategory;
  }
  // The relative type replaces the one chosen above, even one from an entry's own rule, because
  // the test looks at the definition's default kind. The category is kept.
  if (relative && definition->defaultRuleKind == static_cast<uint32_t>(DamageRuleKind::kPercentage)) {
    type = RelativeModeDamageType(*definition);
  }
  if (type == kNoDamageType) return 0;
  return TruncateSaturated(RuleValue(kind, *rule, row, x, relative));
}

int32_t DamageComponent::GetDamageForPrimitive(uint32_t key, const DamageHitPart* part, float x, int32_t& type,
                                               uint8_t& category, bool relative) const {
  return GetDamage(key, FindRowForPrimitive(part), x, type, category, relative);
}

float DamageComponent::RuleValue(uint32_t kind, const DamageRuleParameters& rule, int32_t row, float x,
                                 bool relative) const {
  switch (static_cast<DamageRuleKind>(kind)) {
    case DamageRuleKind::kConstant:
      return static_cast<float>(rule.baseAmount);
    case DamageRuleKind::kCurveOfInput:
      return CurveValue(rule, x);
    case DamageRuleKind::kCurveOfDistance:
      return CurveValue(rule, DistanceTravelled());
    case DamageRuleKind::kCurveOfTime:
      return CurveValue(rule, ElapsedSeconds());
    case DamageRuleKind::kRowOverride:
      return (rowFlags[row] & kRowOverridden) != 0 ? static_cast<float>(overrideValues[row]) : 0.0f;
    case DamageRuleKind::kPercentage:
      // In relative mode the second amount is a percentage of the base: 30 percent of 45 gives
      // 13.5, before GetDamage makes it an integer. Otherwise the base amount is used as it is.
      return relative ? static_cast<float>(rule.secondAmount) * kFractionPerPercent * static_cast<float>(rule.baseAmount)
                      : static_cast<float>(rule.baseAmount);
  }
  // A kind that matches no case deals nothing.
  return 0.0f;
}

// Measures the straight line from the position taken in Start, not the path: an owner that returns
// to its starting point has travelled 0.
float DamageComponent::DistanceTravelled() const {
  if (owner == nullptr) return 0.0f;
  Vector3 current = owner->position;
  // `current` already holds the owner's position, which remains the answer if the service writes
  // nothing.
  DamageServicesSlot().Get().RigidBodyPosition(*owner, current);
  Vector3 moved = current;
  moved.SubAssign(startPosition);
  return moved.IsNearZero() ? 0.0f : moved.Length();
}

float DamageComponent::ElapsedSeconds() const {
  // A stopped timer keeps giving the same span, and a running one grows with game time. From 1500
  // to 4000 ms is 2.5 seconds; the unsigned subtraction also stays right if the millisecond
  // counter wraps once.
  const uint32_t end = stopTime != 0 ? stopTime : DamageServicesSlot().Get().GameTimeMs();
  return static_cast<float>(end - startTime) * kMillisecondsToSeconds;
}

int32_t DamageComponent::GetBonus() const {
  if (definition == nullptr || owner == nullptr) return 0;
  if (definition->bonusGatedByTrait == 0) return definition->bonusValue;
  DamageServices& game = DamageServicesSlot().Get();
  const Instance* shooter = game.ProjectileShooter(*owner);
  // The null test comes first because the later tests dereference the shooter. A shooter that is
  // not a player gets no gated bonus.
  const bool applies = shooter != nullptr && (shooter->flags & Instance::kPlayerFlag) != 0 &&
                       game.CharacterHasTrait(*shooter, definition->trait);
  return applies ? definition->bonusValue : 0;
}

void DamageComponent::DisableRow(int32_t row) {
  // Only the disabled bit changes, so an override set earlier is still there once the row is
  // enabled again.
  if (RowInRange(row)) rowFlags[row] |= kRowDisabled;
}

void DamageComponent::EnableRow(int32_t row) {
  if (RowInRange(row)) rowFlags[row] &= static_cast<uint8_t>(~kRowDisabled);
}

void DamageComponent::SetRowOverride(int32_t row, int32_t value) {
  if (!RowInRange(row)) return;
  // The bit is needed besides the value, so that an override of 0 differs from none. The value is
  // read only under the row-override rule.
  rowFlags[row] |= kRowOverridden;
  overrideValues[row] = value;
}

}  // namespace zyn
