#pragma once
// The rumble that effect references ask for, on the pad's motors: only pad 0 has a player.
// A pattern plays as a direct rumble of its strength for its duration on both motors (the
// pad-shock banks name their effects, which references do not carry); the second and third
// operations drive the low and the high motor; a stop clears the pad's rows.
//
//   zyn::InstallPadEffectRumble();   // at the game's start

namespace zyn {

class EffectRumble;

/// The pads' rumble for effects.
EffectRumble& GetPadEffectRumble();
/// Puts it in the effects' rumble slot.
void InstallPadEffectRumble();

}  // namespace zyn
