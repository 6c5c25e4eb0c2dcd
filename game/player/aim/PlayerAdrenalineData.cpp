// Her adrenaline meter's data as her object data places it: the address word in her record,
// the block and its event names in the data packed after it.
#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"

namespace zyn {

bool Player::LoadAdrenalineMeter() {
  adrenalineData = {};
  const uint32_t word = data.U32(PlayerRecordField::kAdrenalineMeter);
  if (word == 0) return false;
  const StoredAdrenalineMeter* stored = Ptr32<const StoredAdrenalineMeter>::FromWord(word).Get();
  if (!data.Holds(stored, sizeof(StoredAdrenalineMeter))) {
    Log("player: her adrenaline meter's data lies outside her object data; she has no meter\n");
    return false;
  }
  const char* activation = stored->activationEvent.Get();
  const char* cooldown = stored->cooldownEvent.Get();
  if ((activation != nullptr && !data.HoldsText(activation)) || (cooldown != nullptr && !data.HoldsText(cooldown))) {
    Log("player: an event name of her adrenaline meter lies outside her object data; she has no meter\n");
    return false;
  }
  adrenalineData.fullThreshold = stored->fullThreshold;
  adrenalineData.drainRate = stored->drainRate;
  adrenalineData.activeDrainRate = stored->activeDrainRate;
  adrenalineData.maximum = stored->maximum;
  adrenalineData.cooldownSeconds = stored->cooldownSeconds;
  adrenalineData.activationEvent = activation;
  adrenalineData.cooldownEvent = cooldown;
  return true;
}

}  // namespace zyn
