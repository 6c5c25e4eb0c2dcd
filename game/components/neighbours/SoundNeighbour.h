#pragma once
// What the gameplay components ask of the sound code above them: an object's sound emitter
// follows the modifiable state the object enters, and an object's sounds stop on request. The
// least sound side has no emitters and no sounds.
//
//   zyn::GetSoundNeighbour().SetEmitterState(*crate, state->id);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SoundNeighbour {
 public:
  virtual ~SoundNeighbour() = default;
  /// Sets the instance's sound emitter (when it has one) to the entered state's id.
  virtual void SetEmitterState(Instance& instance, int16_t stateId) = 0;
  /// Stops the sounds of the instance's sound component (nothing without one).
  virtual void StopSounds(Instance& instance) = 0;
};

class LeastSoundNeighbour final : public SoundNeighbour {
 public:
  void SetEmitterState(Instance&, int16_t) override {}
  void StopSounds(Instance&) override {}
};

ServiceSlot<SoundNeighbour>& SoundNeighbourSlot();
inline SoundNeighbour& GetSoundNeighbour() { return SoundNeighbourSlot().Get(); }

}  // namespace zyn
