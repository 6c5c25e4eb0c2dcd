#pragma once
// The getters of one group of the player's animation-graph variables: the left stick, the
// camera of a player her network object drives, the facing goal as a world rotation, her time
// in the air and her fall below its peak, the kind of markup she attaches to, three positions,
// the jump's wait for its animation target, the times since she left cover and the count of
// foes detecting her; and the defender's melee-collision variable of every character. Each
// getter receives the variable's context {owner, symbol of the name read, controller 0};
// getters serving several names switch on the symbol.
//
//   float forward = zyn::PlayerVars::GetAnalogStick(&context);
//   zyn::CharacterVars::BindDefenderMeleeCollision(*npc, context);

#include <cstdint>

namespace zyn {

class Instance;

/// Always 0.0 ("player_numberoffoesdetected").
float ReturnZeroFloat(void* context);

namespace PlayerVars {

/// Attach-target classes of "player_markup_attachtarget...": a ledge, a balance beam, a zipline.
inline constexpr uint32_t kAttachClassLedge = 0x40000000;
inline constexpr uint32_t kAttachClassBalanceBeam = 0x10000;
inline constexpr uint32_t kAttachClassZipline = 0x1000000;

/// "player_analogl_forward": amount x cos(angle); "player_analogl_right": -amount x sin(angle);
/// any other name: the stick angle.
float GetAnalogStick(void* context);
/// The five camera names of a player her network object drives; 0.0 without one.
float GetNetCameraValue(void* context);
/// "player_facinggoal_worldspace_quat": her facing goal's orientation.
const float* GetFacingGoalWorldQuat(float* out, void* context);
/// "player_time_inair": whole 30 Hz frames since the flight began less its pauses, frozen
/// where her velocity was set directly.
float GetTimeInAir(void* context);
/// "player_fall_height_from_apex": her fall's peak height minus her height.
float GetFallHeightFromApex(void* context);
/// Whether the attach-target class word is exactly the name's class.
uint32_t GetAttachTargetKind(void* context);
/// Her position, her jump target's position, her attach point; other names leave `out`.
const float* GetPosition(float* out, void* context);
/// True when controller 0's entry 123 holds a value that reads false.
uint32_t GetJumpTargetWaitsForAnimTarget(void* context);
/// Milliseconds since she left crouch cover or wall cover (the tertiary clock).
float GetTimeSinceCover(void* context);

}  // namespace PlayerVars

namespace CharacterVars {

/// The defender's name, interned once for the program's life.
uint16_t DefenderMeleeCollisionSymbol();
/// Whether the character's current melee opponent has its melee collision switched on (its
/// "character_as_attacker_is_attacker_melee_collision_on"); false without an opponent; any
/// other name reads true (all bits set).
uint32_t GetAttackerMeleeCollisionOn(void* context);

}  // namespace CharacterVars

}  // namespace zyn
