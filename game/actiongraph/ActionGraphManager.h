#pragma once
// The action-graph manager as the game drives it: one per game, updated once per world frame,
// told of instance births and removals, unit loads and world origin shifts. The runtime
// (ActionGraphRuntime) is the default; tests put a fake in force through the slot.
//
//   per world frame:        zyn::ActionGraphManager::Get().Update();
//   world and state steps:  zyn::ActionGraphManager::Get().ProcessUnitRequests(false);
//   a unit's graph:         zyn::ActionGraphManager::Get().CreateUnitGraph(data, unitId);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/core/events/ActionGraphValue.h"
#include "game/actiongraph/ActionGraphData.h"

namespace zyn {

class ActionGraphInstance;
class Instance;

/// What the graphs did since start, for the run's log.
struct ActionGraphTotals {
  uint64_t graphsBuilt = 0;
  uint32_t liveGraphs = 0;
  uint64_t nodesBuilt = 0;
  uint64_t activations = 0;
};

class ActionGraphManager {
 public:
  virtual ~ActionGraphManager() = default;
  /// The manager in force (ActionGraphManagerSlot().Get()).
  static ActionGraphManager& Get();
  /// Steps every graph once (update list, then drain), re-drains, rebuilds; once per frame.
  virtual void Update() = 0;
  /// Carries out the unit loads and (unless skipped) unloads that nodes asked for.
  virtual void ProcessUnitRequests(bool skipUnloads) = 0;
  /// Nodes ask for a unit load (by its object-list index, which is its unit id) and an
  /// unload; both wait for ProcessUnitRequests.
  virtual void QueueUnitLoad(uint16_t unitId) = 0;
  virtual void QueueUnitUnload(uint16_t unitId) = 0;
  /// Destroys every graph (a level teardown).
  virtual void DestroyAllGraphs() = 0;
  /// Builds and starts the graph of a unit (no owner instance); null when refused or empty.
  virtual ActionGraphInstance* CreateUnitGraph(const GraphDataRef& data, int32_t unitId) = 0;
  /// Builds and starts a graph owned by an instance (options: ActionGraphInstance::kCreate*).
  virtual ActionGraphInstance* CreateGraph(const GraphDataRef& data, uint32_t ownerInstanceId, int32_t ownerUnitId,
                                           uint32_t options) = 0;
  /// Builds a graph for an instance, steps it once (update list, then drain) and destroys it.
  virtual void RunGraphOnce(const GraphDataRef& data, int32_t ownerUnitId, uint32_t ownerInstanceId) = 0;
  /// A born instance: filed under its intro id; nodes waiting for it wake.
  virtual void OnInstanceBorn(uint32_t introId, Instance& instance) = 0;
  /// A removed instance: its graphs go, its id leaves the table.
  virtual void OnInstanceRemoved(uint32_t introId, Instance& instance) = 0;
  /// Unlinks and destroys a graph (while the graphs are stepped, marks it for the walk).
  virtual void DestroyGraph(ActionGraphInstance* graph) = 0;
  /// Destroys the graphs an instance owns (deferred for one that is draining).
  virtual void DestroyGraphsOfInstance(Instance& instance) = 0;
  /// Moves every position the graphs hold by the world origin shift.
  virtual void ShiftOrigin(const float* shift) = 0;
  /// Graphs built and live, nodes built and activations run since start.
  virtual ActionGraphTotals Totals() const = 0;
  /// An instance's script sends a value by output name: every instance node bound to the
  /// instance's intro id that has the output fires it (or holds it while holding); a string
  /// value's nodes take their own references. Nothing for a null instance.
  virtual void SendInstanceOutput(const Instance* instance, const char* name, const AGValue& value) = 0;
  /// Every instance node bound to the instance holds its outputs until its next deferred
  /// activation (a node already holding starts a new batch there).
  virtual void HoldInstanceOutputs(const Instance* instance) = 0;
};

/// The action-graph manager in force.
ServiceSlot<ActionGraphManager>& ActionGraphManagerSlot();

}  // namespace zyn
