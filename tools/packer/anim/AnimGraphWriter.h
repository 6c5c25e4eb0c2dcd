#pragma once
// Writes animation graph data and skeletons into a loaded record, as the engine reads them
// in place: state graphs, states, node groups, node records, links, named value
// declarations, transitions, the object data's graph lists, and 64-byte bone records.
//
//   packer::AnimStateGraphSource graph;
//   graph.states.push_back(packer::AnimStateSource::Group("idle", group));
//   packer::ByteLayout out;
//   uint32_t object = out.Append(packer::kAnimObjectGraphWordsEnd);
//   packer::WriteAnimGraphLists(out, object, {graph}, {}, nullptr, nullptr);

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct AnimGroupSource;
struct AnimStateGraphSource;

/// A named value declaration.
struct AnimValueDeclSource {
  uint16_t pinName = 0;    // symbol id
  uint16_t boundName = 0;  // symbol id of the bound named value, 0 = unbound
  int8_t kind = 1;         // TypedValue kind; 0 on an input: a switchable pose input
  std::array<uint32_t, 4> payload = {};
};

/// A node of a group: a registered type (by name or raw key), a nested group or state graph.
struct AnimNodeSource {
  std::string name;
  uint8_t type = 0;                                  // 0 or 3 registered, 1 group, 2 state graph, 4+ nothing
  std::string typeName;                              // registered: the key is made from it
  uint32_t rawKey = 0;                               // used when typeName is empty
  std::vector<uint8_t> parameters;                   // registered: the parameter record (none when empty)
  std::shared_ptr<AnimGroupSource> group;            // type 1
  std::shared_ptr<AnimStateGraphSource> stateGraph;  // type 2
  std::vector<uint32_t> parameterPointers = {};      // offsets of parameter words holding an offset in the record (made pointers)
};

/// Node index of a link that names the group's own inputs (source) or outputs (destination).
inline constexpr uint8_t kAnimGroupPins = 255;

/// A link inside a group (node kAnimGroupPins: the group's own inputs or outputs).
struct AnimLinkSource {
  uint8_t sourceNode = 0;
  int16_t sourcePin = 0;
  uint8_t destinationNode = 0;
  int16_t destinationPin = 0;
  uint16_t sourcePinName = 0;
  uint16_t destinationPinName = 0;
};

struct AnimGroupSource {
  std::vector<AnimNodeSource> nodes;
  std::vector<AnimLinkSource> links;
  std::vector<AnimValueDeclSource> inputs;
  std::vector<AnimValueDeclSource> outputs;
};

/// A random assignment of a transient state.
struct AnimRandomAssignmentSource {
  float minimum = 0.0f;
  float maximum = 0.0f;
  uint16_t name = 0;  // symbol id
  uint8_t integer = 0;
};

/// An end-of-state event: its name, its text payload and its target (0 the owning instance).
struct AnimStateEndEventSource {
  std::string name;  // empty: no name (event 0)
  std::string text;  // empty: no text
  uint8_t target = 0;
};

struct AnimStateSource {
  std::string name;
  uint8_t kind = 0;  // 0 group, 1 state graph, 2 transient, other empty
  std::shared_ptr<AnimGroupSource> group;
  std::shared_ptr<AnimStateGraphSource> stateGraph;
  std::array<uint8_t, 16> settings = {};
  uint8_t holdPose = 0;
  std::vector<AnimRandomAssignmentSource> assignments;  // transient states only
  uint8_t sendEndEvents = 0;
  std::vector<AnimStateEndEventSource> endEvents;
};

/// A transition condition: its type, negate byte and the 24 operand bytes.
struct AnimConditionSource {
  uint8_t type = 0;
  uint8_t negate = 0;
  std::array<uint8_t, 24> operands = {};
  /// Puts a value at an operand offset.
  template <class T>
  AnimConditionSource& Put(uint32_t offset, T value) {
    std::memcpy(operands.data() + offset, &value, sizeof(T));
    return *this;
  }
};

struct AnimConditionGroupSource {
  std::vector<AnimConditionSource> conditions;
  uint8_t enabled = 1;
};

struct AnimTransitionSource {
  uint8_t fromState = 0;
  uint8_t toState = 0;
  uint8_t flags = 0;
  float duration = 0.0f;
  float startTime = 0.0f;
  std::array<uint8_t, 20> curve = {};
  uint8_t freeze = 0;
  uint8_t startPose = 0;
  uint8_t enabled = 1;
  uint32_t triggerEvent = 0;
  std::vector<AnimConditionGroupSource> groups;
  /// Variable actions: symbol id and operation (0 set true, 1 set false, other toggle).
  std::vector<std::pair<uint16_t, uint8_t>> actions;
};

struct AnimStateGraphSource {
  std::vector<AnimStateSource> states;
  std::vector<AnimTransitionSource> transitions;
  uint8_t initialState = 0;
};

/// Bytes of the object data's header that hold the graph words (up to the slot-2 reference).
inline constexpr uint32_t kAnimObjectGraphWordsEnd = 280;

/// Writes a state graph and everything under it; returns the record's offset.
uint32_t WriteAnimStateGraph(ByteLayout& out, const AnimStateGraphSource& graph);

/// Writes the graph words of the object data at `object`: the regular list (80, 84), the
/// hosted list (88, 92) and the slot-1 and slot-2 references (272, 276; null for none).
void WriteAnimGraphLists(ByteLayout& out, uint32_t object, const std::vector<AnimStateGraphSource>& regular,
                         const std::vector<AnimStateGraphSource>& hosted, const AnimStateGraphSource* slot1,
                         const AnimStateGraphSource* slot2);

/// A bone of a skeleton.
struct SkeletonBoneSource {
  std::array<float, 4> pivot = {};
  int32_t parent = -1;
};

/// Writes 64-byte bone records (16-aligned); returns the first one's offset.
uint32_t WriteSkeletonBones(ByteLayout& out, const std::vector<SkeletonBoneSource>& bones);

/// Copies a written record to `base` and turns its pointer words into addresses there.
void RelocateRecord(const ByteLayout& layout, uint8_t* base);

}  // namespace packer
