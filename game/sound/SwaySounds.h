#pragma once
// The sway sounds of bendable props. A prop's bending lies below the sound layers, so the
// handle of its sway sound is kept here, by the prop's instance: started while the prop sways
// hard, it follows the prop and carries the sway strength in its parameter 1.
//
//   zyn::PlaySwaySound(prop, soundId, strength);   // every frame it sways past its threshold
//   zyn::StopSwaySound(prop);                      // it calmed down, or it goes
//
// Main thread only.

#include <cstdint>

namespace zyn {

class Instance;
class SoundOwner;

/// Float parameter of the sway sound that carries the sway strength.
inline constexpr uint32_t kSwayStrengthParameter = 1;

/// Starts the sound resource `soundId` for the prop unless its sway sound plays, then places
/// it at the prop and sets its parameter 1 to `strength`.
void PlaySwaySound(Instance& prop, uint32_t soundId, float strength);
/// Stops the prop's sway sound (reason 4) and lets its handle go.
void StopSwaySound(const Instance& prop);
/// The prop's playing sway sound; null when none.
SoundOwner* FindSwaySound(const Instance& prop);

}  // namespace zyn
