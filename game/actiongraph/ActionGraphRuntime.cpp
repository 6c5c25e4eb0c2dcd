/*
 * Keeps the list of running graphs and carries them from creation through stepping to their end.
 * CreateGraph builds, links and starts a graph; Update walks the list, drains graphs that asked
 * for another pass, then destroys those marked meanwhile. While updating_ is set or a graph is
 * busy, DestroyGraph only sets kDestroyRequested, because a walk still holds pointers into the
 * graph. Two tables map an intro id to its bound nodes, which is how an instance's birth reaches
 * them.
 */
#include "game/actiongraph/ActionGraphRuntime.h"

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/actiongraph/AGBaseScriptNode.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/actiongraph/GraphBuilder.h"

namespace zyn {

namespace {

// While the game waits, only graphs of instances with this flag are stepped.
constexpr uint16_t kRunsWhileGameWaits = 0x0800;

}  // namespace

ActionGraphRuntime::ActionGraphRuntime()
    : instanceNodes_{HashMap<uint32_t, NodeList>(kTableBuckets), HashMap<uint32_t, NodeList>(kTableBuckets)},
      liveInstances_(kTableBuckets) {
  instanceNodes_[0].Rehash(kTableBuckets);
  instanceNodes_[1].Rehash(kTableBuckets);
  liveInstances_.Rehash(kTableBuckets);
}

ActionGraphRuntime::~ActionGraphRuntime() { DestroyAllGraphs(); }

ActionGraphInstance* ActionGraphRuntime::InstantiateGraph(const GraphDataRef& data, uint32_t ownerInstanceId,
                                                          int32_t ownerUnitId, uint32_t options) {
  GraphBuilder builder(*this);
  ActionGraphInstance* graph = builder.Build(data, ownerInstanceId, ownerUnitId, options);
  if (graph != nullptr) ++graphsBuilt_;
  return graph;
}

ActionGraphInstance* ActionGraphRuntime::CreateGraph(const GraphDataRef& data, uint32_t ownerInstanceId,
                                                     int32_t ownerUnitId, uint32_t options) {
  if (data.header == nullptr || ActionGraphServicesSlot().Get().GraphsSwitchedOff()) return nullptr;
  ActionGraphInstance* graph = InstantiateGraph(data, ownerInstanceId, ownerUnitId, options);
  if (graph == nullptr) return nullptr;
  Link(*graph);
  graph->StartNodes();
  // A start handler that asked for its own graph's end: the graph goes now that the pass is over.
  if ((graph->flags & ActionGraphInstance::kDestroyRequested) != 0 && !updating_) {
    Destroy(graph);
    return nullptr;
  }
  // Inside an update this may be a graph already marked for its end; the last walk of Update
  // destroys it.
  return graph;
}

ActionGraphInstance* ActionGraphRuntime::CreateUnitGraph(const GraphDataRef& data, int32_t unitId) {
  return CreateGraph(data, 0, unitId, 0);
}

// The graph gets its start, one update pass and one drain; work left for a later frame is lost.
// Destroy is called directly because DestroyGraph would only mark the graph inside an update.
void ActionGraphRuntime::RunGraphOnce(const GraphDataRef& data, int32_t ownerUnitId, uint32_t ownerInstanceId) {
  ActionGraphInstance* graph = CreateGraph(data, ownerInstanceId, ownerUnitId, 0);
  if (graph == nullptr) return;
  graph->RunUpdateList();
  graph->DrainQueues();
  graph->frameStamp = frame_;
  Destroy(graph);
}

// New graphs go to the front, behind any walk already under way, so a graph created during Update
// is first stepped in the next one.
void ActionGraphRuntime::Link(ActionGraphInstance& graph) {
  graph.previous = nullptr;
  graph.next = instances_;
  if (instances_ != nullptr) instances_->previous = &graph;
  instances_ = &graph;
  ++graphCount_;
}

// A front graph and an unlisted one both have a null previous; only the comparison with the list
// head tells them apart.
void ActionGraphRuntime::Unlink(ActionGraphInstance& graph) {
  if (graph.previous != nullptr) graph.previous->next = graph.next;
  else if (instances_ == &graph) instances_ = graph.next;
  else return;  // not listed (being built)
  if (graph.next != nullptr) graph.next->previous = graph.previous;
  graph.next = graph.previous = nullptr;
  --graphCount_;
}

// Ends the graph at once, whatever updating_ and busy say. It leaves both lists before the delete
// because its neighbours link to it by raw pointer.
void ActionGraphRuntime::Destroy(ActionGraphInstance* graph) {
  RemoveFromRedrain(*graph);
  Unlink(*graph);
  delete graph;
}

void ActionGraphRuntime::DestroyGraph(ActionGraphInstance* graph) {
  if (graph == nullptr) return;
  // The update walk and every pass over the graph's queues hold pointers into it: they only
  // mark it, and the walk (or the pass's caller) destroys it.
  if (updating_ || graph->busy != 0) {
    graph->flags |= ActionGraphInstance::kDestroyRequested;
    return;
  }
  Destroy(graph);
}

// Inside an update the node tables stay filled, as the marked graphs and their nodes live on until
// Update destroys them.
void ActionGraphRuntime::DestroyAllGraphs() {
  if (updating_) {
    for (ActionGraphInstance* graph = instances_; graph != nullptr; graph = graph->next)
      graph->flags |= ActionGraphInstance::kDestroyRequested;
    return;
  }
  while (instances_ != nullptr) Destroy(instances_);
  // Every bound node was a node of those graphs.
  for (HashMap<uint32_t, NodeList>& table : instanceNodes_) table.Clear();
}

// The successor is read before DestroyGraph, which may free the graph. One that is only marked
// lives on without an owner handle until its deferred end.
void ActionGraphRuntime::DestroyGraphsOfInstance(Instance& instance) {
  ActionGraphInstance* graph = instance.actionGraphs;
  instance.actionGraphs = nullptr;
  while (graph != nullptr) {
    ActionGraphInstance* next = graph->nextOfOwner;
    graph->nextOfOwner = nullptr;
    graph->ownerHandle = {0, 0};  // off the owner's list already
    DestroyGraph(graph);
    graph = next;
  }
}

// StepGraph gives a suspended graph no update pass, yet a countdown or requested end still takes
// effect. Rebuild does not pass the flag on.
void ActionGraphRuntime::SuspendGraphsOfInstance(Instance& instance) {
  for (ActionGraphInstance* graph = instance.actionGraphs; graph != nullptr; graph = graph->nextOfOwner)
    graph->flags |= ActionGraphInstance::kSuspended;
}

// StepGraph runs no nodes while the countdown lasts. Set to 3, it falls to 2 and 1 in two steps
// and the third rebuilds the graph; steps skipped while the game waits do not count.
void ActionGraphRuntime::SetCountdown(ActionGraphInstance& graph, uint32_t frames) { graph.restartCountdown = frames; }

void ActionGraphRuntime::OnInstanceBorn(uint32_t introId, Instance& instance) {
  if (ActionGraphServicesSlot().Get().GraphsSwitchedOff()) return;
  // Filed before any node wakes, so an activation can already look the instance up by its id.
  liveInstances_.Insert(introId, &instance);
  for (HashMap<uint32_t, NodeList>& table : instanceNodes_) {
    // Activations may bind, unbind and destroy nodes: the list is looked up again each time,
    // so only nodes still bound are woken.
    for (size_t i = 0;; ++i) {
      const NodeList* bound = table.FindValue(introId);
      if (bound == nullptr || i >= bound->size()) break;
      ++activations_;
      (*bound)[i]->Activate(kActivateInstanceBorn, 0);
    }
  }
}

void ActionGraphRuntime::OnInstanceRemoved(uint32_t introId, Instance& instance) {
  if (ActionGraphServicesSlot().Get().GraphsSwitchedOff()) return;
  DestroyGraphsOfInstance(instance);
  // Only this instance's entry goes: a twin filed under the same id keeps its own.
  if (FindLiveInstance(introId) == &instance) liveInstances_.Remove(introId);
}

// Returns a copy, so binding or unbinding while a caller loops over it does not change the list
// being walked.
std::vector<ActionGraphNode*> ActionGraphRuntime::BoundNodes(uint32_t introId, uint32_t table) const {
  const NodeList* bound = table <= 1 ? instanceNodes_[table].FindValue(introId) : nullptr;
  return bound != nullptr ? *bound : NodeList();
}

void ActionGraphRuntime::SendInstanceOutput(const Instance* instance, const char* name, const AGValue& value) {
  if (instance == nullptr) return;
  for (ActionGraphNode* node : BoundNodes(instance->uniqueId, 0)) {
    if (auto* scripted = dynamic_cast<AGBaseScriptNode*>(node)) scripted->SendOutputByName(name, value);
  }
}

void ActionGraphRuntime::HoldInstanceOutputs(const Instance* instance) {
  if (instance == nullptr) return;
  for (ActionGraphNode* node : BoundNodes(instance->uniqueId, 0)) {
    if (auto* scripted = dynamic_cast<AGBaseScriptNode*>(node)) scripted->HoldOutputs();
  }
}

Instance* ActionGraphRuntime::FindLiveInstance(uint32_t introId) const {
  Instance* const* found = liveInstances_.FindValue(introId);
  return found != nullptr ? *found : nullptr;
}

// The newest binding comes first. Duplicates are not checked: a node bound twice is listed twice
// and needs two unbinds, each erasing one entry.
void ActionGraphRuntime::BindInstanceNode(uint32_t introId, ActionGraphNode& node, uint32_t table) {
  if (table > 1 || ActionGraphServicesSlot().Get().GraphsSwitchedOff()) return;
  NodeList& nodes = instanceNodes_[table].FindOrInsert(introId);
  nodes.insert(nodes.begin(), &node);
}

void ActionGraphRuntime::UnbindInstanceNode(uint32_t introId, ActionGraphNode& node, uint32_t table) {
  if (table > 1 || ActionGraphServicesSlot().Get().GraphsSwitchedOff()) return;
  NodeList* nodes = instanceNodes_[table].FindValue(introId);
  if (nodes == nullptr) return;
  for (auto it = nodes->begin(); it != nodes->end(); ++it) {
    if (*it == &node) {
      nodes->erase(it);
      break;
    }
  }
  if (nodes->empty()) instanceNodes_[table].Remove(introId);
}

// One axis at the threshold is enough to apply the whole shift, small axes included. A shift below
// it on every axis is dropped, not saved up for a later call.
void ActionGraphRuntime::ShiftOrigin(const float* shift) {
  const bool moves = std::fabs(shift[0]) >= kShiftThreshold || std::fabs(shift[1]) >= kShiftThreshold ||
                     std::fabs(shift[2]) >= kShiftThreshold;
  if (!moves) return;
  for (ActionGraphInstance* graph = instances_; graph != nullptr; graph = graph->next) {
    if ((graph->flags & ActionGraphInstance::kHoldsPositions) != 0) graph->ShiftPositions(shift);
  }
}

void ActionGraphRuntime::QueueUnitLoad(uint16_t unitId) {
  if (unitLoadCount_ < kUnitRequests) unitLoads_[unitLoadCount_++] = unitId;
}

void ActionGraphRuntime::QueueUnitUnload(uint16_t unitId) {
  if (unitUnloadCount_ < kUnitRequests) unitUnloads_[unitUnloadCount_++] = unitId;
}

// Unloads go first, so a unit in both lists is asked to load last. With skipUnloads the waiting
// unloads are discarded, not kept.
void ActionGraphRuntime::ProcessUnitRequests(bool skipUnloads) {
  ActionGraphServices& services = ActionGraphServicesSlot().Get();
  if (!skipUnloads) {
    for (uint32_t i = 0; i < unitUnloadCount_; ++i) services.UnloadUnitUnlessFocused(unitUnloads_[i]);
  }
  for (uint32_t i = 0; i < unitLoadCount_; ++i) services.LoadUnitOfObjectList(unitLoads_[i]);
  unitUnloadCount_ = 0;
  unitLoadCount_ = 0;
}

// The flag keeps a graph listed once; a second append would overwrite nextRedrain and cut off the
// graphs behind it.
void ActionGraphRuntime::RequestRedrain(ActionGraphInstance& graph) {
  if (graph.onRedrainList) return;
  graph.onRedrainList = true;
  graph.nextRedrain = nullptr;
  if (redrainBack_ != nullptr) redrainBack_->nextRedrain = &graph;
  else redrainFront_ = &graph;
  redrainBack_ = &graph;
}

// The list is singly linked, so the predecessor is found by walking; it becomes the new back, or
// null when the graph was alone.
void ActionGraphRuntime::RemoveFromRedrain(ActionGraphInstance& graph) {
  if (!graph.onRedrainList) return;
  ActionGraphInstance* previous = nullptr;
  for (ActionGraphInstance* at = redrainFront_; at != nullptr; previous = at, at = at->nextRedrain) {
    if (at != &graph) continue;
    if (previous != nullptr) previous->nextRedrain = at->nextRedrain;
    else redrainFront_ = at->nextRedrain;
    if (redrainBack_ == at) redrainBack_ = previous;
    break;
  }
  graph.onRedrainList = false;
  graph.nextRedrain = nullptr;
}

// Everything the new graph needs is copied out first, since Destroy frees the old one. Panel and
// option flags become creation options again.
void ActionGraphRuntime::Rebuild(ActionGraphInstance& graph) {
  const int32_t unitId = graph.ownerUnitId;
  const uint32_t ownerId = graph.ownerInstanceId;
  uint32_t options = 0;
  if ((graph.flags & ActionGraphInstance::kWithPanels) != 0) options |= ActionGraphInstance::kCreatePanels;
  if ((graph.flags & ActionGraphInstance::kOption2) != 0) options |= ActionGraphInstance::kCreateOption2;
  const GraphDataRef data = {graph.rootData, graph.rootBlock};
  Destroy(&graph);
  // Built after the walk's successor was read: new graphs go to the front of the list.
  ActionGraphInstance* rebuilt = CreateGraph(data, ownerId, unitId, options);
  if (rebuilt != nullptr && unitId != 0 && ownerId == 0) {
    if (StreamUnit* unit = FindStreamUnit(unitId)) unit->actionGraph = rebuilt;
  }
}

void ActionGraphRuntime::StepGraph(ActionGraphInstance& graph) {
  const bool waits = ActionGraphServicesSlot().Get().GameWaits();
  if (waits) {
    const Instance* owner = GetInstance(graph.ownerHandle);
    if (owner == nullptr || (owner->flags & kRunsWhileGameWaits) == 0) return;
  }
  if ((graph.flags & ActionGraphInstance::kUnitGraph) != 0 && graph.ownerUnitId > 0 && graph.ownerUnit != nullptr) {
    const StreamUnit* unit = graph.ownerUnit;
    if (unit->GetState() != StreamUnit::kLoaded || unit->unitId != graph.ownerUnitId) {
      Destroy(&graph);
      return;
    }
  }
  // Read before the nodes run, so a countdown that one of them sets in this step starts falling
  // only in the next.
  const uint32_t countdown = graph.restartCountdown;
  if (countdown == 0 && (graph.flags & ActionGraphInstance::kSuspended) == 0) {
    if (graph.HasWork()) {
      graph.RunUpdateList();
      graph.DrainQueues();
    }
    graph.frameStamp = frame_;
  }
  if ((graph.flags & ActionGraphInstance::kDestroyRequested) != 0) {
    Destroy(&graph);
  } else if (countdown > 0) {
    graph.restartCountdown = countdown - 1;
    if (countdown == 1) Rebuild(graph);
  }
}

// A round ends with the graph that was at the back when it began. With A and B listed, a C
// requested while A drains goes behind B and waits for round two. The round limit stops graphs
// that keep waking each other from holding the frame forever.
void ActionGraphRuntime::DrainRedrainList() {
  for (uint32_t round = 0; round < kRedrainRounds && redrainFront_ != nullptr; ++round) {
    ActionGraphInstance* last = redrainBack_;
    for (bool done = false; !done && redrainFront_ != nullptr;) {
      ActionGraphInstance* graph = redrainFront_;
      done = graph == last;
      graph->DrainQueues();
      RemoveFromRedrain(*graph);
      if ((graph->flags & ActionGraphInstance::kDestroyRequested) != 0) Destroy(graph);
    }
  }
  // The rest keeps its queued entries for the next frame.
  while (redrainFront_ != nullptr) RemoveFromRedrain(*redrainFront_);
}

// The frame number rises first, so graphs stepped now carry the new stamp. updating_ covers all
// three walks, so DestroyGraph cannot free a graph that a saved next pointer names.
void ActionGraphRuntime::Update() {
  ++frame_;
  updating_ = true;
  for (ActionGraphInstance* graph = instances_; graph != nullptr;) {
    ActionGraphInstance* next = graph->next;
    StepGraph(*graph);
    graph = next;
  }
  DrainRedrainList();
  // Graphs marked during the walk after it had passed them.
  for (ActionGraphInstance* graph = instances_; graph != nullptr;) {
    ActionGraphInstance* next = graph->next;
    if ((graph->flags & ActionGraphInstance::kDestroyRequested) != 0) Destroy(graph);
    graph = next;
  }
  updating_ = false;
}

// Tells whether a slowed frame should step, keeping the fraction for later. At scale 0.75 from 0
// the sums are 0.75 (false), 1.5 (true, keeps 0.5), 1.25 (true, keeps 0.25) and 1.0 (true, keeps
// 0): three steps in four calls.
bool AccumulateFrameStep(float* accumulator) {
  const float scale = ActionGraphServicesSlot().Get().FrameTimeScale();
  if (scale >= 1.0f) {
    *accumulator = 0.0f;
    return true;
  }
  *accumulator += scale;
  if (*accumulator < 1.0f) return false;
  *accumulator -= std::floor(*accumulator);
  return true;
}

}  // namespace zyn
