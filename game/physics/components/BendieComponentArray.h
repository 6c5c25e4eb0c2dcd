#pragma once
// "BendieComponentArray": the bendable props, at most 250, found by their owner's handle.
// The frame's bendie pass updates every one with the one player's position (none with more
// or fewer players) and the frame time.
//
//   zyn::ConstructBendieComponentArray();                      // start-up
//   zyn::BendieComponent* plant = zyn::CreateBendieComponent(bush, def);
//   zyn::RemoveBendieComponent(bush);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/components/BendieComponent.h"

namespace zyn {

inline constexpr uint32_t kBendieComponentCapacity = 250;

using BendieComponentStore = SparseArray<BendieComponent, kBendieComponentCapacity>;

BendieComponentStore& BendieComponentArray();
void ConstructBendieComponentArray();
/// Adds the instance's component and starts it; null when the array is full, the instance
/// has one already, or there is no definition.
BendieComponent* CreateBendieComponent(Instance& instance, const BendieDef* def);
BendieComponent* FindBendieComponent(const Instance* instance);
void RemoveBendieComponent(const Instance& instance);

}  // namespace zyn
