#pragma once
// An agent definition: the world-state keys and their types, the action rows a planner of
// this kind chains into plans and the goals it plans for. Shared by every agent of the kind;
// read-only here.

#include <cstdint>

#include "game/npc/goap/GoapRecords.h"

class GoapScriptLists;
namespace zyn {
class ScriptType;
}

/// World-state key types.
enum class GoapKeyType : int32_t { kTruth = 0, kInteger = 1, kFloat = 2 };

/// A world-state condition or effect: the key and the value it takes.
struct GoapCondition {
  int32_t key = kGoapNoKey;
  GoapValue value{};
};

struct GoapActionRow {
  const GoapCondition* effect = nullptr;
  uint32_t preconditionCount = 0;
  const GoapCondition* preconditions = nullptr;
  int8_t nativeClass = -1;                  // -1: no native class
  zyn::ScriptType* scriptClass = nullptr;   // null: no script class
  uint8_t alwaysPenalise = 0;               // every precondition costs the choice extra
  uint8_t effectAnyValue = 0;               // the effect serves any wanted value (and writes none)
  uint8_t expandOneOnly = 0;                // the search expands only the first unmet precondition
};

struct GoapGoalRow {
  GoapCondition fact;       // the world state the goal wants
  int8_t nativeKind = -1;   // -1: no native goal test
  uint8_t urgent = 0;       // taken at once when chosen
};

/// The world-state key types of a definition.
struct GoapKeyTypes {
  /// A state holds at most this many keys, and one word of truth-value bits.
  static constexpr uint32_t kMaxKeys = 32;

  uint8_t boolBase = 0;                // the first key that is a truth value
  uint32_t keyCount = kMaxKeys;        // keys at or beyond hold nothing
  const int32_t* types = nullptr;      // by key; null: every key a truth value
};

struct GoapAgentDefinition {
  GoapKeyTypes keys;
  uint32_t actionCount = 0;
  const GoapActionRow* actions = nullptr;
  uint32_t goalCount = 0;
  const GoapGoalRow* goals = nullptr;
  /// The goals' script conditions and the actions' script checks; null: none.
  const GoapScriptLists* scripts = nullptr;
  /// By key, what the NPC tells of it (a GoapFactKind byte); null: nothing.
  const uint8_t* factKinds = nullptr;

  const GoapActionRow* Row(int32_t actionType) const {
    return actionType >= 0 && static_cast<uint32_t>(actionType) < actionCount ? &actions[actionType] : nullptr;
  }
  const GoapGoalRow* Goal(int32_t goal) const {
    return goal >= 0 && static_cast<uint32_t>(goal) < goalCount ? &goals[goal] : nullptr;
  }
};
