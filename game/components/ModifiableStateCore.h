#pragma once
// The gameplay side of a reactive object's modifiable state: what entering a state does to
// the object (kill, model and animation, markup, game flags, attachment, collision, the burn
// and engagement messages, the animation mirror, the sound emitter), the reaction
// animations, and the bookkeeping the reaction triggers ask for. Installed at start-up into
// the reaction-core slot of the physics families.
//
//   zyn::InstallModifiableStateCore();                 // start-up

#include <cstdint>

namespace zyn {

class Instance;
class ReactionCore;

/// Messages a state entry sends.
inline constexpr uint32_t kObjectBurnMessage = 0x293dd5b1;        // "evObjectBurn"
inline constexpr uint32_t kSetEngagementPropMessage = 0x4dd64f65;  // "evSetEngagementProp"
/// Surface types of the group-0 primitives a state that leaves play switches off.
inline constexpr uint8_t kLeavePlaySurfaces[] = {9, 8};
/// The game flag bits a state entry sets or clears.
inline constexpr uint32_t kStateGameFlag10 = 0x10;
inline constexpr uint32_t kStateGameFlag8 = 0x8;
/// The object data flag that sets game flag 0x8 unless the state clears it.
inline constexpr uint32_t kObjectKeepsGameFlag8 = 0x800000;

/// The gameplay components' reaction core.
ReactionCore& ModifiableStateCore();
/// Puts it in force for good.
void InstallModifiableStateCore();

}  // namespace zyn
