#pragma once
// The registry of sound-propagation zones. Its propagation step stays switched off: the sound
// start-up disables it and every sound update disables it again before its Update, so Update
// and the voices' source registration return at once and every positional sound takes the
// direct gain. Units' zone data registers here when that data is read.
//
//   zyn::GetSoundPropagation().Disable();   // start-up and every frame
//   zyn::GetSoundPropagation().Update(listenerPosition);

#include "engine/sound/SoundParams.h"

namespace zyn {

class SoundPropagation {
 public:
  /// Clears the enabled flag.
  void Disable() { enabled_ = false; }
  bool IsEnabled() const { return enabled_; }
  /// The per-frame step; nothing while disabled.
  void Update(const float listenerPosition[4]);
  /// A positional source joins or leaves; nothing while disabled.
  void AddSource(const SoundProperties* props);
  void RemoveSource(const SoundProperties* props);

 private:
  bool enabled_ = true;  // set by construction
};

SoundPropagation& GetSoundPropagation();

}  // namespace zyn
