/*
 * Walks a state graph record with the groups and state graphs nested in it, and stops at the first
 * fault. The two record kinds recurse into each other, through the contents of states and through
 * node records, and each nested one passes the depth and count limits in Enter. An array's place
 * inside the object data is established before its elements are read, so the order of the tests
 * matters. The first reason found travels back to the caller as a plain pointer.
 */
#include "engine/anim/graph/AnimGraphCheck.h"

#include <cstdint>
#include <cstring>

#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/states/AnimTransitionConditions.h"

namespace zyn {

namespace {

// The root is depth 0, so depths 0 to 16 pass. This also ends the recursion for a record that
// contains itself.
constexpr uint32_t kMaxNesting = 16;
// Shared nested records are walked once per use: the budget keeps a graph of them finite.
constexpr uint32_t kMaxRecordsVisited = 20000;

// Good for one walk: the visit count and the first reason accumulate and are not reset.
class GraphChecker {
 public:
  GraphChecker(const void* begin, const void* end)
      : data_{reinterpret_cast<uintptr_t>(begin), reinterpret_cast<uintptr_t>(end)} {}

  bool StateGraph(const AnimStateGraphData* data, uint32_t depth) {
    if (!Enter(depth) || !Inside(data, sizeof(AnimStateGraphData), "a state graph record lies outside the object data"))
      return false;
    // A zero count skips the test, so the pointer of an empty array is never looked at; the other
    // arrays follow the same rule.
    if (data->stateCount != 0 &&
        !Inside(data->states.Get(), sizeof(AnimStateData) * data->stateCount, "states lie outside the object data")) {
      return false;
    }
    if (data->transitionCount != 0 &&
        !Inside(data->transitions.Get(), sizeof(AnimTransitionData) * data->transitionCount,
                "transitions lie outside the object data")) {
      return false;
    }
    for (uint32_t i = 0; i < data->transitionCount; ++i) {
      const AnimTransitionData& t = data->transitions[i];
      // A transition with no state at either end is skipped whole: neither its other state index
      // nor its conditions are checked, so code that reads the data must drop it before using
      // them.
      const bool dropped = t.fromState == AnimTransitionData::kNoState || t.toState == AnimTransitionData::kNoState;
      if (!dropped && (t.fromState >= data->stateCount || t.toState >= data->stateCount)) {
        return Reject("a transition names a state that does not exist");
      }
      if (!dropped && !Conditions(t)) return false;
    }
    for (uint32_t i = 0; i < data->stateCount; ++i) {
      const AnimStateData& state = data->states[i];
      if (!Text(state.name.Get()) || !EndEvents(state)) return false;
      if (state.kind == AnimStateData::kGroup) {
        if (!Group(static_cast<const AnimNodeGroupData*>(state.content.Get()), depth + 1)) return false;
      } else if (state.kind == AnimStateData::kStateGraph) {
        if (!StateGraph(static_cast<const AnimStateGraphData*>(state.content.Get()), depth + 1)) return false;
      } else if (state.kind == AnimStateData::kTransient && state.content.Word() != 0) {
        // Only a transient state may leave its content at zero. The record itself is tested first,
        // since the next test reads its count and entries.
        const auto* assignments = static_cast<const AnimRandomAssignments*>(state.content.Get());
        if (!Inside(assignments, sizeof(AnimRandomAssignments), "random assignments lie outside the object data") ||
            (assignments->count != 0 &&
             !Inside(assignments->entries.Get(), sizeof(AnimRandomAssignment) * assignments->count,
                     "random assignments lie outside the object data"))) {
          return false;
        }
      }
    }
    return true;
  }

  const char* reason = nullptr;

 private:
  /// A state's end-of-state events and their texts inside the data.
  bool EndEvents(const AnimStateData& state) {
    if (state.endEventCount == 0) return true;
    const auto* events = static_cast<const AnimStateEndEvent*>(state.endEvents.Get());
    if (!Inside(events, sizeof(AnimStateEndEvent) * state.endEventCount,
                "end-of-state events lie outside the object data")) {
      return false;
    }
    for (uint32_t i = 0; i < state.endEventCount; ++i) {
      if (!Text(events[i].name.Get()) || !Text(events[i].text.Get())) return false;
    }
    return true;
  }

  /// A transition's variable actions, condition groups and each group's conditions inside the data.
  bool Conditions(const AnimTransitionData& t) {
    if (t.variableActionCount != 0 &&
        !Inside(t.variableActions.Get(), sizeof(AnimVariableAction) * t.variableActionCount,
                "variable actions lie outside the object data")) {
      return false;
    }
    if (t.conditionGroupCount == 0) return true;
    const auto* groups = static_cast<const AnimConditionGroup*>(t.conditionGroups.Get());
    if (!Inside(groups, sizeof(AnimConditionGroup) * t.conditionGroupCount,
                "condition groups lie outside the object data")) {
      return false;
    }
    // Each group points to its own condition array, so passing the test of the group array says
    // nothing about the conditions.
    for (uint32_t g = 0; g < t.conditionGroupCount; ++g) {
      if (groups[g].count != 0 &&
          !Inside(groups[g].conditions.Get(), sizeof(AnimTransitionCondition) * groups[g].count,
                  "conditions lie outside the object data")) {
        return false;
      }
    }
    return true;
  }

  bool Group(const AnimNodeGroupData* group, uint32_t depth) {
    if (!Enter(depth) || !Inside(group, sizeof(AnimNodeGroupData), "a node group record lies outside the object data"))
      return false;
    // Links need only a multiple of 2, while the other three arrays use the default of 4. The
    // chain stops at the first array that fails.
    if ((group->nodeCount != 0 &&
         !Inside(group->nodes.Get(), sizeof(AnimNodeRecord) * group->nodeCount, "nodes lie outside the object data")) ||
        (group->linkCount != 0 && !Inside(group->links.Get(), sizeof(AnimLinkRecord) * group->linkCount,
                                          "links lie outside the object data", 2)) ||
        (group->inputCount != 0 && !Inside(group->inputs.Get(), sizeof(AnimValueDecl) * group->inputCount,
                                           "named inputs lie outside the object data")) ||
        (group->outputCount != 0 && !Inside(group->outputs.Get(), sizeof(AnimValueDecl) * group->outputCount,
                                            "named outputs lie outside the object data"))) {
      return false;
    }
    for (uint32_t i = 0; i < group->nodeCount; ++i) {
      // Nodes share their group's depth; only a nested group or state graph adds one.
      if (!Node(group->nodes[i], depth)) return false;
    }
    for (uint32_t i = 0; i < group->linkCount; ++i) {
      const AnimLinkRecord& link = group->links[i];
      // kGroupPins in place of a node index means the group itself: as a source it stands for the
      // group's inputs, as a destination for its outputs.
      const bool fromGroup = link.sourceNode == AnimLinkRecord::kGroupPins;
      const bool toGroup = link.destinationNode == AnimLinkRecord::kGroupPins;
      // Has to precede the pin tests, which index the node array with sourceNode.
      if ((!fromGroup && link.sourceNode >= group->nodeCount) ||
          (!toGroup && link.destinationNode >= group->nodeCount)) {
        return Reject("a link names a node that does not exist");
      }
      // A negative source pin asks for a lookup by name, which only a state graph node offers.
      // Testing fromGroup first keeps kGroupPins from being used as an index.
      if (link.sourcePin < 0 && (fromGroup || group->nodes[link.sourceNode].type != AnimNodeRecord::kStateGraph)) {
        return Reject("a link finds a pin by name on something other than a state graph");
      }
      // Negative pins from the group were rejected just above, so with 3 inputs exactly pins 0 to
      // 2 pass.
      if (fromGroup && link.sourcePin >= static_cast<int32_t>(group->inputCount)) {
        return Reject("a link names a group input that does not exist");
      }
      if (toGroup && link.destinationPin >= static_cast<int32_t>(group->outputCount)) {
        return Reject("a link names a group output that does not exist");
      }
    }
    return true;
  }

  bool Node(const AnimNodeRecord& node, uint32_t depth) {
    if (!Text(node.name.Get())) return false;
    switch (node.type) {
      case AnimNodeRecord::kRegistered:
      case AnimNodeRecord::kRegisteredAlt:
        // For registered types keyOrContent is a registry key; for the two nested types below, the
        // same word holds the address of a record.
        if (AnimNodeRegistry::Get().Find(node.keyOrContent) == nullptr) {
          return Reject("a node record names an unregistered node type");
        }
        if (node.parameters.Word() == 0) return true;
        // The record's size is not known here, so one byte at any address is tested; the type's
        // own check then receives the extent for whatever more it tests.
        if (!Inside(node.parameters.Get(), 1, "a node's parameter record lies outside the object data", 1)) {
          return false;
        }
        if (AnimNodeParameterCheck check = AnimNodeRegistry::Get().FindParameterCheck(node.keyOrContent)) {
          // A check answers null for acceptance or a text for refusal. The text is kept by
          // pointer, so it must outlive the whole walk and the caller's use of it.
          if (const char* why = check(node.parameters.Get(), data_)) return Reject(why);
        }
        return true;
      case AnimNodeRecord::kGroup:
        return Group(Ptr32<const AnimNodeGroupData>::FromWord(node.keyOrContent).Get(), depth + 1);
      case AnimNodeRecord::kStateGraph:
        return StateGraph(Ptr32<const AnimStateGraphData>::FromWord(node.keyOrContent).Get(), depth + 1);
      default:
        return true;
    }
  }

  bool Enter(uint32_t depth) {
    if (depth > kMaxNesting) return Reject("groups and state graphs nest too deep");
    // Depth alone is not enough: if each record led to two others, depth 16 alone would mean 65536
    // visits. The 20000th visit still passes, the next one is rejected.
    if (++visited_ > kMaxRecordsVisited) return Reject("the graph has too many records");
    return true;
  }

  /// `bytes` at `pointer` lie inside the object data, at a multiple of `alignment`.
  bool Inside(const void* pointer, size_t bytes, const char* what, uintptr_t alignment = 4) {
    // Reject returns false, so a failed test both notes its reason and gives the result.
    return data_.Holds(pointer, bytes, alignment) || Reject(what);
  }

  /// A name: absent, or zero-terminated inside the object data.
  bool Text(const char* text) {
    if (text == nullptr) return true;
    if (!Inside(text, 1, "a name lies outside the object data", 1)) return false;
    // The first byte is known to be inside by now, so the subtraction cannot wrap. A name starting
    // 5 bytes before the end must have its zero within those 5 bytes.
    const size_t room = data_.end - reinterpret_cast<uintptr_t>(text);
    if (memchr(text, 0, room) == nullptr) return Reject("a name runs past the object data");
    return true;
  }

  // Returns false so that callers can record a reason and leave in one statement; a later reason
  // does not replace the first.
  bool Reject(const char* why) {
    if (rejected_ == nullptr) rejected_ = why;
    reason = rejected_;
    return false;
  }

  AnimDataExtent data_;
  uint32_t visited_ = 0;
  const char* rejected_ = nullptr;
};

}  // namespace

bool CheckAnimGraphData(const AnimStateGraphData* data, const void* begin, const void* end, const char** reason) {
  GraphChecker checker(begin, end);
  const bool ok = checker.StateGraph(data, 0);
  // The text is not owned by the checker, so the pointer stays usable after the checker is gone.
  // Success clears the caller's reason.
  if (reason != nullptr) *reason = ok ? nullptr : checker.reason;
  return ok;
}

}  // namespace zyn
