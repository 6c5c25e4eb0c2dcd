/*
 * Flattens trees of animation graph sources into one ByteLayout, where records refer to each other
 * by offset until RelocateRecord copies them out and turns the pointer words into addresses.
 * WriteAnimGraphLists calls WriteAnimStateGraph, which goes down through states into groups and
 * nodes; a state or node may hold a state graph again, so the writers recurse. Each array is
 * appended whole before its entries' children, which keeps the entries at a fixed stride with
 * names and nested records behind them. The layout is the only state the writers share, and
 * relocation comes after the last write.
 */
#include "tools/packer/anim/AnimGraphWriter.h"

#include "engine/core/hash/NameHash.h"

namespace packer {

namespace {

// Record strides in bytes. The field offsets written as plain numbers below belong to these sizes,
// so a size and its offsets change together.
constexpr uint32_t kStateGraphBytes = 16;
constexpr uint32_t kStateBytes = 32;
constexpr uint32_t kGroupBytes = 20;
constexpr uint32_t kNodeBytes = 20;
constexpr uint32_t kLinkBytes = 10;
constexpr uint32_t kDeclBytes = 28;
constexpr uint32_t kTransitionBytes = 64;
constexpr uint32_t kBoneBytes = 64;
constexpr uint32_t kConditionGroupBytes = 8;
constexpr uint32_t kConditionBytes = 28;
constexpr uint32_t kVariableActionBytes = 4;
constexpr uint32_t kRandomAssignmentsBytes = 8;
constexpr uint32_t kRandomAssignmentBytes = 12;
constexpr uint32_t kEndEventBytes = 12;

// Records a pointer only for a list that has entries. For an empty list the target is just the
// place where a zero-byte block would begin, so the word gets no pointer and the count of 0 tells
// the reader there is nothing.
void PointIfAny(ByteLayout& out, uint32_t offset, bool present, uint32_t target) {
  if (present) out.Point(offset, target);
}

uint32_t WriteText(ByteLayout& out, const std::string& text) { return out.AppendText(text); }

// Declaration layout: names at 4 and 6, the four payload words at 8 to 23, kind at 24. The first
// word is not set here. Declaration 2 starts at 56, so its kind is at 80 from the returned offset.
uint32_t WriteDecls(ByteLayout& out, const std::vector<AnimValueDeclSource>& decls) {
  const uint32_t at = out.Append(kDeclBytes * decls.size());
  for (size_t i = 0; i < decls.size(); ++i) {
    const uint32_t d = at + static_cast<uint32_t>(i * kDeclBytes);
    out.Put<uint16_t>(d + 4, decls[i].pinName);
    out.Put<uint16_t>(d + 6, decls[i].boundName);
    for (uint32_t w = 0; w < 4; ++w) out.Put<uint32_t>(d + 8 + 4 * w, decls[i].payload[w]);
    out.Put<int8_t>(d + 24, decls[i].kind);
  }
  return at;
}

// Declared ahead because WriteNode calls it for nested groups while WriteGroup calls WriteNode.
uint32_t WriteGroup(ByteLayout& out, const AnimGroupSource& group);

/// A transient state's random-assignment record and its entries.
uint32_t WriteRandomAssignments(ByteLayout& out, const std::vector<AnimRandomAssignmentSource>& assignments) {
  const uint32_t record = out.Append(kRandomAssignmentsBytes);
  const uint32_t entries = out.Append(kRandomAssignmentBytes * assignments.size());
  out.Put<uint8_t>(record, static_cast<uint8_t>(assignments.size()));
  out.Point(record + 4, entries);
  for (size_t i = 0; i < assignments.size(); ++i) {
    const uint32_t e = entries + static_cast<uint32_t>(i * kRandomAssignmentBytes);
    out.Put<float>(e, assignments[i].minimum);
    out.Put<float>(e + 4, assignments[i].maximum);
    out.Put<uint16_t>(e + 8, assignments[i].name);
    out.Put<uint8_t>(e + 10, assignments[i].integer);
  }
  return record;
}

/// A state's end-of-state event entries.
uint32_t WriteEndEvents(ByteLayout& out, const std::vector<AnimStateEndEventSource>& events) {
  // All entries are reserved before any text is appended; a string placed between two entries
  // would break the 12-byte stride.
  const uint32_t entries = out.Append(kEndEventBytes * events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const uint32_t e = entries + static_cast<uint32_t>(i * kEndEventBytes);
    if (!events[i].name.empty()) out.Point(e, WriteText(out, events[i].name));
    if (!events[i].text.empty()) out.Point(e + 4, WriteText(out, events[i].text));
    out.Put<uint8_t>(e + 8, events[i].target);
  }
  return entries;
}

/// The condition groups of the transition record at `record` (pointer at 36, count at 58).
void WriteConditionGroups(ByteLayout& out, uint32_t record, const std::vector<AnimConditionGroupSource>& groups) {
  // With no groups, the pointer at 36 and the count at 58 are left untouched.
  if (groups.empty()) return;
  const uint32_t at = out.Append(kConditionGroupBytes * groups.size());
  out.Point(record + 36, at);
  out.Put<uint8_t>(record + 58, static_cast<uint8_t>(groups.size()));
  for (size_t g = 0; g < groups.size(); ++g) {
    const uint32_t entry = at + static_cast<uint32_t>(g * kConditionGroupBytes);
    const auto& conditions = groups[g].conditions;
    out.Put<uint8_t>(entry + 4, static_cast<uint8_t>(conditions.size()));
    out.Put<uint8_t>(entry + 5, groups[g].enabled);
    // An empty group keeps its 8-byte entry, with count 0 and its enabled byte, but gets no list
    // pointer. Later groups therefore keep their index.
    if (conditions.empty()) continue;
    const uint32_t list = out.Append(kConditionBytes * conditions.size());
    out.Point(entry, list);
    for (size_t c = 0; c < conditions.size(); ++c) {
      const uint32_t cond = list + static_cast<uint32_t>(c * kConditionBytes);
      for (uint32_t b = 0; b < 24; ++b) out.Put<uint8_t>(cond + b, conditions[c].operands[b]);
      out.Put<uint8_t>(cond + 24, conditions[c].type);
      out.Put<uint8_t>(cond + 25, conditions[c].negate);
    }
  }
}

// Fills a node record already reserved by WriteGroup. The word at 8 depends on the type: a pointer
// to a nested group (1) or state graph (2), or a plain type key (0 and 3). Other types, and types
// 1 and 2 without a source, get only name and type. Nesting must end somewhere: a group that
// reaches itself through its shared pointers would recurse without end.
void WriteNode(ByteLayout& out, uint32_t at, const AnimNodeSource& node) {
  if (!node.name.empty()) out.Point(at, WriteText(out, node.name));
  out.Put<uint8_t>(at + 4, node.type);
  if (node.type == 1 && node.group != nullptr) {
    out.Point(at + 8, WriteGroup(out, *node.group));
  } else if (node.type == 2 && node.stateGraph != nullptr) {
    out.Point(at + 8, WriteAnimStateGraph(out, *node.stateGraph));
  } else if (node.type == 0 || node.type == 3) {
    const uint32_t key = node.typeName.empty() ? node.rawKey : zyn::NameHash("", node.typeName.c_str()).Value();
    out.Put<uint32_t>(at + 8, key);
    // Returning here also skips parameterPointers, whose offsets are only meaningful inside a
    // parameter record.
    if (node.parameters.empty()) return;
    const uint32_t parameters = out.AppendArray(node.parameters);
    out.Point(at + 16, parameters);
    // Each listed word holds an offset relative to the parameter record and is rebased to the
    // layout. With the record at 400, a word at offset 8 holding 32 becomes a pointer at 408 to
    // 432. A word holding 0 points at the record's own start, not at nothing. Each offset needs
    // four bytes of parameters behind it, as the copy does not check.
    for (uint32_t offset : node.parameterPointers) {
      uint32_t target = 0;
      memcpy(&target, node.parameters.data() + offset, sizeof target);
      out.Point(parameters + offset, parameters + target);
    }
  }
}

// Group layout: four counts in bytes 0 to 3, then pointers to nodes (4), links (8), inputs (12)
// and outputs (16). Each count is one byte, so a list may hold at most 255 entries. Whatever the
// nodes own is written between the node array and the link array.
uint32_t WriteGroup(ByteLayout& out, const AnimGroupSource& group) {
  const uint32_t at = out.Append(kGroupBytes);
  out.Put<uint8_t>(at, static_cast<uint8_t>(group.nodes.size()));
  out.Put<uint8_t>(at + 1, static_cast<uint8_t>(group.links.size()));
  out.Put<uint8_t>(at + 2, static_cast<uint8_t>(group.inputs.size()));
  out.Put<uint8_t>(at + 3, static_cast<uint8_t>(group.outputs.size()));
  const uint32_t nodes = out.Append(kNodeBytes * group.nodes.size());
  PointIfAny(out, at + 4, !group.nodes.empty(), nodes);
  for (size_t i = 0; i < group.nodes.size(); ++i) {
    WriteNode(out, nodes + static_cast<uint32_t>(i * kNodeBytes), group.nodes[i]);
  }
  const uint32_t links = out.Append(kLinkBytes * group.links.size());
  PointIfAny(out, at + 8, !group.links.empty(), links);
  for (size_t i = 0; i < group.links.size(); ++i) {
    const AnimLinkSource& l = group.links[i];
    const uint32_t r = links + static_cast<uint32_t>(i * kLinkBytes);
    out.Put<uint16_t>(r, l.sourcePinName);
    out.Put<uint16_t>(r + 2, l.destinationPinName);
    out.Put<int16_t>(r + 4, l.destinationPin);
    out.Put<int16_t>(r + 6, l.sourcePin);
    out.Put<uint8_t>(r + 8, l.sourceNode);
    out.Put<uint8_t>(r + 9, l.destinationNode);
  }
  PointIfAny(out, at + 12, !group.inputs.empty(), WriteDecls(out, group.inputs));
  PointIfAny(out, at + 16, !group.outputs.empty(), WriteDecls(out, group.outputs));
  return at;
}

}  // namespace

// Header layout: states pointer at 0, transitions pointer at 4, their one-byte counts at 8 and 9,
// and the initial state at 12. Transitions name their states by one-byte index, so the order of
// graph.states is part of the data and reordering it means renumbering fromState, toState and
// initialState.
uint32_t WriteAnimStateGraph(ByteLayout& out, const AnimStateGraphSource& graph) {
  const uint32_t at = out.Append(kStateGraphBytes);
  out.Put<uint8_t>(at + 8, static_cast<uint8_t>(graph.states.size()));
  out.Put<uint8_t>(at + 9, static_cast<uint8_t>(graph.transitions.size()));
  out.Put<uint8_t>(at + 12, graph.initialState);
  const uint32_t states = out.Append(kStateBytes * graph.states.size());
  PointIfAny(out, at, !graph.states.empty(), states);
  for (size_t i = 0; i < graph.states.size(); ++i) {
    const AnimStateSource& state = graph.states[i];
    const uint32_t s = states + static_cast<uint32_t>(i * kStateBytes);
    if (!state.name.empty()) out.Point(s, WriteText(out, state.name));
    // The word at 4 has one meaning per kind, and the kind byte at 28 tells the reader which. At
    // most one of these three lines applies; a state lacking the source for its kind gets no
    // pointer.
    if (state.kind == 0 && state.group != nullptr) out.Point(s + 4, WriteGroup(out, *state.group));
    if (state.kind == 1 && state.stateGraph != nullptr) out.Point(s + 4, WriteAnimStateGraph(out, *state.stateGraph));
    if (state.kind == 2 && !state.assignments.empty()) out.Point(s + 4, WriteRandomAssignments(out, state.assignments));
    for (uint32_t b = 0; b < 16; ++b) out.Put<uint8_t>(s + 12 + b, state.settings[b]);
    if (!state.endEvents.empty()) out.Point(s + 8, WriteEndEvents(out, state.endEvents));
    out.Put<uint8_t>(s + 28, state.kind);
    out.Put<uint8_t>(s + 29, state.sendEndEvents);
    out.Put<uint8_t>(s + 30, static_cast<uint8_t>(state.endEvents.size()));
    out.Put<uint8_t>(s + 31, state.holdPose);
  }
  const uint32_t transitions = out.Append(kTransitionBytes * graph.transitions.size());
  PointIfAny(out, at + 4, !graph.transitions.empty(), transitions);
  for (size_t i = 0; i < graph.transitions.size(); ++i) {
    const AnimTransitionSource& t = graph.transitions[i];
    const uint32_t r = transitions + static_cast<uint32_t>(i * kTransitionBytes);
    // Transition fields sit at fixed places in the 64 bytes. The curve fills 4 to 23, and the
    // pointers at 36 and 40 pair with the counts at 58 and 59, which are written only when there
    // are groups or actions. Bytes 30, 44 to 55, 60, 62 and 63 are not set here.
    out.Put<float>(r, t.duration);
    for (uint32_t b = 0; b < 20; ++b) out.Put<uint8_t>(r + 4 + b, t.curve[b]);
    out.Put<float>(r + 24, t.startTime);
    out.Put<uint8_t>(r + 28, t.freeze);
    out.Put<uint8_t>(r + 29, t.startPose);
    out.Put<uint8_t>(r + 31, t.enabled);
    out.Put<uint32_t>(r + 32, t.triggerEvent);
    out.Put<uint8_t>(r + 56, t.fromState);
    out.Put<uint8_t>(r + 57, t.toState);
    out.Put<uint8_t>(r + 61, t.flags);
    WriteConditionGroups(out, r, t.groups);
    if (!t.actions.empty()) {
      const uint32_t actions = out.Append(kVariableActionBytes * t.actions.size());
      out.Point(r + 40, actions);
      out.Put<uint8_t>(r + 59, static_cast<uint8_t>(t.actions.size()));
      for (size_t a = 0; a < t.actions.size(); ++a) {
        out.Put<uint16_t>(actions + static_cast<uint32_t>(a * kVariableActionBytes), t.actions[a].first);
        out.Put<uint8_t>(actions + static_cast<uint32_t>(a * kVariableActionBytes) + 2, t.actions[a].second);
      }
    }
  }
  return at;
}

// The object block must already be appended and reach at least offset 280, since words up to 276
// are written in place. A listed graph is reached in steps: the object's list pointer, a table
// word, a reference word, then the state graph. The two slots skip the table and point straight at
// a reference word.
void WriteAnimGraphLists(ByteLayout& out, uint32_t object, const std::vector<AnimStateGraphSource>& regular,
                         const std::vector<AnimStateGraphSource>& hosted, const AnimStateGraphSource* slot1,
                         const AnimStateGraphSource* slot2) {
  // A graph reference is a word holding the state graph's address.
  auto reference = [&out](const AnimStateGraphSource& graph) {
    const uint32_t word = out.Append(4);
    out.Point(word, WriteAnimStateGraph(out, graph));
    return word;
  };
  auto list = [&](const std::vector<AnimStateGraphSource>& graphs, uint32_t countOffset, uint32_t listOffset) {
    // The count is written even for an empty list, so the reader sees 0 and the list word gets no
    // pointer.
    out.Put<uint32_t>(object + countOffset, static_cast<uint32_t>(graphs.size()));
    if (graphs.empty()) return;
    const uint32_t table = out.Append(4 * graphs.size());
    out.Point(object + listOffset, table);
    for (size_t i = 0; i < graphs.size(); ++i) out.Point(table + static_cast<uint32_t>(4 * i), reference(graphs[i]));
  };
  list(regular, 80, 84);
  list(hosted, 88, 92);
  if (slot1 != nullptr) out.Point(object + 272, reference(*slot1));
  if (slot2 != nullptr) out.Point(object + 276, reference(*slot2));
}

// Sets only the pivot (32 to 47) and the parent index (56) of each record. Bone 1 starts at 64, so
// its pivot is at 96 and its parent at 120 from the returned offset.
uint32_t WriteSkeletonBones(ByteLayout& out, const std::vector<SkeletonBoneSource>& bones) {
  const uint32_t at = out.Append(kBoneBytes * bones.size(), true);
  for (size_t i = 0; i < bones.size(); ++i) {
    const uint32_t b = at + static_cast<uint32_t>(i * kBoneBytes);
    for (uint32_t f = 0; f < 4; ++f) out.Put<float>(b + 32 + 4 * f, bones[i].pivot[f]);
    out.Put<int32_t>(b + 56, bones[i].parent);
  }
  return at;
}

// The copy comes first, because it would overwrite addresses patched before it. Base needs room
// for all the layout's bytes, and since pointer words are 32 bits wide the record must lie in the
// low 4 GiB. A target of 0x40 with base 0x10000000 becomes 0x10000040. The layout itself is not
// changed, so it can be placed again elsewhere.
void RelocateRecord(const ByteLayout& layout, uint8_t* base) {
  memcpy(base, layout.bytes.data(), layout.bytes.size());
  for (const RecordPointer& pointer : layout.pointers) {
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base) + pointer.target);
    memcpy(base + pointer.offset, &address, sizeof(address));
  }
}

}  // namespace packer
