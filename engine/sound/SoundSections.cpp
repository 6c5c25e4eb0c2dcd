#include "engine/sound/SoundSections.h"

namespace zyn {

void InstallSoundSections() {
  static SoundResourceType soundResources;
  SetResourceTypeHandler(13, &soundResources, 1);
}

}  // namespace zyn
