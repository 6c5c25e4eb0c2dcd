#pragma once
// One instance's hard accessories: the bodies its accessory definition describes, set up at
// the bones of its transform's current matrices and, once a frame, stepped and written back
// into the transform's current and previous bone matrices. The hard-accessory component array
// keeps one set per element through the three functions at the end.
//
//   void* set = zyn::SetUpHardAccessorySet(hero, definition);   // null: refused (logged)
//   ... each frame: zyn::UpdateHardAccessorySet(set, dt);
//   zyn::DestroyHardAccessorySet(set);

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/layered/bones/HardAccessoryBody.h"
#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;

/// The accessory definition in object data: its list of descriptions.
struct HardAccessoryDefinition {
  Ptr32<const HardAccessoryDescription> descriptions;
  uint32_t count;
};
static_assert(sizeof(HardAccessoryDefinition) == 8);

class HardAccessorySet {
 public:
  /// The owner's bodies from a definition that lies inside `data`, its descriptions checked
  /// against the data and the transform's bone count; null (logged) when the owner has no
  /// transform matrices or the definition is refused.
  static std::unique_ptr<HardAccessorySet> Create(Instance& owner, const HardAccessoryDefinition* definition,
                                                  const AnimDataExtent& data);
  /// Steps every body by dt and writes it back: the current bone from the body's orientation at
  /// the anchor, the previous bone's rotation likewise at its own place; the owner's drawable
  /// is refreshed and its transform (and its attached children's) marked for a rebuild.
  /// Nothing once the owner is gone.
  void Update(float dt);

  InstanceHandle owner = {0, 0};
  std::vector<HardAccessoryBody> bodies;
};

/// The component array's side: a set for the owner from its object's definition (checked
/// inside the owner's object data), or null.
void* SetUpHardAccessorySet(Instance& owner, const void* definition);
void UpdateHardAccessorySet(void* set, float dt);
void DestroyHardAccessorySet(void* set);

}  // namespace zyn
