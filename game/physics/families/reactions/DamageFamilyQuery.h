#pragma once
// Families 36 and 42 remember the last damage they took (written by their message handlers on
// evTakeDamage) and answer it to queries; everything else goes to the shared family answers.
//
//   zyn::Instance::Query(target, zyn::kQueryDamagedThisFrame);   // 1 when hit last frame

#include <cstdint>

#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;

struct LastDamageRecord {
  uint32_t time = 0;  ///< game time in ms
  uint32_t value = 0;
  int16_t a = -1;
  int16_t b = -1;
};

/// The family state of families 36 and 42.
class DamageFamilyState : public FamilyState {
 public:
  LastDamageRecord lastDamage;
};

enum DamageFamilyQueryId : uint32_t {
  kQueryDamagedThisFrame = 253,
  kQueryLastDamageValue = 254,
  kQueryLastDamageA = 255,
  kQueryLastDamageB = 256,
};

/// The damage message (evTakeDamage's data) taken into the record: the game time, its third
/// word as the value and its byte 64 as b; nothing for no message.
void RecordDamage(LastDamageRecord& record, const void* damageMessage);

/// True when the record's time is within the last frame.
bool DamagedSinceLastFrame(const LastDamageRecord& last);

/// Query routine of families 36 and 42.
uintptr_t DamageFamilyQuery(Instance* instance, uint32_t queryId);

}  // namespace zyn
