#include "engine/sound/SoundPropagation.h"

namespace zyn {

// Nothing enables the registry, so its step and the source records are never needed.
void SoundPropagation::Update(const float*) {}
void SoundPropagation::AddSource(const SoundProperties*) {}
void SoundPropagation::RemoveSource(const SoundProperties*) {}

SoundPropagation& GetSoundPropagation() {
  static SoundPropagation propagation;
  return propagation;
}

}  // namespace zyn
