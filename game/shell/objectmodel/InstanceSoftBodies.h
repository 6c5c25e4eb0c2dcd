#pragma once
// Soft bodies of instances: an object whose component definitions list a "SoftBodyComponent"
// (its data a soft-body definition) gets one with its data components, built on the skeleton
// when the object component is born, and destroyed with the instance. The springs read the
// instance's transform matrices and its model's rest pose.
//
//   zyn::InstallInstanceSoftBodies();            // with the game's instance steps
//   birth:   zyn::CreateInstanceSoftBody(hero);  // then the object component's birth builds it
//   removal: zyn::DestroyInstanceSoftBody(hero);

#include "game/physics/cloth/SoftBodyComponent.h"

namespace zyn {

class Instance;

/// The component's definition entry name in an object's component definitions.
inline constexpr const char kSoftBodyDefinitionName[] = "SoftBodyComponent";

/// The object's soft-body definition when it lists one that passes its check; null otherwise
/// (a failing one is logged with the object's name).
const SoftBodyDef* FindSoftBodyDef(const Instance& instance);
/// The instance's soft body, or null.
SoftBodyComponent* GetSoftBody(const Instance& instance);
/// Makes the instance's soft body when its object asks for one (none made twice).
void CreateInstanceSoftBody(Instance& instance);
/// Builds the instance's soft body on its skeleton (the object component's birth runs it).
void StartInstanceSoftBody(Instance& instance);
/// Destroys the instance's soft body, the pointer cleared first.
void DestroyInstanceSoftBody(Instance& instance);
/// The skeleton parts the springs use and the birth's start hook.
void InstallInstanceSoftBodies();

}  // namespace zyn
