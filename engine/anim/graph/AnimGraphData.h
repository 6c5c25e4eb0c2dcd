#pragma once
// The animation graph records of loaded object data, read in place: state graphs, states,
// node groups, node records, links, named value declarations, transitions and blend
// settings. Pointer words are 32-bit (relocated by the section loader; 0 = absent).
//
//   const zyn::AnimStateGraphData& graph = ...;
//   const zyn::AnimStateData& initial = graph.states[graph.initialState];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct AnimStateGraphData;

/// Blend values at the start of every transition record and in the override record's list.
struct AnimBlendSettings {
  float duration;     // frames
  uint8_t curve[20];  // blend weight samples, 0 to 255
  float startTime;    // frames, of the target state
  uint8_t freeze;
  uint8_t startPose;
  int8_t rootMotionMode;
  uint8_t enabled;  // transitions only: 0 never fires
};
static_assert(sizeof(AnimBlendSettings) == 32 && offsetof(AnimBlendSettings, startTime) == 24);

/// A transition between two states of a state graph.
struct AnimTransitionData {
  /// Flag: the new state starts at the old state's phase (plus the blend).
  static constexpr uint8_t kSyncPhase = 0x01;
  /// Flag: a synced phase past the end wraps instead of holding at the end.
  static constexpr uint8_t kWrapSyncedPhase = 0x02;
  /// Flag: the transition is its from-state's fallback, kept out of the ordered run.
  static constexpr uint8_t kFallback = 0x04;
  /// Flag: the blender combines the to-pose into the from-pose instead of interpolating.
  static constexpr uint8_t kCombineBlend = 0x08;
  /// Flag: a running blend is not captured when the transition does not freeze.
  static constexpr uint8_t kKeepRunningBlend = 0x10;
  /// A from- or to-state of this value drops the record.
  static constexpr uint8_t kNoState = 255;

  AnimBlendSettings blend;
  uint32_t triggerEvent;
  Ptr32<const void> conditionGroups;
  Ptr32<const void> variableActions;
  uint8_t unread[12];
  uint8_t fromState;
  uint8_t toState;
  uint8_t conditionGroupCount;
  uint8_t variableActionCount;
  uint8_t unread2;
  uint8_t flags;
  uint8_t unread3[2];
};
static_assert(sizeof(AnimTransitionData) == 64 && offsetof(AnimTransitionData, fromState) == 56 &&
              offsetof(AnimTransitionData, flags) == 61);

/// Which instance the conditions and event listeners of a request key test: 0 the owning
/// instance, 1 the source-override instance, 2 the owning one and then the source one.
struct AnimSourceOverrideData {
  uint32_t key;
  uint32_t goalMode;        // anim-goal conditions
  uint32_t listenerMode;    // transition event listeners
  uint32_t namedValueMode;  // named-value conditions and bound inputs
  uint32_t damageMode;      // damage conditions
  uint32_t otherMode;       // the other conditions that may test the source instance
};
static_assert(sizeof(AnimSourceOverrideData) == 24 && offsetof(AnimSourceOverrideData, otherMode) == 20);

/// What a taken transition does to a truth-valued named value of the instance.
struct AnimVariableAction {
  enum Operation : uint8_t { kSetTrue = 0, kSetFalse = 1 };  // any other value toggles
  uint16_t name;  // symbol id
  uint8_t operation;
  uint8_t padding;
};
static_assert(sizeof(AnimVariableAction) == 4);

/// A named value a transient state draws when a chain passes through it.
struct AnimRandomAssignment {
  float minimum;
  float maximum;
  uint16_t name;  // symbol id
  uint8_t integer;  // non-zero: a whole number in [minimum, maximum], truncated bounds
  uint8_t padding;
};
static_assert(sizeof(AnimRandomAssignment) == 12);

/// The content of a transient state: its random assignments.
struct AnimRandomAssignments {
  uint8_t count;
  uint8_t padding[3];
  Ptr32<const AnimRandomAssignment> entries;
};
static_assert(sizeof(AnimRandomAssignments) == 8 && offsetof(AnimRandomAssignments, entries) == 4);

/// A named value declaration: a named input or output of a group.
struct AnimValueDecl {
  uint32_t unread;
  uint16_t pinName;    // symbol id
  uint16_t boundName;  // symbol id of the named value, 0 = unbound
  uint32_t defaultPayload[4];
  int8_t kind;  // TypedValue kind; 0 on an input selects a switchable pose input
  uint8_t padding[3];
};
static_assert(sizeof(AnimValueDecl) == 28 && offsetof(AnimValueDecl, kind) == 24);

/// A node of a group: a registered node type, a nested group or a nested state graph.
struct AnimNodeRecord {
  enum Type : uint8_t { kRegistered = 0, kGroup = 1, kStateGraph = 2, kRegisteredAlt = 3 };

  Ptr32<const char> name;
  uint8_t type;
  uint8_t padding[3];
  uint32_t keyOrContent;  // the type key, or the address of the nested record
  uint32_t unread;
  Ptr32<const void> parameters;
};
static_assert(sizeof(AnimNodeRecord) == 20 && offsetof(AnimNodeRecord, keyOrContent) == 8 &&
              offsetof(AnimNodeRecord, parameters) == 16);

/// A link inside a group: source output to destination input, by index or by pin name.
struct AnimLinkRecord {
  /// Node index naming the group's own inputs (as source) or outputs (as destination).
  static constexpr uint8_t kGroupPins = 255;

  uint16_t sourcePinName;
  uint16_t destinationPinName;
  int16_t destinationPin;
  int16_t sourcePin;
  uint8_t sourceNode;
  uint8_t destinationNode;
};
static_assert(sizeof(AnimLinkRecord) == 10);

/// A node group: nodes, links and named inputs and outputs.
struct AnimNodeGroupData {
  uint8_t nodeCount;
  uint8_t linkCount;
  uint8_t inputCount;
  uint8_t outputCount;
  Ptr32<const AnimNodeRecord> nodes;
  Ptr32<const AnimLinkRecord> links;
  Ptr32<const AnimValueDecl> inputs;
  Ptr32<const AnimValueDecl> outputs;
};
static_assert(sizeof(AnimNodeGroupData) == 20);

/// A state of a state graph.
struct AnimStateData {
  enum Kind : uint8_t { kGroup = 0, kStateGraph = 1, kTransient = 2 };

  Ptr32<const char> name;
  Ptr32<const void> content;
  Ptr32<const void> endEvents;
  uint8_t settings[16];  // handed to the state's root node
  uint8_t kind;
  uint8_t sendEndEvents;
  uint8_t endEventCount;
  uint8_t holdPose;
};
static_assert(sizeof(AnimStateData) == 32 && offsetof(AnimStateData, settings) == 12 &&
              offsetof(AnimStateData, kind) == 28);

/// An event a state sends when its output reaches its end.
struct AnimStateEndEvent {
  Ptr32<const char> name;  // null: event 0
  Ptr32<const char> text;  // the string payload, or null
  uint8_t target;          // 0 the owning instance, else the context's source object
  uint8_t padding[3];
};
static_assert(sizeof(AnimStateEndEvent) == 12 && offsetof(AnimStateEndEvent, text) == 4);

/// A state graph: states, transitions and the initial state.
struct AnimStateGraphData {
  Ptr32<const AnimStateData> states;
  Ptr32<const AnimTransitionData> transitions;
  uint8_t stateCount;
  uint8_t transitionCount;
  uint8_t padding[2];
  uint8_t initialState;
  uint8_t padding2[3];
};
static_assert(sizeof(AnimStateGraphData) == 16 && offsetof(AnimStateGraphData, initialState) == 12);

/// A graph reference: the address of a word holding the state graph record's address.
using AnimGraphReference = Ptr32<const Ptr32<const AnimStateGraphData>>;

}  // namespace zyn
