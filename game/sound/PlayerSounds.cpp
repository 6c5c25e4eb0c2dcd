#include "game/sound/PlayerSounds.h"

#include "engine/sound/SoundOwner.h"
#include "game/sound/SoundComponent.h"

namespace zyn {

namespace {

// The surface material value of a sound that no contact chose.
constexpr int32_t kNoSurface = 0;
// The name symbol of the global variable that carries the player's health percentage.
constexpr uint32_t kHealthPercentVariable = 12;

}  // namespace

void ComponentPlayerSounds::PlaySoundListEntry(Instance& owner, int32_t index) {
  SoundComponent* sounds = GetSoundComponent(&owner);
  if (sounds == nullptr || index < 0) return;
  sounds->Play(static_cast<uint32_t>(index), kNoSurface, kDefaultAttachmentRef);
}

void ComponentPlayerSounds::SetHealthPercent(float percent) { GetSoundVariable(kHealthPercentVariable) = percent; }

}  // namespace zyn
