#pragma once
// The 3D movement module (slot 5): the system-wide id counter of 3D movers, and in each space
// a component that keeps the space's 3D movers and their proximity grid and steps them in
// sub-steps of at most 0.05 s once 1/60 s has gathered (each sub-step every mover thinks, then
// every mover advances).
//
//   bfx::RegisterMovement3DModule();   // last of the modules, before bfx::Start
//   bfx::Mover3DSpaceComponent* flyers = bfx::GetMover3DSpaceComponent(space);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/nbody/NBodySet.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class Mover3DImpl;
class Space;

class Movement3DInstance final : public InstanceComponent {
 public:
  Movement3DInstance();
  ~Movement3DInstance() override;
  void CreateSpaceComponent(Space& space) override;

  int32_t nextMoverId = 0;
  int32_t secondCount = 0;
  uint8_t* flags;
};

class Mover3DSpaceComponent final : public SpaceComponent {
 public:
  /// Time gathered before a sub-step runs, and the longest sub-step, seconds.
  static constexpr float kGatherTime = 0.016666668f;
  static constexpr float kLongestStep = 0.05f;

  explicit Mover3DSpaceComponent(Space* owner);
  /// Deletes every mover still in the space, then the grid.
  ~Mover3DSpaceComponent() override;
  Mover3DSpaceComponent(const Mover3DSpaceComponent&) = delete;
  Mover3DSpaceComponent& operator=(const Mover3DSpaceComponent&) = delete;

  void Simulate(float dt) override;
  Space* GetSpace() const override { return space_; }
  /// Every mover's Finish.
  void FinishAll();

  void AddMover(Mover3DImpl* mover) { movers_.Push(mover); }
  void RemoveMover(Mover3DImpl* mover);
  const Array<Mover3DImpl*>& GetMovers() const { return movers_; }
  NBodySet& GetGrid() { return grid_; }
  float GetAccumulator() const { return accumulator_; }

 private:
  Space* space_;
  Array<Mover3DImpl*> movers_;
  float accumulator_ = 0.0f;
  NBodySet grid_;
};

/// Registers the 3D movement module in slot 5 under the lock.
void RegisterMovement3DModule();
Movement3DInstance* GetMovement3DInstance();
/// The space's 3D movement component, or null.
Mover3DSpaceComponent* GetMover3DSpaceComponent(Space* space);

}  // namespace bfx
