/*
 * Validates a planning domain lying in loaded data, then builds the planner's definition over it.
 * CheckGoapDomain has to succeed before a GoapDomain is constructed, because the constructor takes
 * counts, keys and list pointers as they are. The resulting rows and key tables still point into
 * the loaded data, so that data must outlive the domain and every agent using its definition.
 */
#include "game/npc/goap/GoapDomainData.h"

#include "engine/script/types/ScriptSection.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindRegistry.h"

namespace {

// With a key count of 0 no real key fits; only the no-key mark can pass, and only where the caller
// allows it.
bool KeyFits(int32_t key, const GoapDomainData& data, bool noneAllowed) {
  return (noneAllowed && key == kGoapNoKey) || (key >= 0 && static_cast<uint32_t>(key) < data.keyCount);
}

bool ActionFits(const GoapDomainAction& action, const GoapDomainData& data) {
  // The count is bounded before the loop, since the row has room for just that many preconditions.
  // An effect must name a real key, while a precondition may be left empty.
  if (!KeyFits(action.effect.key, data, false) || action.preconditionCount > kGoapParamSlots) return false;
  for (uint32_t i = 0; i < action.preconditionCount; ++i)
    if (!KeyFits(action.preconditions[i].key, data, true)) return false;
  // Only the upper bound is tested, so -1, meaning no native class, passes.
  return action.nativeClass < static_cast<int32_t>(kGoapActionKinds);
}

bool GoalFits(const GoapDomainGoal& goal, const GoapDomainData& data) {
  return KeyFits(goal.fact.key, data, false) && goal.nativeKind < static_cast<int32_t>(kGoapGoalKinds);
}

// Every key's kind is none, or one the NPC fills, on a truth key.
bool FactKindsFit(const GoapDomainData& data) {
  const uint8_t* kinds = data.factKinds.Get();
  for (uint32_t key = 0; kinds != nullptr && key < data.keyCount; ++key) {
    const auto kind = static_cast<GoapFactKind>(kinds[key]);
    if (kind == GoapFactKind::kNone) continue;
    // The none mark is 0xFF and would fail this comparison, which is why it is skipped first.
    if (kinds[key] > static_cast<uint8_t>(GoapFactKind::kInCover)) return false;
    // A truth key must lie at or above the truth base and, if there is a type table, be typed as
    // one there. With a base of 4, key 3 is refused whatever its type says.
    const bool truth = key >= data.boolBase && (data.keyTypes.Get() == nullptr ||
                                                data.keyTypes[key] == static_cast<int32_t>(GoapKeyType::kTruth));
    if (!truth) return false;
  }
  return true;
}

zyn::ScriptType* ScriptClassOf(uint32_t sectionId) {
  return sectionId != 0 ? zyn::ScriptSection::FindResource(sectionId) : nullptr;
}

}  // namespace

// The order of the tests matters: the header is placed before its fields are read, counts are
// bounded before lists are measured, and lists are measured before their entries are read.
bool CheckGoapDomain(const GoapDomainData* data, const void* section, size_t size, const char** why) {
  if (data == nullptr || !zyn::ElementsInsideSection(data, 1, section, size))
    return zyn::RefuseLoaded(why, "planning domain: the header lies outside the section");
  // A truth base equal to the key count is accepted and means the domain has no truth keys.
  if (data->keyCount > GoapKeyTypes::kMaxKeys || data->boolBase > data->keyCount)
    return zyn::RefuseLoaded(why, "planning domain: more than 32 world-state keys, or the truth values begin beyond them");
  if (!zyn::LoadedListFits(data->keyTypes.Get(), data->keyCount, section, size))
    return zyn::RefuseLoaded(why, "planning domain: the key types lie outside the section");
  if (data->factKinds.Get() != nullptr && !zyn::LoadedListFits(data->factKinds.Get(), data->keyCount, section, size))
    return zyn::RefuseLoaded(why, "planning domain: the fact kinds lie outside the section");
  // Reads both the kind and the type tables, so it must come after the two tests that place them
  // in the section.
  if (!FactKindsFit(*data))
    return zyn::RefuseLoaded(why, "planning domain: a fact kind is unknown or names a key that is not a truth value");
  if (data->actionCount > GoapAgent::kMaxActions || data->goalCount > GoapAgent::kMaxGoals)
    return zyn::RefuseLoaded(why, "planning domain: more than 128 actions or 32 goals");
  if (!zyn::LoadedListFits(data->actions.Get(), data->actionCount, section, size) ||
      !zyn::LoadedListFits(data->goals.Get(), data->goalCount, section, size))
    return zyn::RefuseLoaded(why, "planning domain: the action or goal rows lie outside the section");
  for (uint32_t i = 0; i < data->actionCount; ++i) {
    if (!ActionFits(data->actions[i], *data))
      return zyn::RefuseLoaded(why, "planning domain: an action names a key outside the domain, more than four "
                                    "preconditions or an action kind beyond 31");
  }
  for (uint32_t i = 0; i < data->goalCount; ++i) {
    if (!GoalFits(data->goals[i], *data))
      return zyn::RefuseLoaded(why, "planning domain: a goal names a key outside the domain or a goal kind beyond 23");
  }
  return true;
}

GoapDomain::GoapDomain(const GoapDomainData& data) : data_(data) {
  // These class lists run parallel to the rows and live only for this constructor; they are the
  // input for building the script checks.
  std::vector<zyn::ScriptType*> actionClasses(data.actionCount, nullptr);
  std::vector<zyn::ScriptType*> goalClasses(data.goalCount, nullptr);
  actions_.reserve(data.actionCount);
  for (uint32_t i = 0; i < data.actionCount; ++i) {
    const GoapDomainAction& action = data.actions[i];
    actionClasses[i] = ScriptClassOf(action.scriptClass);
    GoapActionRow row;
    // Effect and preconditions are pointed to in place, whereas a goal's fact is copied into its
    // row.
    row.effect = &action.effect;
    row.preconditionCount = action.preconditionCount;
    row.preconditions = action.preconditions;
    row.nativeClass = action.nativeClass;
    row.scriptClass = actionClasses[i];
    row.alwaysPenalise = (action.flags & GoapDomainAction::kAlwaysPenalise) != 0 ? 1 : 0;
    row.effectAnyValue = (action.flags & GoapDomainAction::kEffectAnyValue) != 0 ? 1 : 0;
    row.expandOneOnly = (action.flags & GoapDomainAction::kExpandOneOnly) != 0 ? 1 : 0;
    actions_.push_back(row);
  }
  goals_.reserve(data.goalCount);
  for (uint32_t i = 0; i < data.goalCount; ++i) {
    const GoapDomainGoal& goal = data.goals[i];
    goalClasses[i] = ScriptClassOf(goal.scriptCondition);
    goals_.push_back(GoapGoalRow{goal.fact, goal.nativeKind, goal.urgent});
  }
  // The check list runs to the last action naming a class: the actions after it lie beyond the
  // list and count as usable, as plain actions must.
  uint32_t checked = data.actionCount;
  while (checked > 0 && actionClasses[checked - 1] == nullptr && data.actions[checked - 1].scriptClass == 0) --checked;
  // If only actions 1 and 3 of five name a class, four entries are passed on. An action whose
  // named class did not resolve also stops the trimming, so it keeps its entry with a null class.
  scripts_.Build(goalClasses.data(), data.goalCount, actionClasses.data(), checked);
  definition_.keys = GoapKeyTypes{data.boolBase, data.keyCount, data.keyTypes.Get()};
  definition_.actionCount = data.actionCount;
  // The definition points into this object's own vectors, so they must not grow once these
  // pointers are taken.
  definition_.actions = actions_.data();
  definition_.goalCount = data.goalCount;
  definition_.goals = goals_.data();
  definition_.scripts = &scripts_;
  definition_.factKinds = data.factKinds.Get();
}
