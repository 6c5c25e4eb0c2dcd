#pragma once
// The steps of a new instance's component creation that belong to other subsystems: the
// mesh and drawable, the rest pose, the collision set-up, the animation set-up, the create
// operation of each component type, the limb-lock companion, the sensible finishing step and
// the script object reference a spawn holds. Until their owners install theirs, the least
// parts create nothing and answer "no sound data" and "this station may run AI".
//
//   zyn::ScopedService<zyn::ComponentBlockParts> use(zyn::ComponentBlockPartsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/ComponentRegistry.h"

namespace zyn {

class Instance;

class ComponentBlockParts {
 public:
  virtual ~ComponentBlockParts() = default;
  /// The mesh component with its model choice, then the drawable with its visibility.
  virtual void CreateMeshAndDrawable(Instance& instance, uint32_t modelChoice, bool useStoredModel) = 0;
  /// The instance's rest-pose matrices.
  virtual void BuildRestPose(Instance& instance) = 0;
  /// The collision set-up from the physical definition (null: none).
  virtual void SetUpPhysical(Instance& instance, const void* physical) = 0;
  /// True when the object data has sound data.
  virtual bool HasSoundData(const Instance& instance) = 0;
  /// True offline or on the host: the stations that run AI controllers.
  virtual bool RunsAiControllers() = 0;
  /// The animated component from its definition, then the instance's animation callback.
  virtual void SetUpAnimation(Instance& instance, const void* animated) = 0;
  /// The create operation of one component type with its definition data.
  virtual void Create(ComponentWord word, Instance& instance, const void* definition) = 0;
  /// The object's limb-lock companion, shared by its instances, when it asks for one.
  virtual void MakeLimbLockCompanion(Instance& instance) = 0;
  /// The sensible component's finishing step.
  virtual void FinishSensible(Instance& instance) = 0;
  /// Drops the reference a spawn took on a script object.
  virtual void ReleaseScriptObject(void* scriptObject, uint32_t references) = 0;
};

/// The parts in force.
ServiceSlot<ComponentBlockParts>& ComponentBlockPartsSlot();

}  // namespace zyn
