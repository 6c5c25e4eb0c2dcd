#include "engine/sound/ImpactSoundPlayer.h"

#include "engine/resource/DTPDataSection.h"
#include "engine/sound/SoundOwner.h"

namespace zyn {

void ImpactSoundPlayer::Play(uint32_t sound, const Vector3& position, int32_t material, uint32_t ownerObject) {
  const auto* data = static_cast<const SoundDefinition*>(FindDTPData(sound));
  if (data == nullptr) return;
  // The handle is dropped on leaving: the owner plays on by itself and goes when done.
  SoundHandle handle;
  PlaySound(&handle, data, 0.0f);
  SoundOwner* owner = handle.Get();
  if (owner == nullptr) return;
  owner->FloatVariable(kImpactObjectVariable) = static_cast<float>(ownerObject);
  owner->FloatVariable(kImpactMaterialVariable) = static_cast<float>(material);
  const float at[4] = {position.x, position.y, position.z, 1.0f};
  owner->SetPosition(at);
  owner->Unfreeze();
  ++started_;
}

ImpactSoundPlayer& GetImpactSoundPlayer() {
  static ImpactSoundPlayer player;
  return player;
}

void InstallImpactSoundPlayer() { ImpactSoundsSlot().Install(GetImpactSoundPlayer()); }

}  // namespace zyn
