#pragma once
// The 2D planner module: one system-wide instance, which keeps every space's planner and
// the switches they share, and one `bfx::Planner` per space. Registering it enters the
// module in its slot and the planner mesh handler for the images' planner chunks.
//
//   bfx::RegisterPlanner();   // before bfx::Start
//   bfx::Start();             // the default space gets its planner
//   bfx::Planner* planner = bfx::GetPlanner(bfx::GetDefaultSpace());

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class Planner;
class Space;

/// What planner replay logging keeps; nothing records yet.
struct PlannerReplayRecord : public MemoryObject {
  uint32_t recording = 0;
  /// The entry being written; -1 none.
  int32_t entry = -1;
};

/// The switches of the planner's debug display: which layers it shows, all of them until the
/// host picks one.
struct PlannerDebugOptions : public MemoryObject {
  uint8_t flags[13] = {};
  uint32_t layerMask = 0xFFFFFFFFu;
};

class PlannerInstance final : public InstanceComponent {
 public:
  PlannerInstance();
  ~PlannerInstance() override;

  /// Makes the space's planner and stores it in the space's planner slot.
  void CreateSpaceComponent(Space& space) override;

  /// The next search stamp (1 to 0xFFFF; a wrap first clears every area's stamp), with the
  /// search marked running.
  uint32_t NewSearchStamp();
  /// The running search ended.
  void EndSearch() { searchRunning = 0; }
  /// Sets the search stamp of every area in use of every planner to 0.
  void ClearSearchStamps();

  /// Every planner, in creation order.
  Array<Planner*> planners;
  /// Set: layers use the cross-graph and edges carry node indices instead of costs.
  uint8_t crossGraphSwitch = 0;
  /// The last stamp handed out; only its low 16 bits are compared with an area's.
  uint32_t searchStamp = 0;
  /// 1 from taking a stamp to the end of the search.
  int32_t searchRunning = 0;
  PlannerReplayRecord* replay;
  PlannerDebugOptions* debugOptions;
  /// Incremented by every polyline path request; the new path's id.
  int32_t polylineCounter = 0;
  /// Incremented by every link creation; the new link's serial.
  int32_t linkCounter = 0;
  /// Incremented by every obstacle creation; the value before goes to the new obstacle.
  int32_t obstacleCounter = 0;
  /// Set: link strips fill the gaps between their stretches.
  uint8_t stripGapOption = 0;
};

/// Registers the planner module and its mesh chunk handler, under the lock.
void RegisterPlanner();
/// The registered planner instance (registration must have run).
PlannerInstance* GetPlannerInstance();
/// The space's planner, or null.
Planner* GetPlanner(Space* space);
/// Bit i set when any space's planner has a layer i holding a tile.
uint32_t LayersInUse();

}  // namespace bfx
