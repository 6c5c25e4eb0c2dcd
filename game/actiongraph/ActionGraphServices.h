#pragma once
// What the graph runtime asks of the game around it: the game-wide switch that turns action
// graphs off (bit 20 of the game flags), whether the game waits (loading or frozen), the frame
// time scale, graph data by resource id, and the unit loads and unloads nodes request. The
// shell installs its own at game initialisation; the least one serves tests and tools.
//
//   zyn::ActionGraphServices& services = zyn::ActionGraphServicesSlot().Get();
//   if (services.GraphsSwitchedOff()) return nullptr;

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/actiongraph/ActionGraphData.h"

namespace zyn {

class ActionGraphServices {
 public:
  virtual ~ActionGraphServices() = default;
  /// True while the game flags turn action graphs off.
  virtual bool GraphsSwitchedOff() = 0;
  /// True while the game-flow state is "the game waits" (loading or frozen).
  virtual bool GameWaits() = 0;
  /// The frame time scale: 1.0 is one 30 Hz frame.
  virtual float FrameTimeScale() = 0;
  /// The graph data of a resource id with the block that holds it; no header when the id is
  /// unknown or not ready.
  virtual GraphDataRef FindGraphData(uint32_t resourceId) = 0;
  /// Unloads a unit that is loading or loaded and is no streaming focus point's unit.
  virtual void UnloadUnitUnlessFocused(int32_t unitId) = 0;
  /// Requests the unit of an object-list index unless present (and waits for it when loads
  /// complete at once).
  virtual void LoadUnitOfObjectList(uint16_t objectListIndex) = 0;
};

/// No game around: graphs on, never waiting, one frame per frame, graph data from the design
/// data blocks, and unit requests that do nothing.
class LeastActionGraphServices final : public ActionGraphServices {
 public:
  bool GraphsSwitchedOff() override { return false; }
  bool GameWaits() override { return false; }
  float FrameTimeScale() override { return 1.0f; }
  GraphDataRef FindGraphData(uint32_t resourceId) override;
  void UnloadUnitUnlessFocused(int32_t) override {}
  void LoadUnitOfObjectList(uint16_t) override {}
};

/// The services in force; the least ones until the shell installs its own.
ServiceSlot<ActionGraphServices>& ActionGraphServicesSlot();

/// The graph of a design-data block by resource id, with the block's extent.
GraphDataRef FindDesignGraphData(uint32_t resourceId);

}  // namespace zyn
