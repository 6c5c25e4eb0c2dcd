#pragma once
// The state of a gear item (object family 35): the family state every family object keeps,
// grown by what the gear kinds read and write: the use flags, cooldown, count, holder, the
// handle of the last thrown object and the kind's own record for items the player holds.
// GearFamily::Init makes it the instance's first user-data record; the removal hook frees it.
//
//   zyn::GearItemState* gear = zyn::FindGearItemState(item);
//   if (gear != nullptr && gear->cooldown == 0.0f) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "game/components/families/gear/GearRecord.h"
#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;

/// Kind 4's own record for the player's light: a byte, two words and a real.
struct PersonalLightGearExtra {
  uint8_t byte = 0;
  uint32_t words[2] = {};
  float real = 0.0f;
};

class GearItemState final : public FamilyState {
 public:
  /// stateFlags at birth.
  static constexpr uint32_t kInitialFlags = 0x1001;
  /// Bits of useFlags.
  static constexpr uint32_t kLampOn = 0x100;
  static constexpr uint32_t kUsed = 0x200;
  static constexpr uint32_t kThrown = 0x1000;
  static constexpr uint32_t kPlaced = 0x2000;
  static constexpr uint32_t kSwitchedOn = 0x4000;
  /// A count of none left to take: the holder has unlimited use.
  static constexpr int16_t kUnlimited = -1;

  ~GearItemState() override;
  /// Frees the kind's record (for the grapple: drops its counted reference and its rope).
  void ReleaseKindExtra();

  GearAnimEntry animation = {};  ///< the pair last played (second word 0xFFFF: set up, none played)
  uint32_t useFlags = 0;
  float cooldown = 0.0f;         ///< frames until the next use; 0 is ready
  InstanceHandle thrown = {};    ///< the last object thrown
  Instance* holder = nullptr;    ///< set on attach, cleared on detach
  float secondReal = 1.0f;
  int16_t count = 0;
  uint16_t variant = 0;
  uint8_t detached = 1;
  uint8_t attachedBefore = 0;
  uint8_t keepAwake = 0;
  uint32_t kind = 0;
  bool hasRecord = false;
  GearRecord record = {};        ///< a copy of the object's gear words (hasRecord)
  void* kindExtra = nullptr;     ///< owned: the grapple record (kind 2) or PersonalLightGearExtra (kind 4)
};

/// The bytes of the item's answer to query 23 (a StateBlob over them): its count and whether it
/// is attached in the hierarchy.
struct GearQuerySnapshot {
  uint16_t count = 0;
  uint8_t attached = 0;
  uint8_t unused = 0;
};
static_assert(sizeof(GearQuerySnapshot) == 4);

/// The instance's gear state, or null.
GearItemState* FindGearItemState(const Instance* instance);
/// Plays an animation entry once (none for animation 0xFFFF; 255 only marks it played) and
/// keeps it as the item's animation pair.
void PlayGearEntry(Instance& instance, GearItemState& state, const GearAnimEntry& entry);

}  // namespace zyn
