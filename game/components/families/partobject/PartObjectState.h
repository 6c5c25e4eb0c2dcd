#pragma once
// The user data of a part object (family 30): its part list, the hit and trigger state
// (armed action, fire time, shake), the origin its saved parts are placed from and the
// joint that may pin it to the world.
//
//   zyn::PartObjectState& state = ...;   // head of the instance's user data
//   if (state.Released()) ...            // the parts fly on their own

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/components/families/partobject/PartObjectData.h"
#include "game/components/parts/PartList.h"

namespace zyn {

class PhysicsJoint;

struct PartObjectState {
  static constexpr uint32_t kHeaderWord = 0x101001;
  /// Bit of `header` that the animation routines set when an animation finished.
  static constexpr uint32_t kAnimationFinished = 0x100000;
  /// The part definitions, as many as the part list holds at most.
  std::span<const PieceDefinition> PartDefinitions() const;
  /// Bits of `stateFlags`.
  static constexpr uint32_t kArmed = 0x4;
  static constexpr uint32_t kReleaseAnimation = 0x8;
  static constexpr uint32_t kReleased = 0x10;
  static constexpr uint32_t kContactMatched = 0x20;
  static constexpr uint32_t kWatchersTold = 0x40;
  static constexpr uint32_t kMarkupUpdated = 0x80;
  static constexpr uint32_t kTriggersDisabled = 0x100;
  static constexpr uint16_t kNoPart = 0xFFFF;

  bool Released() const { return (stateFlags & kReleased) != 0; }
  bool Armed() const { return (stateFlags & kArmed) != 0; }

  /// The object's definition (object data).
  const PartObjectDefinition* definition = nullptr;
  uint32_t header = kHeaderWord;
  uint32_t second = 0;
  PartList parts = {};
  Vector3 savedVector = {};
  uint16_t hitsLeft = 0;
  uint16_t hitsWord = 0;
  uint32_t hitRecord[3] = {};
  uint16_t lastHitPart = kNoPart;
  uint16_t lastHitSecond = kNoPart;
  uint32_t stateFlags = 0;
  uint32_t fireTime = 0;  ///< ms of the game clock
  const PartTriggerAction* armedAction = nullptr;
  float elapsedShake = 0.0f;  ///< seconds
  Vector3 origin = {};
  Vector3 triggerPoint = {};
  const PartTriggerAction* pendingAction = nullptr;
  PhysicsJoint* worldJoint = nullptr;
};

}  // namespace zyn
