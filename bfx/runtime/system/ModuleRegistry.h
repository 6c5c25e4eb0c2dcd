#pragma once
// The modules of the middleware (planner, 3D planner, navigator, movement, 3D movement),
// one instance per slot, registered before the world starts. Each module makes its
// per-space component for every space created after it registered.
//
//   bfx::GetModuleRegistry()->Register(bfx::kPlannerSlot, new (category) PlannerInstance());
//   bfx::Start();   // spaces get their components, then each module's Start runs

#include <cstdint>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Space;

/// Module slots.
inline constexpr uint32_t kModuleSlotCount = 8;
inline constexpr uint32_t kPlannerSlot = 1;
inline constexpr uint32_t kPlanner3DSlot = 2;
inline constexpr uint32_t kNavigatorSlot = 3;
inline constexpr uint32_t kMovementSlot = 4;
inline constexpr uint32_t kMovement3DSlot = 5;

/// A module's system-wide instance.
class InstanceComponent : public MemoryObject {
 public:
  virtual ~InstanceComponent() = default;
  /// Once, when the world starts.
  virtual void Start() {}
  /// Makes the module's component for a new space, stored at the module's slot.
  virtual void CreateSpaceComponent(Space& space) { (void)space; }
};

/// A module's component in one space; owned by the space.
class SpaceComponent : public MemoryObject {
 public:
  virtual ~SpaceComponent() = default;
  virtual void Update(float dt) { (void)dt; }
  virtual void Simulate(float dt) { (void)dt; }
  /// The space the component was made for.
  virtual Space* GetSpace() const = 0;
};

class ModuleRegistry : public MemoryObject {
 public:
  /// Stores `instance` in an empty slot below 8; any other call is ignored (the instance is
  /// then not the registry's).
  void Register(uint32_t slot, InstanceComponent* instance);
  /// The first time (state 0): marks the registry activated and starts each module in slot
  /// order; true. Later calls do nothing and answer false.
  bool Activate();
  InstanceComponent* GetInstance(uint32_t slot) const { return slot < kModuleSlotCount ? slots_[slot] : nullptr; }
  int32_t GetState() const { return state_; }
  ~ModuleRegistry();

 private:
  static constexpr int32_t kNotActivated = 0;
  static constexpr int32_t kActivated = 1;
  InstanceComponent* slots_[kModuleSlotCount] = {};
  int32_t state_ = kNotActivated;
};

}  // namespace bfx
