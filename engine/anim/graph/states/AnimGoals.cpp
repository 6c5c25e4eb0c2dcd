/*
 * Maps goal types onto nine slots and keeps, for each slot, the current goal id, the one before it
 * and the time of the last change. Goals are compared as hashes of a scope and a name, so the same
 * name in two scopes gives separate ids. Set and ChangeTime go through SlotOf, while Get first
 * picks out the types that mean a previous goal.
 */
#include "engine/anim/graph/states/AnimGoals.h"

#include <array>

#include "engine/core/hash/NameHash.h"

namespace zyn {

namespace {

struct GoalDefault {
  const char* scope;
  const char* name;
};

// Rows stand in slot order; slots 4 and 5 share one scope and default.
constexpr GoalDefault kDefaults[kAnimGoalSlots] = {
    {"animgoalmoveset", "None"},         {"animgoalcluster", "None"},
    {"animgoalstate", "None"},           {"animgoaloverlay", "None"},
    {"animgoalportable", "Portable_None"}, {"animgoalportable", "Portable_None"},
    {"animgoalinteract", "Default"},     {"animgoaladvertise", "Default"},
    {"animgoalhostedstart", "Basic"},
};

// The defaults' ids, hashed when the program is built: every animated component's start-up
// resets its goals.
constexpr auto kDefaultIds = [] {
  std::array<uint32_t, kAnimGoalSlots> ids{};
  for (uint32_t s = 0; s < kAnimGoalSlots; ++s) ids[s] = NameHash(kDefaults[s].scope, kDefaults[s].name).Value();
  return ids;
}();

// Types beyond the slots that still name slots 1 and 2.
constexpr int32_t kClusterAlias = 19;
constexpr int32_t kStateAlias = 20;
// Reading types beyond the previous goals that name the previous goals of slots 0-2.
constexpr int32_t kFirstPreviousAlias = 21;
constexpr int32_t kLastPreviousAlias = 23;

}  // namespace

uint32_t AnimGoalMoveSetId(const char* name) { return NameHash("animgoalmoveset", name).Value(); }
uint32_t AnimGoalClusterId(const char* name) { return NameHash("animgoalcluster", name).Value(); }
uint32_t AnimGoalStateId(const char* name) { return NameHash("animgoalstate", name).Value(); }
uint32_t AnimGoalInteractId(const char* name) { return NameHash("animgoalinteract", name).Value(); }
uint32_t AnimGoalAdvertiseId(const char* name) { return NameHash("animgoaladvertise", name).Value(); }

void AnimGoals::Reset() {
  for (uint32_t s = 0; s < kAnimGoalSlots; ++s) {
    current_[s] = previous_[s] = kDefaultIds[s];
    changeTimes_[s] = 0;
  }
}

// Types other than 0-8, 19 and 20 fall to slot 0, which keeps the result a valid index.
uint32_t AnimGoals::SlotOf(int32_t type) {
  if (type >= 0 && type < static_cast<int32_t>(kAnimGoalSlots)) return static_cast<uint32_t>(type);
  if (type == kClusterAlias) return kAnimGoalCluster;
  if (type == kStateAlias) return kAnimGoalState;
  return kAnimGoalMoveSet;
}

// Types 11 and 23 both read previous_[2], as 11 - 9 and 23 - 21. These ranges are tested first
// because SlotOf would send them to slot 0.
uint32_t AnimGoals::Get(int32_t type) const {
  const int32_t previousEnd = kAnimGoalPreviousOffset + static_cast<int32_t>(kAnimGoalSlots);
  if (type >= kAnimGoalPreviousOffset && type < previousEnd) return previous_[type - kAnimGoalPreviousOffset];
  if (type >= kFirstPreviousAlias && type <= kLastPreviousAlias) return previous_[type - kFirstPreviousAlias];
  return current_[SlotOf(type)];
}

bool AnimGoals::Set(int32_t type, uint32_t id, uint32_t nowMs) {
  const uint32_t slot = SlotOf(type);
  // Setting the same goal again must not push it into previous_ or restart its change time.
  if (current_[slot] == id) return false;
  previous_[slot] = current_[slot];
  current_[slot] = id;
  changeTimes_[slot] = nowMs;
  return true;
}

}  // namespace zyn
