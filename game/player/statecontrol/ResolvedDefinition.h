#pragma once
// A controller's definition with its indices resolved once and shared by every state control
// that runs it: for each state, the entry ids its passes walk, the transitions and event
// transitions of it and its ancestors, and the listener slots of its event walk, as plain
// arrays of records. The lookups are the checked ones of StateControlData, so a record the
// definition's tables do not hold is missing here as it is there; the per-frame walks then
// do no index checks of their own.
//
//   zyn::ResolvedDefinition* resolved = zyn::ResolvedDefinition::Acquire(data);
//   const zyn::ResolvedState& s = resolved->Find(control->currentState);
//   for (int16_t id : s.entryIds) ...
//   zyn::ResolvedDefinition::Release(resolved);

#include <bitset>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/player/statecontrol/CompiledState.h"
#include "game/player/statecontrol/StateControlData.h"
#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

/// An event transition with its candidates resolved (missing ones skipped).
struct ResolvedEventTransition {
  const StateControlEventTransition* record;  ///< null: missing
  std::vector<StateControlTransition*> candidates;
};

/// One state, its ancestors and what the passes and searches walk. A state's ancestors are
/// its levels: level 0 is the state, level 1 its parent, up to the root.
struct ResolvedState {
  StateControlState* state = nullptr;
  /// The chain, root first (the state last).
  std::vector<const StateControlState*> chain;
  /// The entry ids of the chain in pass order (ancestors first), ids outside the table left out.
  std::vector<int16_t> entryIds;
  /// The entry ids the chain lists.
  std::bitset<kStateControlEntryCount> holds;
  /// Condition transitions by level (missing ones skipped); level k is
  /// [transitionLevels[k], transitionLevels[k + 1]).
  std::vector<StateControlTransition*> transitions;
  std::vector<uint32_t> transitionLevels;
  /// Event transitions by level in list order (missing ones kept: they take listener slots).
  std::vector<ResolvedEventTransition> events;
  std::vector<uint32_t> eventLevels;
  /// The listener walk: the state's chain, then the default state's unless the chain ends
  /// there; slot i serves listenerWalk[i] (null: missing).
  std::vector<const StateControlEventTransition*> listenerWalk;
  /// The states the property pass sets the values of, in its order: the state, then its
  /// ancestors, then the default state's chain likewise unless the chain's root is the
  /// default state.
  std::vector<const StateControlState*> valueWalk;
  /// The definition's default state (null: none).
  const StateControlState* defaultState = nullptr;

  /// The states of the chain.
  uint32_t Levels() const { return static_cast<uint32_t>(chain.size()); }
  /// This state compiled against the current version of `table` (compiled on first use and
  /// again after the table changed). The compiled lists of one table stay where they are
  /// while the state is compiled for another.
  const CompiledState& Compiled(const StateControlHandlerTable& table) const {
    if (!compiled_.empty() && compiled_[0]->IsFor(&table)) return *compiled_[0];
    return CompileFor(table);
  }

 private:
  const CompiledState& CompileFor(const StateControlHandlerTable& table) const;

  mutable std::vector<std::unique_ptr<CompiledState>> compiled_;
};

class ResolvedDefinition {
 public:
  /// The shared form of a definition; made on first use, freed with its last Release.
  static ResolvedDefinition* Acquire(const StateControlData& data);
  static void Release(ResolvedDefinition* resolved);

  explicit ResolvedDefinition(const StateControlData& data) : data_(data) {}

  /// The resolved state of a record (resolved on first sight); an empty state for null.
  const ResolvedState& Find(const StateControlState* state);

 private:
  void Resolve(ResolvedState& r);

  StateControlData data_;
  uint32_t references_ = 0;
  std::unordered_map<const StateControlState*, std::unique_ptr<ResolvedState>> states_;
};

}  // namespace zyn
