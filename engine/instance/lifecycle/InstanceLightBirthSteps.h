#pragma once
// The steps of the two lighter births (the static intro path and pieces of broken objects)
// that belong to other subsystems: their engine components, sound, collision set-up,
// fragment commands, the held first animation and the markup. Until those subsystems
// install theirs, the least steps do nothing.
//
//   zyn::ScopedService<zyn::InstanceLightBirthSteps> use(zyn::InstanceLightBirthStepsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The scale of an instance whose placement gives none.
inline constexpr Vector3 kUnscaled = {1, 1, 1, 0};

class InstanceLightBirthSteps {
 public:
  virtual ~InstanceLightBirthSteps() = default;
  /// A static intro's transform, collide, hierarchy, rigid body and mesh (model 0), its
  /// drawable when absent and its scale.
  virtual void CreateStaticComponents(Instance& instance, const Vector3& scale) = 0;
  /// A piece's transform, collide, hierarchy, rigid body, mesh and effects components, its
  /// flammable extension, modifiable and ballistic records, drawable and scale; with a bone
  /// count its own bone matrices, else the mesh model of the model index.
  virtual void CreatePartComponents(Instance& instance, uint32_t modelIndex, uint32_t boneCount,
                                    const Vector3& scale) = 0;
  /// The sound component, when the object has sound data.
  virtual void CreateSound(Instance& instance) = 0;
  /// The collision set-up (the variant sets collide flag 0x20 and the model-index set-up).
  virtual void SetUpCollision(Instance& instance, bool variant) = 0;
  /// The object's fragment commands for event 0, sub-type 0, when it has any.
  virtual void RunFragmentCommands(Instance& instance) = 0;
  /// Plays animation 0 on channel 0 and holds it.
  virtual void HoldFirstAnimation(Instance& instance) = 0;
  /// The markup component, as the ordinary birth makes it.
  virtual void CreateMarkup(Instance& instance) = 0;
};

/// The steps in force.
ServiceSlot<InstanceLightBirthSteps>& InstanceLightBirthStepsSlot();

}  // namespace zyn
