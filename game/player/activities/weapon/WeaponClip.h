#pragma once
// Weapon clipping while she aims (entry 185 of controller 0). The aim pitch is limited so that
// her weapon does not point into geometry above or below ("player_aim_pitch_blocked"), and a
// sphere swept along the weapon pushes her back or sideways when the weapon would enter a wall;
// in multiplayer the clip may disable firing ("player_weapon_clips_disable_fire").
//
// Main thread only: the side probe's last answer is process-wide.

#include <cstdint>

namespace zyn {

class StateControl;

/// Continue and Update of entry 185: AimPitch_Update, then WeaponClip_Update.
void AimClip_Update(StateControl* ctx);
/// Exit of entry 185: online, firing is no longer disabled by a clip.
void AimClip_Exit(StateControl* ctx);
void AimPitch_Update(StateControl* ctx);
void WeaponClip_Update(StateControl* ctx);
/// Whether the last side probe hit (it then reaches 25 units further); tests reset it.
uint8_t& WeaponClipSideProbeHit();

}  // namespace zyn
