#pragma once
// The action-graph runtime: owns every live graph instance, builds graphs from graph data
// (validated first), starts them, steps them once per frame, drains again at the end of the
// frame the graphs that received input after their step, rebuilds graphs whose restart
// countdown ran out, and ties graphs and instance-bound nodes to the lives of game instances.
// The default of ActionGraphManagerSlot(); tests build their own.
//
//   zyn::ActionGraphRuntime runtime;
//   zyn::ActionGraphInstance* graph = runtime.CreateGraph(data, ownerId, unitId, 0);
//   runtime.Update();                        // each frame
//   runtime.SetRestartCountdown(*graph, 3);  // rebuilt after three frames

#include <cstdint>
#include <vector>

#include "engine/core/containers/HashTable.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/actiongraph/ActionGraphPools.h"

namespace zyn {

class ActionGraphNode;
class ActionGraphServices;

class ActionGraphRuntime final : public ActionGraphManager {
 public:
  /// Buckets of the three id tables: the first tabled prime of at least 3,000.
  static constexpr uint32_t kTableBuckets = 3079;
  /// Re-drain rounds per frame before the rest waits for the next frame.
  static constexpr uint32_t kRedrainRounds = 51;
  /// Unit load and unload requests kept per frame.
  static constexpr uint32_t kUnitRequests = 8;
  /// Smallest origin-shift component that moves positions.
  static constexpr float kShiftThreshold = 0.00006103515625f;
  /// Deepest nesting of sub-graphs a graph may have.
  static constexpr uint32_t kMaxSubGraphDepth = 32;

  ActionGraphRuntime();
  ~ActionGraphRuntime() override;
  ActionGraphRuntime(const ActionGraphRuntime&) = delete;
  ActionGraphRuntime& operator=(const ActionGraphRuntime&) = delete;

  void Update() override;
  void ProcessUnitRequests(bool skipUnloads) override;
  void DestroyAllGraphs() override;
  ActionGraphInstance* CreateUnitGraph(const GraphDataRef& data, int32_t unitId) override;
  ActionGraphInstance* CreateGraph(const GraphDataRef& data, uint32_t ownerInstanceId, int32_t ownerUnitId,
                                   uint32_t options) override;
  void OnInstanceBorn(uint32_t introId, Instance& instance) override;
  void OnInstanceRemoved(uint32_t introId, Instance& instance) override;
  void DestroyGraphsOfInstance(Instance& instance) override;
  void ShiftOrigin(const float* shift) override;
  ActionGraphTotals Totals() const override { return {graphsBuilt_, graphCount_, nodesBuilt_, activations_}; }
  void SendInstanceOutput(const Instance* instance, const char* name, const AGValue& value) override;
  void HoldInstanceOutputs(const Instance* instance) override;

  /// Builds a graph without starting or listing it; null when the data is refused or empty.
  ActionGraphInstance* InstantiateGraph(const GraphDataRef& data, uint32_t ownerInstanceId, int32_t ownerUnitId,
                                        uint32_t options);
  void RunGraphOnce(const GraphDataRef& data, int32_t ownerUnitId, uint32_t ownerInstanceId) override;
  /// Unlinks and destroys a graph; during Update (or a pass over its queues) the graph is
  /// only marked, and the walk destroys it.
  void DestroyGraph(ActionGraphInstance* graph) override;
  /// Stops stepping every graph the instance owns.
  void SuspendGraphsOfInstance(Instance& instance);
  /// Frames until the graph is rebuilt from its data (0: never).
  void SetRestartCountdown(ActionGraphInstance& graph, uint32_t frames) { SetCountdown(graph, frames); }
  /// Beyond the eighth load or unload of a frame, requests are dropped.
  void QueueUnitLoad(uint16_t unitId) override;
  void QueueUnitUnload(uint16_t unitId) override;
  /// Binds a node to an intro id (table 0 or 1): it is woken with reason 5 when that id is born.
  void BindInstanceNode(uint32_t introId, ActionGraphNode& node, uint32_t table);
  void UnbindInstanceNode(uint32_t introId, ActionGraphNode& node, uint32_t table);
  /// The nodes bound to an intro id in a table (a copy: activations may change the table).
  std::vector<ActionGraphNode*> BoundNodes(uint32_t introId, uint32_t table) const;
  /// The live instance filed under an intro id, or null.
  Instance* FindLiveInstance(uint32_t introId) const;

  /// Puts a graph that received input after its step on the re-drain list (once).
  void RequestRedrain(ActionGraphInstance& graph);

  ActionGraphPools& Pools() { return pools_; }
  bool IsUpdating() const { return updating_; }
  uint32_t Frame() const { return frame_; }
  /// Live graphs, newest first.
  ActionGraphInstance* FirstGraph() const { return instances_; }
  uint32_t GraphCount() const { return graphCount_; }
  /// Totals for the log: nodes built and activations run since start.
  uint64_t NodesBuilt() const { return nodesBuilt_; }
  uint64_t Activations() const { return activations_; }
  void CountActivation() { ++activations_; }
  void CountNodeBuilt() { ++nodesBuilt_; }

 private:
  using NodeList = std::vector<ActionGraphNode*>;

  void SetCountdown(ActionGraphInstance& graph, uint32_t frames);
  void Link(ActionGraphInstance& graph);
  void Unlink(ActionGraphInstance& graph);
  void Destroy(ActionGraphInstance* graph);
  void StepGraph(ActionGraphInstance& graph);
  void Rebuild(ActionGraphInstance& graph);
  void DrainRedrainList();
  void RemoveFromRedrain(ActionGraphInstance& graph);

  ActionGraphPools pools_;
  ActionGraphInstance* instances_ = nullptr;
  uint32_t graphCount_ = 0;
  ActionGraphInstance* redrainFront_ = nullptr;
  ActionGraphInstance* redrainBack_ = nullptr;
  HashMap<uint32_t, NodeList> instanceNodes_[2];
  HashMap<uint32_t, Instance*> liveInstances_;
  bool updating_ = false;
  uint32_t frame_ = 0;
  uint16_t unitLoads_[kUnitRequests] = {};
  uint32_t unitLoadCount_ = 0;
  uint16_t unitUnloads_[kUnitRequests] = {};
  uint32_t unitUnloadCount_ = 0;
  uint64_t graphsBuilt_ = 0;
  uint64_t nodesBuilt_ = 0;
  uint64_t activations_ = 0;
};

/// Whether a node that acts once per 30 Hz frame acts in this frame: with the frame time scale
/// s (services), true at once when s is at least 1 (the accumulator drops to 0); else adds s
/// and is true when the sum reaches 1, keeping its fraction.
bool AccumulateFrameStep(float* accumulator);

}  // namespace zyn
