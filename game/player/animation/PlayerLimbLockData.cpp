// Her limb-lock definitions as her object data places them: the count and address word of
// the array in her record, the array in the data packed after it.
#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"

namespace zyn {

void Player::LoadLimbLockDefinitions() {
  limbLockDefinitions = {};
  const uint16_t count = data.U16(PlayerRecordField::kLimbLockCount);
  if (count == 0 || instance == nullptr || instance->objectData == nullptr) return;
  const auto items = Ptr32<const PlayerLimbLockDefinition>::FromWord(data.U32(PlayerRecordField::kLimbLockDefinitions));
  if (!data.Holds(items.Get(), static_cast<size_t>(count) * sizeof(PlayerLimbLockDefinition))) {
    Log("player: her %u limb-lock definitions lie outside her object data and are not used\n", count);
    return;
  }
  const auto begin = reinterpret_cast<uintptr_t>(instance->objectData->familyRecord);
  limbLockDefinitions = {items.Get(), count, {begin, begin + instance->objectData->familyRecordSize}};
}

}  // namespace zyn
