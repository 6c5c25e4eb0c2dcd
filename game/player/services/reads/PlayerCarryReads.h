#pragma once
// What the player's carried-object conditions read of the object she carries and of a weapon
// they meet: the carried object's portable component (the kind and flag byte of its data,
// whether its held path is to be tested, its held point), the kind word of an object's own
// tagged record, and the linked item a weapon component names. The least reads take what the
// portable component keeps today (its hold-aim bit and the throw's start point); its loaded
// data carries no kind or flag byte yet, an object's own kind word is not read yet, and no
// weapon names a linked item: those answer 0 and none.
//
//   zyn::CarriedPortableData data;
//   if (zyn::GetPlayerCarryReads().PortableData(*carried, &data) && data.kind == 2) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class WeaponComponent;

/// The carried object's portable component as the conditions read it.
struct CarriedPortableData {
  /// Bit of the component's flag word: the held path is to be tested.
  static constexpr uint32_t kHeldPathTested = 0x20;
  int32_t kind = 0;       ///< the kind word of its data
  uint8_t flag = 0;       ///< the flag byte of its data
  uint32_t flagWord = 0;  ///< the component's own flag word
  Vector3 heldPoint{};
};

class PlayerCarryReads {
 public:
  virtual ~PlayerCarryReads() = default;
  /// The object's portable component; false (out untouched) when it has none.
  virtual bool PortableData(const Instance& object, CarriedPortableData* out) = 0;
  /// The kind word of the object's own tagged record; 0 without one.
  virtual int32_t OwnKindWord(const Instance& object) = 0;
  /// The instance of the weapon's linked item when its linked-item flag is set and the item
  /// resolves; null otherwise.
  virtual Instance* LinkedItem(const WeaponComponent& weapon) = 0;
};

class LeastPlayerCarryReads final : public PlayerCarryReads {
 public:
  bool PortableData(const Instance& object, CarriedPortableData* out) override;
  int32_t OwnKindWord(const Instance&) override { return 0; }
  Instance* LinkedItem(const WeaponComponent&) override { return nullptr; }
};

ServiceSlot<PlayerCarryReads>& PlayerCarryReadsSlot();
/// The reads in force; never null.
inline PlayerCarryReads& GetPlayerCarryReads() { return PlayerCarryReadsSlot().Get(); }

}  // namespace zyn
