/*
 * Turns graph data into linked nodes by recursion: a node record leads to a factory, a group or a
 * nested state graph, and the latter two build their contents in the same way. Each level fills an
 * AnimNodeLinks table, which the level above uses to wire pins together. Errors go to the shared
 * AnimGraphBuild, whose failed state ends the building loops. Links between nodes are recorded on
 * the way, so that CheckLinks can afterwards reject loops and overlong chains. Factories are found
 * by binary search in a table that Register keeps sorted by key.
 */
#include "engine/anim/graph/AnimNodeRegistry.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphBuild.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimInputNode.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/states/AnimStateGraphListeners.h"
#include "engine/anim/graph/states/AnimTransientStateNode.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/hash/NameHash.h"

namespace zyn {

namespace {

/// A named value collected while building a state graph.
struct CollectedName {
  uint16_t id;
  TypedValue value;
};

/// Names collected for one state graph: the first declaration of a name wins.
struct NameList {
  CollectedName entries[AnimGraphBuild::kMaxNames];
  uint32_t count = 0;

  void Merge(AnimGraphBuild& build, uint16_t id, const TypedValue& value) {
    for (uint32_t i = 0; i < count; ++i) {
      // A known id returns before the capacity test, so a repeated name does not fail a list that
      // is already full.
      if (entries[i].id == id) return;
    }
    if (count == AnimGraphBuild::kMaxNames) {
      build.Fail("a state graph has more than 80 named inputs or outputs");
      return;
    }
    entries[count++] = {id, value};
  }
  void MergeDecls(AnimGraphBuild& build, const AnimValueDecl* decls, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      Merge(build, decls[i].pinName, TypedValue::Make(decls[i].kind, decls[i].defaultPayload));
    }
  }
};

// Gives zero-filled storage without running constructors, so it suits types for which all-zero
// bytes are a usable start, such as links with a null node or runs of length 0.
template <class T>
T* AllocZeroed(AnimGraphAllocator* memory, uint32_t count) {
  auto* items = static_cast<T*>(memory->Alloc(sizeof(T) * count));
  memset(static_cast<void*>(items), 0, sizeof(T) * count);
  return items;
}

/// The root node of a built state (output link 0), or null after rejecting the data.
IAnimGraphNode* StateRoot(AnimGraphBuild& build, const AnimNodeLinks& links) {
  // Both cases come from a group: one that declares no outputs has a count of 0, and one whose
  // output 0 was not linked still has the null node from its zeroed pin table.
  if (links.outputCount == 0 || links.outputs[0].node == nullptr) {
    build.Fail("a state's output link 0 has no node");
    return nullptr;
  }
  return links.outputs[0].node;
}

/// Links one record of a group; false rejects the data.
bool ApplyLink(AnimGraphBuild& build, const AnimLinkRecord& link, const AnimNodeLinks& group,
               const AnimNodeLinks* nodes, AnimStateGraph* const* stateGraphs, uint32_t nodeCount) {
  const bool fromGroup = link.sourceNode == AnimLinkRecord::kGroupPins;
  const bool toGroup = link.destinationNode == AnimLinkRecord::kGroupPins;
  // kGroupPins stands for the group's own boundary and is no index into `nodes`, so it is let past
  // the range test.
  if ((!fromGroup && link.sourceNode >= nodeCount) || (!toGroup && link.destinationNode >= nodeCount)) return false;
  int32_t sourcePin = link.sourcePin;
  if (sourcePin < 0) {
    // By name: only a nested state graph's named outputs can be found this way.
    const AnimStateGraph* nested = fromGroup ? nullptr : stateGraphs[link.sourceNode];
    if (nested == nullptr) return false;
    sourcePin = -1;
    for (uint32_t i = 0; i < nested->OutputCount(); ++i) {
      if (nested->OutputName(i) == link.sourcePinName) {
        sourcePin = static_cast<int32_t>(i);
        break;
      }
    }
    if (sourcePin < 0) return false;
  }
  // A destination named by pin name is a nested state graph's input, which ignores links.
  if (link.destinationPin < 0) return true;
  const auto destinationPin = static_cast<uint32_t>(link.destinationPin);
  const AnimNodeLinks& source = fromGroup ? group : nodes[link.sourceNode];
  // Seen from inside, the roles of the group's pins are swapped: its inputs supply links and its
  // outputs receive them. A member node supplies from its outputs.
  const AnimNodeLink* sourceLinks = fromGroup ? source.inputs : source.outputs;
  const uint32_t sourceCount = fromGroup ? source.inputCount : source.outputCount;
  if (static_cast<uint32_t>(sourcePin) >= sourceCount) return false;
  const AnimNodeLink* from = &sourceLinks[sourcePin];
  if (toGroup) {
    if (destinationPin >= group.outputCount) return false;
    // The link is copied, so the group's output names the inner node directly and outer links
    // reach that node without a step in between. The copy holds what the source slot contains at
    // this moment.
    group.outputs[destinationPin] = *from;
    return true;
  }
  const AnimNodeLinks& destination = nodes[link.destinationNode];
  if (destinationPin >= destination.inputCount) return false;
  // The entry names the node that owns the pin, which need not be the member itself: for a nested
  // group it is the input node made for that group's pin, with pin 0.
  const AnimNodeLink& input = destination.inputs[destinationPin];
  if (input.node == nullptr || input.pin >= input.node->GetInputCount()) return false;
  input.node->SetInputLink(nullptr, input.pin, from);
  // A source slot can be empty, as when a nested group's output was left unlinked. The input is
  // then set to a null node, and there is no edge for CheckLinks to follow.
  if (from->node != nullptr) build.RecordLink(input.node, from->node);
  return true;
}

AnimStateGraph* BuildStateGraph(AnimGraphBuild& build, AnimNodeLinks* links, const AnimStateGraphData& data);

// Returns the state graph when the record holds one, because ApplyLink needs it to look up output
// names. The other kinds return null and give their result only through `links`.
AnimStateGraph* BuildNode(AnimGraphBuild& build, AnimNodeLinks* links, const AnimNodeRecord& record) {
  switch (record.type) {
    case AnimNodeRecord::kRegistered:
    case AnimNodeRecord::kRegisteredAlt:
      // Passes the address of the key field inside the record, not of a copy, since NodeParameters
      // steps back from that address to reach the rest of the record.
      AnimNodeRegistry::CreateRegisteredNode(build, links, record.name, record.keyOrContent, &record.keyOrContent);
      return nullptr;
    case AnimNodeRecord::kGroup:
      AnimNodeRegistry::CreateNodeGroup(build, links, record.name,
                                        *Ptr32<const AnimNodeGroupData>::FromWord(record.keyOrContent).Get());
      return nullptr;
    case AnimNodeRecord::kStateGraph:
      return BuildStateGraph(build, links, *Ptr32<const AnimStateGraphData>::FromWord(record.keyOrContent).Get());
    // Not an error in itself: `links` stays as it was. In a group that means zero pins, so a link
    // that uses this node's pins by number is rejected later in ApplyLink.
    default:
      return nullptr;
  }
}

// Builds the members first, then the group's pin table and input nodes, and applies the links
// last, because a link may refer to any member or pin regardless of order. The two arrays are
// needed only until the links are applied; the pins live in the graph's allocator.
void BuildGroup(AnimGraphBuild& build, AnimNodeLinks* links, const AnimNodeGroupData& group) {
  Array<AnimNodeLinks> nodes;
  Array<AnimStateGraph*> stateGraphs;
  nodes.Resize(group.nodeCount, AnimNodeLinks{});
  stateGraphs.Resize(group.nodeCount, nullptr);
  for (uint32_t i = 0; i < group.nodeCount && !build.Failed(); ++i) {
    stateGraphs[i] = BuildNode(build, &nodes[i], group.nodes[i]);
  }
  if (build.Failed()) return;
  const uint32_t declared = group.inputCount + group.outputCount;
  if (declared != 0) {
    // One block holds both halves, outputs first: with 2 outputs and 3 inputs, the inputs start at
    // element 2 of 5. Zeroing leaves each output with a null node until a link fills it.
    AnimNodeLink* pins = AllocZeroed<AnimNodeLink>(build.memory, declared);
    *links = {pins, group.outputCount, pins + group.outputCount, group.inputCount};
  }
  // Taken once before the loop, so that the pose inputs of this group are listed under the same
  // number.
  const uint32_t poseGroup = build.graph->NextPoseInputGroup();
  for (uint32_t k = 0; k < group.inputCount; ++k) {
    const AnimValueDecl* decl = &group.inputs[k];
    IAnimGraphNode* node = nullptr;
    if (decl->kind == TypedValue::kNone) {
      auto* pose = new (build.memory->Alloc(sizeof(AnimOpDataSwitchNode))) AnimOpDataSwitchNode(build.graph, decl);
      build.graph->ListPoseInput(poseGroup, pose);
      node = pose;
    } else {
      node = new (build.memory->Alloc(sizeof(AnimInputNode))) AnimInputNode(build.graph, decl);
    }
    // This entry serves both sides of the boundary: a link from outside sets input 0 of the new
    // node, and a link inside the group reads the node's output 0.
    links->inputs[k] = {node, 0};
  }
  for (uint32_t i = 0; i < group.linkCount; ++i) {
    if (!ApplyLink(build, group.links[i], *links, nodes.Data(), stateGraphs.Data(), group.nodeCount)) {
      build.Fail("a link names a node or pin that does not exist");
      return;
    }
  }
}

/// Builds the state graph's transitions and groups them by from-state, keeping data order.
void BuildTransitions(AnimGraphBuild& build, AnimStateGraph* stateGraph, const AnimStateGraphData& data,
                      const AnimNodeLinks* states) {
  // The data is walked twice with the same skip test. The first pass checks the state numbers and
  // counts what is kept, so the array can be allocated at its final size; the second fills it. If
  // the two tests differed, `made` could run past `kept`.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < data.transitionCount; ++i) {
    const AnimTransitionData& t = data.transitions[i];
    if (t.fromState == AnimTransitionData::kNoState || t.toState == AnimTransitionData::kNoState) continue;
    if (t.fromState >= data.stateCount || t.toState >= data.stateCount) {
      build.Fail("a transition names a state that does not exist");
      return;
    }
    ++kept;
  }
  auto* index = AllocZeroed<AnimStateGraph::StateTransitions>(build.memory, data.stateCount);
  AnimStateTransition* transitions = kept != 0 ? AllocZeroed<AnimStateTransition>(build.memory, kept) : nullptr;
  struct Pair {
    uint8_t from;
    AnimStateTransition* transition;
  };
  Array<Pair> pairs;
  uint32_t made = 0;
  for (uint32_t i = 0; i < data.transitionCount; ++i) {
    const AnimTransitionData& t = data.transitions[i];
    if (t.fromState == AnimTransitionData::kNoState || t.toState == AnimTransitionData::kNoState) continue;
    // The runs and `special` store the address of this element, so the array must not be moved or
    // resized once filling has begun.
    AnimStateTransition& built = transitions[made++];
    const AnimNodeLinks& from = states[t.fromState];
    const AnimNodeLinks& to = states[t.toState];
    // A state of a kind that builds no node has one output with a null node, so either end of a
    // transition can be null here.
    built = {stateGraph,
             from.outputCount != 0 ? from.outputs[0].node : nullptr,
             to.outputCount != 0 ? to.outputs[0].node : nullptr,
             nullptr,
             &t,
             build.graph->ReserveInstanceBlock(sizeof(AnimTransitionInstance), nullptr, &ReleaseAnimTransitionBlock,
                                                "Transition")};
    if ((t.flags & AnimTransitionData::kFallback) != 0) {
      // A fallback stays out of the sorted run. If a state has several, the last one in data order
      // is kept.
      index[t.fromState].special = &built;
    } else {
      pairs.PushBack({t.fromState, &built});
    }
  }
  // Stable in every case: the first firing transition of a run is taken, so data order matters.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.from < b.from; });
  // Only pointers are put in order; the transitions themselves stay in data order. From-states 2,
  // 0, 2 give a run of the second, first and third transition.
  auto** run = pairs.Count() != 0 ? AllocZeroed<AnimStateTransition*>(build.memory, pairs.Count()) : nullptr;
  for (uint32_t i = 0; i < pairs.Count(); ++i) {
    run[i] = pairs[i].transition;
    AnimStateGraph::StateTransitions& state = index[pairs[i].from];
    // Sorting has made each state's entries adjacent, so a start and a length describe them. A
    // length of 0, left by the zeroed table, marks the first entry: for from-states 0, 2, 2, state
    // 2 starts at element 1 and reaches length 2.
    if (state.runLength == 0) state.run = &run[i];
    ++state.runLength;
  }
  stateGraph->SetTransitions(transitions, kept, index);
}

// Builds the states while gathering the names they declare, then sets names, transitions and pins.
// Transitions need the finished state tables, and AddNodeLinks reads its pin counts from the state
// graph after the names are set. On failure the unfinished object is returned, so callers must
// test the build before using it.
AnimStateGraph* BuildStateGraph(AnimGraphBuild& build, AnimNodeLinks* links, const AnimStateGraphData& data) {
  auto* stateGraph = new (build.memory->Alloc(sizeof(AnimStateGraph))) AnimStateGraph(build.graph, &data);
  AnimNodeLinks* states = data.stateCount != 0 ? AllocZeroed<AnimNodeLinks>(build.memory, data.stateCount) : nullptr;
  stateGraph->SetStates(states, data.stateCount);
  NameList outputs;
  NameList inputs;
  for (uint32_t i = 0; i < data.stateCount && !build.Failed(); ++i) {
    const AnimStateData& state = data.states[i];
    switch (state.kind) {
      case AnimStateData::kGroup: {
        const auto& group = *static_cast<const AnimNodeGroupData*>(state.content.Get());
        BuildGroup(build, &states[i], group);
        inputs.MergeDecls(build, group.inputs, group.inputCount);
        outputs.MergeDecls(build, group.outputs, group.outputCount);
        break;
      }
      case AnimStateData::kStateGraph: {
        const AnimStateGraph* nested =
            BuildStateGraph(build, &states[i], *static_cast<const AnimStateGraphData*>(state.content.Get()));
        // A nested build that fails inside its states returns before its names are set, so the
        // failed test keeps them from being read.
        for (uint32_t k = 0; k < nested->InputCount() && !build.Failed(); ++k) {
          inputs.Merge(build, nested->InputName(k), nested->InputDefault(k));
        }
        for (uint32_t k = 0; k < nested->OutputCount() && !build.Failed(); ++k) {
          outputs.Merge(build, nested->OutputName(k), nested->OutputDefault(k));
        }
        break;
      }
      case AnimStateData::kTransient: {
        auto* node =
            new (build.memory->Alloc(sizeof(AnimTransientStateNode))) AnimTransientStateNode(build.graph, stateGraph);
        // Makes the new node the state's own root: its first output link names the node itself,
        // which is what StateRoot looks for.
        AddNodeLinks(build.memory, &states[i], node);
        break;
      }
      default:
        // Other kinds get one output with a null node. StateRoot would reject that, so the loop
        // moves on before it, and such a state is not set as the initial node even if the data
        // names it.
        states[i] = {AllocZeroed<AnimNodeLink>(build.memory, 1), 1, nullptr, 0};
        continue;
    }
    if (build.Failed()) break;
    IAnimGraphNode* root = StateRoot(build, states[i]);
    if (root == nullptr) break;
    root->SetStateLink(state.settings);
    if (i == data.initialState) stateGraph->SetInitialNode(root);
  }
  if (build.Failed()) return stateGraph;
  const uint32_t total = outputs.count + inputs.count;
  // The extra element keeps both requests above zero bytes when no state declares a name. Outputs
  // come first: 2 outputs and 3 inputs fill slots 0 to 1 and 2 to 4.
  auto* names = static_cast<uint16_t*>(build.memory->AllocHalfWords(sizeof(uint16_t) * (total + 1)));
  auto* defaults = static_cast<TypedValue*>(build.memory->Alloc(sizeof(TypedValue) * (total + 1)));
  for (uint32_t i = 0; i < outputs.count; ++i) {
    names[i] = outputs.entries[i].id;
    defaults[i] = outputs.entries[i].value;
  }
  for (uint32_t i = 0; i < inputs.count; ++i) {
    names[outputs.count + i] = inputs.entries[i].id;
    defaults[outputs.count + i] = inputs.entries[i].value;
  }
  stateGraph->SetNames(names, defaults, outputs.count, inputs.count);
  BuildTransitions(build, stateGraph, data, states);
  AddNodeLinks(build.memory, links, stateGraph);
  return stateGraph;
}

}  // namespace

AnimGraphBuild::AnimGraphBuild(AnimGraph* g) : graph(g), memory(&g->Memory()) {}

// `destination` is the node that reads and `source` the one it reads from. Edges are only gathered
// here and judged together in CheckLinks.
void AnimGraphBuild::RecordLink(IAnimGraphNode* destination, IAnimGraphNode* source) {
  edges_.PushBack({destination, source});
}

// Walks depth first from each reading node towards its sources. A source that is still in progress
// lies on the current path, so reaching it again closes a loop, while one that is done is merely
// shared and is not walked twice. If a blend reads a filter that reads a clip, the clip gets chain
// 0, the filter 1 and the blend 2.
void AnimGraphBuild::CheckLinks() {
  if (Failed() || edges_.IsEmpty()) return;
  // Puts the edges of one node side by side, so firstEdge can find them by binary search.
  // std::less orders pointers from unrelated allocations, which plain `<` does not promise.
  std::sort(edges_.begin(), edges_.end(),
            [](const Edge& a, const Edge& b) { return std::less<IAnimGraphNode*>()(a.destination, b.destination); });
  // Longest chain below each node, walked without recursion: 0 unvisited, then in progress,
  // then done with the chain length stored.
  struct Visit {
    uint32_t state = 0;
    uint32_t chain = 0;
  };
  constexpr uint32_t kUnvisited = 0, kInProgress = 1, kDone = 2;
  HashMap<IAnimGraphNode*, Visit> visits(edges_.Count());
  auto visitOf = [&visits](IAnimGraphNode* node) -> Visit& { return visits.FindOrInsert(node); };
  auto firstEdge = [this](IAnimGraphNode* node) {
    return std::lower_bound(
               edges_.begin(), edges_.end(), node,
               [](const Edge& edge, IAnimGraphNode* n) { return std::less<IAnimGraphNode*>()(edge.destination, n); }) -
           edges_.begin();
  };
  struct Frame {
    IAnimGraphNode* node;
    uint32_t nextEdge;
  };
  Array<Frame> stack;
  for (const Edge& start : edges_) {
    if (visitOf(start.destination).state != kUnvisited) continue;
    visitOf(start.destination).state = kInProgress;
    stack.PushBack({start.destination, static_cast<uint32_t>(firstEdge(start.destination))});
    while (!stack.IsEmpty()) {
      Frame& frame = stack.Back();
      if (frame.nextEdge < edges_.Count() && edges_[frame.nextEdge].destination == frame.node) {
        // The index moves on before the source is pushed, so the walk resumes at the next edge
        // when this frame is on top again.
        IAnimGraphNode* source = edges_[frame.nextEdge++].source;
        Visit& visit = visitOf(source);
        if (visit.state == kInProgress) {
          Fail("linked nodes form a loop");
          return;
        }
        if (visit.state == kUnvisited) {
          visit.state = kInProgress;
          stack.PushBack({source, static_cast<uint32_t>(firstEdge(source))});
        }
        continue;
      }
      // Reached only after each edge of the node has been followed, so its sources are done and
      // their chain lengths final. A node without edges keeps 0.
      uint32_t chain = 0;
      for (uint32_t e = static_cast<uint32_t>(firstEdge(frame.node));
           e < edges_.Count() && edges_[e].destination == frame.node; ++e) {
        const uint32_t below = visitOf(edges_[e].source).chain + 1;
        if (below > chain) chain = below;
      }
      Visit& done = visitOf(frame.node);
      done.state = kDone;
      done.chain = chain;
      // The length counts links, not nodes: exactly kMaxChain links pass and one more fails.
      if (chain > kMaxChain) {
        Fail("linked nodes form a chain too long to walk");
        return;
      }
      stack.SetCount(stack.Count() - 1);
    }
  }
}

AnimNodeRegistry& AnimNodeRegistry::Get() {
  // A function-local static is built on the first call, so registrars can use it during static
  // initialisation whatever order the source files are initialised in.
  static AnimNodeRegistry registry;
  return registry;
}

uint32_t AnimNodeRegistry::KeyOf(const char* typeName) { return NameHash("", typeName).Value(); }

void AnimNodeRegistry::Register(const char* typeName, AnimNodeFactory factory, AnimNodeParameterCheck check) {
  const uint32_t key = KeyOf(typeName);
  // Finds the key or the place where it belongs; inserting there keeps the order that the binary
  // search in FindEntry relies on.
  Entry* at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& entry, uint32_t k) { return entry.key < k; });
  if (at == entries_.end() || at->key != key) {
    const Entry added = {key, nullptr, nullptr};
    at = entries_.Insert(at, &added, &added + 1);
  }
  // Runs for new and known keys alike. Registering a name again replaces both fields, so leaving
  // out the check clears an earlier one.
  at->factory = factory;
  at->check = check;
}

const AnimNodeRegistry::Entry* AnimNodeRegistry::FindEntry(uint32_t key) const {
  const Entry* at = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const Entry& entry, uint32_t k) { return entry.key < k; });
  // The search yields the first key not below the one sought, so it must still be compared: with
  // keys 10 and 30, a search for 20 stops at 30 and gives null.
  return at != entries_.end() && at->key == key ? at : nullptr;
}

AnimNodeFactory AnimNodeRegistry::Find(uint32_t key) const {
  const Entry* entry = FindEntry(key);
  return entry != nullptr ? entry->factory : nullptr;
}

// Null has two meanings: the key is unknown, or its type was registered without a check. Find
// tells them apart.
AnimNodeParameterCheck AnimNodeRegistry::FindParameterCheck(uint32_t key) const {
  const Entry* entry = FindEntry(key);
  return entry != nullptr ? entry->check : nullptr;
}

void AnimNodeRegistry::CreateNode(AnimGraphBuild& build, AnimNodeLinks* links, const AnimNodeRecord& record) {
  BuildNode(build, links, record);
}

// Steps back from the field by its offset to reach the record, so `keyField` must point at
// `keyOrContent` inside an actual AnimNodeRecord.
const void* NodeParameters(const uint32_t* keyField) {
  const auto* record = reinterpret_cast<const AnimNodeRecord*>(reinterpret_cast<const uint8_t*>(keyField) -
                                                               offsetof(AnimNodeRecord, keyOrContent));
  // A stored word of 0 means no parameters and is tested before the pointer is resolved.
  return record->parameters.Word() != 0 ? record->parameters.Get() : nullptr;
}

void AnimNodeRegistry::CreateRegisteredNode(AnimGraphBuild& build, AnimNodeLinks* links, const char* name, uint32_t key,
                                            const uint32_t* keyField) {
  const AnimNodeFactory factory = Get().Find(key);
  if (factory == nullptr) {
    // `links` is left untouched, and BuildGroup sees the failure before it starts on its next
    // member.
    build.Fail("a node record names an unregistered node type");
    return;
  }
  factory(build.memory, links, build.graph, name, keyField);
}

void AnimNodeRegistry::CreateNodeGroup(AnimGraphBuild& build, AnimNodeLinks* links, const char* /*name*/,
                                       const AnimNodeGroupData& group) {
  BuildGroup(build, links, group);
}

void AnimNodeRegistry::CreateStateGraph(AnimGraphBuild& build, AnimNodeLinks* links, const char* /*name*/,
                                        const AnimStateGraphData& data) {
  BuildStateGraph(build, links, data);
}

// Leaves `links` unchanged when there is nothing to allocate, so the table should be zeroed
// beforehand.
void AddNodeLinks(AnimGraphAllocator* memory, AnimNodeLinks* links, IAnimGraphNode* node) {
  if (node == nullptr) return;
  const uint32_t outputs = node->GetOutputCount();
  const uint32_t inputs = node->GetInputCount();
  if (outputs + inputs == 0) return;
  auto* pins = static_cast<AnimNodeLink*>(memory->Alloc(sizeof(AnimNodeLink) * (outputs + inputs)));
  for (uint32_t i = 0; i < outputs; ++i) pins[i] = {node, i};
  // Pin numbers start again at 0 for the inputs: 1 output and 2 inputs give pins 0, 0, 1, with the
  // inputs starting at element 1.
  for (uint32_t i = 0; i < inputs; ++i) pins[outputs + i] = {node, i};
  *links = {pins, outputs, pins + outputs, inputs};
}

}  // namespace zyn
