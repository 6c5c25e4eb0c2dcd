#pragma once
// The battle conductor as scripts see it ("battleconductor"): its individuals, and spawning
// non-player characters from spawn lists at a spawn point or near an object's instance. A
// value keeps the stream unit of the object holding it and its own placement limits for
// spawns near an instance, copied from the conductor's settings data when it is made.
//
//   zyn::InstallNativeDescriptor("NtBattleConductor", &zyn::NewHeapDescriptor<BattleConductorNativeType>);
//   zyn::InstallBuiltNatives("NtBattleConductor", BattleConductorNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/npc/population/SpawnMarkups.h"

/// The stored value, in order.
struct BattleConductorValue {
  uint32_t owner = 0;     ///< the holder's object-table index (0 before it is attached)
  uint32_t unitId = 0;    ///< the holder's stream unit, when `unitSet`
  uint8_t unitSet = 0;
  uint8_t pad[3] = {};
  SpawnProximity spawnLimits;  ///< natives 7 and 8 place their spawns within these
};
static_assert(sizeof(BattleConductorValue) == 36);

class BattleConductorNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The limits from the settings data (zero without it); no holder yet.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// Takes the holder and the stream unit it belongs to, when it belongs to one.
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};

/// Natives 0 to 9.
std::span<const zyn::BuiltNative> BattleConductorNatives();
