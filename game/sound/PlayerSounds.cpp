#include "game/sound/PlayerSounds.h"

#include "game/sound/SoundComponent.h"

namespace zyn {

namespace {

// The surface material value of a sound that no contact chose.
constexpr int32_t kNoSurface = 0;

}  // namespace

void ComponentPlayerSounds::PlaySoundListEntry(Instance& owner, int32_t index) {
  SoundComponent* sounds = GetSoundComponent(&owner);
  if (sounds == nullptr || index < 0) return;
  sounds->Play(static_cast<uint32_t>(index), kNoSurface, kDefaultAttachmentRef);
}

}  // namespace zyn
