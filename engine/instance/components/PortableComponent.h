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
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/instance/components/PortableData.h"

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
  /// The physical definition of the instance's rigid body, or null without one.
  virtual const uint8_t* RigidBodyPhysicalDefinition(Instance& instance) = 0;
  /// The portable's instance message handler; 0 when it took the message.
  virtual uintptr_t HandleMessage(Instance& instance, const StateMessage& message) = 0;
  /// Creates and publishes the component's replicated object on the session's host, keeping
  /// its id as the component's handle.
  virtual void CreateNetObject(PortableComponent& component) = 0;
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
  /// Its replicated object, made by the carrying rules on the session's host.
  void CreateNetObject() override;

  /// Bits of stateFlags.
  static constexpr uint32_t kHeld = 0x1;
  static constexpr uint32_t kPlaced = 0x4;
  static constexpr uint32_t kHoldAim = 0x20;
  static constexpr uint32_t kCollisionWindow = 0x40;
  static constexpr uint32_t kSliding = 0x80;
  /// Bits of previewFlags.
  static constexpr uint8_t kPreviewShown = 0x20;

  /// Its holder aims with it: the hold-aim flag rises and the hold timer starts again.
  void StartHoldAim() {
    stateFlags |= kHoldAim;
    holdTimer = 0.0f;
  }
  void StopHoldAim() { stateFlags &= ~kHoldAim; }

  Instance* owner = nullptr;
  const void* portableData = nullptr;
  const void* collisionDescription = nullptr;
  void* carrying = nullptr;  ///< the carrying rules' state for the instance
  InstanceHandle holder = {};  ///< the character or object holding it; empty when free
  NavAgentGlue glue;

  // Carrying, dropping, throwing and sliding.
  bool hasData = false;
  PortableData data = {};          ///< a checked copy of the object's portable data (hasData)
  uint32_t stateFlags = 0;
  uint32_t animationFlags = 0;     ///< 0x2000: not advanced; 0x100000: an animation ended
  float holdTimer = 0.0f;          ///< seconds
  float collisionTimer = 0.0f;     ///< seconds since the throw
  uint8_t releasePending = 0;
  uintptr_t releaseValue = 0;      ///< copied into the selection when the object leaves its holder
  uintptr_t placedValue = 0;       ///< copied into the selection when the object is placed
  uintptr_t selection = 0;
  const uint8_t* selectionList = nullptr;  ///< 12-byte entries, the first word an id
  uint32_t selectionCount = 0;
  uint8_t spawnBlock[32] = {};
  InstanceHandle previousHolder = {};
  uint16_t attachBone = 0;
  uint32_t reuseTime = 0;          ///< game ms before which a new pick-up is refused
  uint8_t syncCounter = 0;
  Vector3 gripOffset = {};
  Vector3 slideStart = {};
  Vector3 slideEnd = {};
  Euler slideAngles = {};
  float slideRate = 0.0f;
  uint32_t slideStartTime = 0;
  float slideScale = 0.0f;
  float slideDecay = 0.0f;
  float slideFactor = 0.0f;
  Vector3 lastSlidePosition = {};

  // The throw trajectory preview.
  Vector3 trajectoryStart = {};
  Vector3 trajectoryVelocity = {};   ///< per step
  Vector3 trajectoryGravity = {};    ///< per step
  int32_t segmentCount = 0;
  InstanceHandle thrower = {};
  uint8_t previewFlags = 0;
  uint32_t previewWord = 0;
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
