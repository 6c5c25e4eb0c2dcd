#pragma once
// Portable objects: what a player or NPC can pick up and carry. The component holds the
// carrying state the carrying rules keep for the instance and the glue that makes it an
// obstacle for navigation; "PortableComponentArray" holds at most 200 and walks them each
// frame (the carrying step) and in the shell's alternative update (the highlight step).
//
//   zyn::PortableComponent* portable = zyn::CreatePortableComponent(*crate, portableData);
//   zyn::UpdateAllPortableComponents();                 // each in-game frame
//
// Birth adds it only for objects whose Physical data lets them be carried.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/components/NavAgentGlue.h"

namespace zyn {

class Instance;
class PortableComponent;

/// The carrying rules and the navigation planner as portable components see them. The
/// player and NPC carrying code installs its rules; the least ones carry nothing.
class PortableRules {
 public:
  virtual ~PortableRules() = default;
  /// Resets the component's carrying state (construction).
  virtual void ResetCarrying(PortableComponent& component) = 0;
  /// Starts carrying rules for the instance from the object's Portable data and the
  /// collision description of its rigid body's physical definition (null without one).
  virtual void Init(PortableComponent& component, const void* portableData, Instance& instance,
                    const void* collisionDescription) = 0;
  /// The carrying step of a frame.
  virtual void Step(PortableComponent& component) = 0;
  /// The highlight step of the shell's alternative update.
  virtual void HighlightStep(PortableComponent& component) = 0;
  /// Releases the carrying state and the buffers it owns (destruction).
  virtual void ReleaseCarrying(PortableComponent& component) = 0;
  /// Releases a planner obstacle of the glue.
  virtual void ReleaseObstacle(uint32_t obstacle) = 0;
  /// The physical definition of the instance's rigid body, or null without one.
  virtual const uint8_t* RigidBodyPhysicalDefinition(Instance& instance) = 0;
  /// The portable's instance message handler; 0 when it took the message.
  virtual uintptr_t HandleMessage(Instance& instance, const StateMessage& message) = 0;
};
ServiceSlot<PortableRules>& PortableRulesSlot();

class PortableComponent final : public ISavableComponent {
 public:
  /// Zeroed, the glue reset, the carrying state reset.
  PortableComponent();
  /// Releases the carrying state and the glue's obstacle.
  ~PortableComponent() override;

  /// The state handler of portable objects' instances (and the fallback of other handlers
  /// for the messages a portable takes): 0 when the message was taken, else non-zero.
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);

  Instance* owner = nullptr;
  const void* portableData = nullptr;
  const void* collisionDescription = nullptr;
  void* carrying = nullptr;  ///< the carrying rules' state for the instance
  InstanceHandle holder = {};  ///< the character or object holding it; empty when free
  NavAgentGlue glue;
};

/// The collision description of a physical definition: inline at byte 76, or reached through
/// the word there when the flag byte at 136 has 0x8; null for a null definition.
const void* PhysicalCollisionDescription(const uint8_t* physicalDefinition);

inline constexpr uint32_t kPortableComponentCapacity = 200;
using PortableComponentStore = SparseArray<PortableComponent, kPortableComponentCapacity>;
/// "PortableComponentArray".
PortableComponentStore& PortableComponentArray();
/// Adds the instance's component and starts its carrying rules; null when full or already there.
PortableComponent* CreatePortableComponent(Instance& instance, const void* portableData);
/// The instance's component, or null.
PortableComponent* FindPortableComponent(const Instance* instance);
/// Destroys the instance's component when it has one.
void RemovePortableComponent(const Instance& instance);
/// The carrying step of every component (the in-game frame).
void UpdateAllPortableComponents();
/// The highlight step of every component (the shell's alternative update).
void UpdateAllPortableHighlights();

}  // namespace zyn
