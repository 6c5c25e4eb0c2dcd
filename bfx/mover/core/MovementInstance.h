#pragma once
// The movement module: one system-wide instance that numbers movers and ground probes and
// counts the movers alive, and gives each space a `bfx::MoverSpaceComponent` that steps
// the space's movers.
//
//   bfx::RegisterMovementModule();   // after the planner and the navigator, before bfx::Start
//   bfx::MovementInstance* movement = bfx::GetMovementInstance();

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class MoverSpaceComponent;

class MovementInstance final : public InstanceComponent {
 public:
  MovementInstance();

  /// Numbers start afresh: next mover id, next probe id and live movers 0.
  void Start() override;
  /// Makes the space's mover component and stores it in the space's movement slot.
  void CreateSpaceComponent(Space& space) override;

  /// Every space's mover component, in creation order.
  Array<MoverSpaceComponent*> spaceComponents;
  uint32_t nextMoverId = 0;
  uint32_t nextProbeId = 0;
  int32_t liveMovers = 0;
};

/// Registers the movement module in its slot under the lock (a taken slot keeps its module).
void RegisterMovementModule();
/// The registered movement module, or null.
MovementInstance* GetMovementInstance();

}  // namespace bfx
