#pragma once
// The record a section instance of an uber object carries: its composite, the descriptor it
// was built from, its start position and the drive state its joints use.
//
//   if (zyn::UberObjectSection* section = zyn::GetUberObjectSection(instance)) ...

#include <cstdint>
#include <limits>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class StateReader;
class StateWriter;
class UberObjectComposite;
struct UberInteractionPoint;
struct UberSectionDescriptor;

class UberObjectSection : public InstanceUserData {
 public:
  /// Object component state flag: the section hangs on the composite.
  static constexpr uint32_t kAttachedState = 0x400;
  /// The drive's motor is off.
  static constexpr int8_t kMotorOff = -1;

  /// Hangs the section on the instance's user data (which owns it from now on), keeps a copy
  /// of the block and the instance's position, and marks it attached.
  UberObjectSection(Instance& instance, UberObjectComposite* composite, const UberSectionDescriptor* descriptor,
                    const ComponentBlock& block);
  /// Clears the owner.
  ~UberObjectSection() override;
  UberObjectSection(const UberObjectSection&) = delete;
  UberObjectSection& operator=(const UberObjectSection&) = delete;

  /// The instance's common state, the animation of its first layer (when it follows one),
  /// the two user words, its mesh model, the markup flag, and (when its model has collision)
  /// the bit set of disabled collision primitives. False when anything did not fit.
  virtual bool SaveState(StateWriter& writer);
  /// Mirrors SaveState; a section its composite had queued for removal comes back to life.
  /// False on a short stream or a bit set longer than the model's primitives need.
  virtual bool LoadState(StateReader& reader);

  uint32_t kindWord = 0;
  uint32_t userWord = 0;  ///< stored and saved for the game
  Vector3 startPosition = {};
  float driveTime = 0.0f;
  float forceLimit = std::numeric_limits<float>::max();
  float driveSpeed = 0.0f;
  float driveDisplacement = 0.0f;
  uint8_t driveState = 0;
  int8_t motorMode = kMotorOff;
  uint8_t trackMode = 0;
  uint8_t direction = 0;
  Instance* owner;
  const UberSectionDescriptor* descriptor;
  UberObjectComposite* composite;
  int32_t jointCount = 0;
  uint8_t markupFlag = 0;
  ComponentBlock block;
  /// Where NPCs use the object: an entry of the composite's interaction point table, or none.
  const UberInteractionPoint* interactionPoint = nullptr;
  uint8_t npcInteractionEnabled = 1;  ///< NPCs may use the object's interactions
};

/// The section record the instance's user data holds, or null.
UberObjectSection* GetUberObjectSection(const Instance* instance);

}  // namespace zyn
