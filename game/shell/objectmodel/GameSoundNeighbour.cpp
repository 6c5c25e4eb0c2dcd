/*
 * Stops an instance's sounds through its sound component, doing nothing when it has none; emitter
 * state changes are accepted and ignored. One static object serves every instance through the
 * slot.
 */
#include "game/shell/objectmodel/GameSoundNeighbour.h"

#include "engine/sound/plex/SoundPlex.h"
#include "game/components/neighbours/SoundNeighbour.h"
#include "game/sound/SoundComponent.h"

namespace zyn {

namespace {

class GameSoundNeighbour final : public SoundNeighbour {
 public:
  void SetEmitterState(Instance&, int16_t) override {}
  void StopSounds(Instance& instance) override {
    if (SoundComponent* sounds = GetSoundComponent(&instance)) sounds->StopAll(kSoundStopNormal);
  }
};

}  // namespace

void InstallGameSoundNeighbour() {
  static GameSoundNeighbour sound;
  SoundNeighbourSlot().Install(sound);
}

}  // namespace zyn
