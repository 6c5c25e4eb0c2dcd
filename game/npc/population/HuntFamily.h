#pragma once
// Object family 45, the hunting grounds: birth makes the hunt manager (switched off until a
// record is read) and reads the record its object's data may carry, each frame runs its step offline or on the host, its messages update the
// tier and switch it, its queries answer whether it is on and how many animals live, the
// placement record (kind 1047) the game notifier hands over is checked and read, and removal
// releases its animals and deletes it.
//
//   RegisterHuntFamily();   // start-up, before the game families are bound

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {
class Instance;
}

/// Messages of the hunt object: update the tier, then switch by {uint8 on}; on; off.
inline constexpr uint32_t kHuntSwitchByByte = 0x8DBA43B4u;
inline constexpr uint32_t kHuntSwitchOn = 0x0EA4807Au;
inline constexpr uint32_t kHuntSwitchOff = 0x1243E3A8u;
/// Queries: the saved state (a state blob of one byte, 1 while switched on); a hunt object
/// (1); the animals alive.
inline constexpr uint32_t kHuntActiveQuery = 23;
inline constexpr uint32_t kHuntObjectQuery = 98;
inline constexpr uint32_t kHuntAliveQuery = 373;

void HuntFamilyInit(zyn::Instance* instance, void* frameTiming);
void HuntFamilyUpdate(zyn::Instance* instance, void* frameTiming);
uintptr_t HuntFamilyQuery(zyn::Instance* instance, uint32_t queryId);
uintptr_t HuntMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message);
/// The notifier's record (kind 1047) of a hunt object, from after its type word; other
/// objects' records are not the hunt's. A record refused is logged.
void ApplyHuntRecord(zyn::Instance& instance, const void* afterKind);
void RegisterHuntFamily();
