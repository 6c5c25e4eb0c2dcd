#pragma once
// "HardAccessoryComponentArray": the hard-accessory components of instances, at most 50, found
// by their owner's handle. The accessory itself (its set-up, per-frame motion and teardown)
// belongs to the animation services, reached through HardAccessoryServices; the in-game frame
// updates every one once per frame (the array's update pass).
//
//   zyn::ConstructHardAccessoryComponentArray();                         // start-up
//   zyn::CreateHardAccessoryComponent(hero, definition);                 // null when full
//   zyn::RemoveHardAccessoryComponent(hero);                             // an empty slot is ignored

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kHardAccessoryCapacity = 50;

/// The animation services' side of a hard accessory.
class HardAccessoryServices {
 public:
  virtual ~HardAccessoryServices() = default;
  /// Sets up the accessory of an instance from its definition; its handle, null on failure.
  virtual void* SetUp(Instance& owner, const void* definition) = 0;
  /// One frame of its motion.
  virtual void Update(void* accessory, float dt) = 0;
  /// Tears it down.
  virtual void Destroy(void* accessory) = 0;
};

/// Accessories without motion: a shared placeholder handle, nothing updated or destroyed.
class LeastHardAccessoryServices final : public HardAccessoryServices {
 public:
  void* SetUp(Instance&, const void*) override { return &placeholder_; }
  void Update(void*, float) override {}
  void Destroy(void*) override {}

 private:
  uint8_t placeholder_ = 0;
};

ServiceSlot<HardAccessoryServices>& HardAccessoryServicesSlot();

/// One instance's hard accessory in the array.
class HardAccessoryComponent final : public ISavableComponent {
 public:
  HardAccessoryComponent() = default;
  ~HardAccessoryComponent() override;
  HardAccessoryComponent(const HardAccessoryComponent&) = delete;
  HardAccessoryComponent& operator=(const HardAccessoryComponent&) = delete;

  /// One frame of the accessory's motion now, outside the array's update pass.
  void StepOnce();

  void* accessory = nullptr;
};

using HardAccessoryComponentStore = SparseArray<HardAccessoryComponent, kHardAccessoryCapacity>;

HardAccessoryComponentStore& HardAccessoryComponentArray();
void ConstructHardAccessoryComponentArray();
/// Adds the instance's component and sets its accessory up; null when the array is full, the
/// instance has one already or the set-up fails (nothing is left then).
HardAccessoryComponent* CreateHardAccessoryComponent(Instance& instance, const void* definition);
HardAccessoryComponent* FindHardAccessoryComponent(const Instance* instance);
/// Removes the instance's component; an instance without one is ignored.
void RemoveHardAccessoryComponent(const Instance& instance);
/// Every accessory's motion, newest first.
void UpdateAllHardAccessories(float dt);

}  // namespace zyn
