/*
 * Flattens a resolved state into lists that can be walked without looking up the handler table.
 * Transitions and event candidates are gathered first, with their conditions in one shared list,
 * and are pointed into that list only after it has stopped growing. Update handlers and property
 * values follow, each in the order the resolved state gives. The lists keep pointers to the
 * state's own records, so those must outlive the compiled form.
 */
#include "game/player/statecontrol/CompiledState.h"

#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/ResolvedDefinition.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

// The test of a condition whose entry has nothing that could hold.
bool NeverHolds(StateControl*, StateControlConditionCache*, const StateControlCondition*) { return false; }

void CompileConditions(std::vector<CompiledCondition>& out, const StateControlTransition& t,
                       const StateControlHandlerTable& table) {
  const StateControlCondition* records = t.conditions.Get();
  for (int32_t i = 0; i < t.conditionCount; ++i) {
    const int16_t id = records[i].HandlerEntry();
    // An id outside the table must not index it, so it counts as having no handler. Its condition
    // is still added, under entry 0, because dropping it would let the transition pass with one
    // test fewer.
    const ConditionHandler handler =
        id >= 0 && id < kStateControlEntryCount ? table.handlers[id].condition : nullptr;
    const StateControlCondition& record = records[i];
    if (handler == nullptr) {
      out.push_back({&NeverHolds, &record, 0});
    } else if (handler == &base_entries::TimeInStateAtLeast && !record.ReadsSource()) {
      out.push_back({handler, &record, id, ConditionTest::kTimeAtLeast, record.Negated(),
                     static_cast<int32_t>(record.operand)});
    } else {
      out.push_back({handler, &record, id});
    }
  }
}

}  // namespace

void CompiledState::Compile(const ResolvedState& state, const StateControlHandlerTable& handlers) {
  table = &handlers;
  version = handlers.version;
  transitions.clear();
  candidates.clear();
  candidateLevels.clear();
  conditions.clear();
  updates.clear();
  // Condition ranges as indices first: the list moves while it grows.
  std::vector<uint32_t> ends;
  auto add = [&](std::vector<CompiledTransition>& to, StateControlTransition* t) {
    to.push_back({t, nullptr, nullptr});
    ends.push_back(static_cast<uint32_t>(conditions.size()));
    CompileConditions(conditions, *t, handlers);
    ends.push_back(static_cast<uint32_t>(conditions.size()));
  };
  for (StateControlTransition* t : state.transitions) add(transitions, t);
  for (const ResolvedEventTransition& e : state.events) {
    candidateLevels.push_back(static_cast<uint32_t>(candidates.size()));
    for (StateControlTransition* t : e.candidates) add(candidates, t);
  }
  // The closing level gives the last event an end: events with 2 and 0 candidates produce 0, 2, 2.
  candidateLevels.push_back(static_cast<uint32_t>(candidates.size()));
  // Holds a begin and end pair per transition, read back in the order they were added, transitions
  // before candidates. Two transitions with 2 and 1 conditions give 0, 2, 2, 3, so the second one
  // owns [2, 3).
  const uint32_t* range = ends.data();
  for (std::vector<CompiledTransition>* list : {&transitions, &candidates}) {
    for (CompiledTransition& t : *list) {
      t.first = conditions.data() + range[0];
      t.end = conditions.data() + range[1];
      range += 2;
      t.notToCurrent = (t.transition->mask & StateControlTransition::kNotToCurrent) != 0;
      // The frame comparison checks nothing else, so it may replace the conditions only when there
      // is exactly one and no target test. A negated "at least 30 frames" becomes "below 30".
      if (!t.notToCurrent && t.end - t.first == 1 && t.first->test == ConditionTest::kTimeAtLeast) {
        t.test = t.first->negated ? TransitionTest::kFramesBelow : TransitionTest::kFramesAtLeast;
        t.frames = t.first->frames;
      }
    }
  }
  for (uint32_t at = 0; at < state.entryIds.size(); ++at) {
    if (const StateHandler update = handlers.handlers[state.entryIds[at]].update) updates.push_back({update, at});
  }
  values.clear();
  valueStarts.clear();
  const OnSetHandler doNothing = &DoNothing;
  for (const StateControlState* s : state.valueWalk) {
    valueStarts.push_back(static_cast<uint32_t>(values.size()));
    const bool fromDefault = s == state.defaultState;
    for (uint32_t i = 0; i < s->valueCount; ++i) {
      const StateControlValue* value = &s->values.Get()[i];
      const int16_t id = value->entryId;
      // A state whose values are all skipped here keeps its start, and so has an empty range.
      if (!StateControl::IsPropertyEntry(id)) continue;
      const OnSetHandler onSet = handlers.handlers[id].onSet;
      values.push_back({value, onSet, id, fromDefault,
                        fromDefault && onSet == doNothing && value->type != StateControlValue::kFromLeader});
    }
  }
  valueStarts.push_back(static_cast<uint32_t>(values.size()));
}

}  // namespace zyn
