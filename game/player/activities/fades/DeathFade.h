#pragma once
// The multiplayer death fade (entry 237 of controller 0): at death her motion and death flags
// are set, the rules told (and, on the host, every player-action listener) and, for the local
// player, the sound mix dipped and the screen faded to black on fade channel 10; each frame
// the game flow's respawn request is raised once the fade's time is up (never later than
// 10 s); leaving the state lifts the fade and the mix.
//
//   Running(237, &DeathFade_Enter, nullptr, &DeathFade_Exit, &DeathFade_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// The screen fade's channel and its values in percent.
inline constexpr int kDeathFadeChannel = 10;
/// The message her instance gets at death, and its data.
inline constexpr uint32_t kDeathMessage = 0xB5615E4Cu;
inline constexpr int32_t kDeathMessageData = 7;
/// The motion-mode bits set at death.
inline constexpr int32_t kDeathMotionBits = 0x842;

/// Entry 237, Enter.
void DeathFade_Enter(StateControl* ctx);
/// Entry 237, Update.
void DeathFade_Update(StateControl* ctx);
/// Entry 237, Exit.
void DeathFade_Exit(StateControl* ctx);

}  // namespace zyn
