#include "engine/sound/SoundSections.h"

#include "engine/sound/WaveSection.h"

namespace zyn {

void InstallSoundSections() {
  static SoundResourceType soundResources;
  SetResourceTypeHandler(13, &soundResources, 1);
  InstallWaveSection();
}

}  // namespace zyn
