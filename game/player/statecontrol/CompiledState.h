#pragma once
// A resolved state compiled against one handler table: every condition of its transitions and
// event candidates holds the handler its entry has in that table (a never-holding one for an
// entry outside the table or without a handler), and its update pass is the list of the
// update handlers it calls, so the searches and the pass call each handler directly instead
// of looking its entry up each time. Compiled once per state and table and kept with the
// resolved state (ResolvedState::Compiled), so every state control that runs that table
// shares it; a table that changes after set-up (a state control's own, through OwnHandlers or
// a list loaded on it) takes a new version, and the next use compiles the state again.
//
// A handler a walk calls may change the table: the walk compares the count of table changes
// (HandlerTableChanges) after each call and, on a change, goes on in the lists compiled from the
// table as it is then. A rebuild keeps the transitions and conditions where they were (their
// counts follow the state alone), so a walk's place in them stays valid; the update list's
// length follows the table, so the update pass goes on by its entries' places instead.
//
//   const zyn::CompiledState& c = resolved.Compiled(*table);
//   for (const zyn::CompiledUpdate& u : c.updates) u.handler(control);

#include <cstdint>
#include <vector>

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

struct ResolvedState;

/// How the searches answer a condition: through its handler, or, for the time-in-state test
/// with a literal operand (the test of most timed transitions), by the comparison itself,
/// with no call.
enum class ConditionTest : uint8_t { kHandler, kTimeAtLeast };

/// One condition as the searches run it; the cache is that of the state control's entry
/// `entry`.
struct CompiledCondition {
  ConditionHandler handler;  ///< never null
  const StateControlCondition* record;
  int16_t entry;
  ConditionTest test = ConditionTest::kHandler;
  bool negated = false;  ///< kTimeAtLeast: the record's negate bit
  int32_t frames = 0;    ///< kTimeAtLeast: the literal number of frames
};

/// How a search takes a transition: by its conditions (and, with its not-to-the-current-state
/// bit, its target), or, for one whose one condition is the literal time test (most timed
/// ones), by that comparison alone, the negation folded into it.
enum class TransitionTest : uint8_t { kConditions, kFramesAtLeast, kFramesBelow };

/// A transition with its conditions, [first, end) of the compiled state's list.
struct CompiledTransition {
  StateControlTransition* transition;
  const CompiledCondition* first;
  const CompiledCondition* end;
  TransitionTest test = TransitionTest::kConditions;
  bool notToCurrent = false;  ///< the transition's not-to-the-current-state bit
  int32_t frames = 0;         ///< the time tests' literal number of frames
};

/// A value of the property pass whose entry is in the table, with that entry's on-set handler.
struct CompiledValue {
  const StateControlValue* value;
  OnSetHandler onSet;
  int16_t entry;
  bool fromDefaultState;
  /// From the default state, with the do-nothing on-set handler and not the leader's value:
  /// an entry the default state set already keeps its value.
  bool keepsDefault;
};

/// An update handler of the pass with the place of its entry in the state's entry ids.
struct CompiledUpdate {
  StateHandler handler;
  uint32_t entryAt;
};

struct CompiledState {
  const StateControlHandlerTable* table = nullptr;
  uint32_t version = 0;
  /// The condition transitions of the resolved state in its order and levels.
  std::vector<CompiledTransition> transitions;
  /// The candidates of every event transition of the resolved state, in its order; event i's
  /// are [candidateLevels[i], candidateLevels[i + 1]).
  std::vector<CompiledTransition> candidates;
  std::vector<uint32_t> candidateLevels;
  /// The conditions the transitions and candidates point into.
  std::vector<CompiledCondition> conditions;
  /// The update handlers of the chain's entries in pass order (entries without one left out).
  std::vector<CompiledUpdate> updates;
  /// The property pass's values in its order; the walk's state k holds
  /// [valueStarts[k], valueStarts[k + 1]).
  std::vector<CompiledValue> values;
  std::vector<uint32_t> valueStarts;

  /// Compiles `state` against `table` as it stands.
  void Compile(const ResolvedState& state, const StateControlHandlerTable& table);
  /// True when compiled against this version of `t`.
  bool IsFor(const StateControlHandlerTable* t) const { return table == t && version == t->version; }
};

}  // namespace zyn
