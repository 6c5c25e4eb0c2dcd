#pragma once
// The player's alarm opcodes that reach beyond her own flags: the noises her animation makes
// for the battle conductor, her inventory's equip, use, select, release and stow steps, the
// swap that hangs the item she lets go on one of her two attach segments for it, her carried
// portable's drop and throw, her grapple's equip, reattach and fire, the events her equipped
// item's animation hears, and her arrows. Every lookup is guarded: a missing inventory, slot,
// item or weapon makes the opcode do nothing.
//
//   if (zyn::HandleItemAlarm(player, layer, opcode, argument)) ...   // hers, carried out

#include <cstdint>

namespace zyn {

class AnimLayer;
class Player;

/// Her stimulus values (her object record places none yet: the defaults hold).
struct AnimAlarmStimuli {
  float kind14 = 300.0f;          ///< opcode 32's kind-14 stimulus
  float kind3[2] = {400.0f, 800.0f};  ///< opcodes 33 and 34's kind-3 stimuli
};

/// Carries out one of her item, weapon or stimulus opcodes; false for an opcode it does not
/// know (the caller's then).
bool HandleItemAlarm(Player& player, const AnimLayer& layer, uint16_t opcode, int32_t argument);

/// Carries out one of her arrow opcodes (122 to 126, 130, 131: arrows between her hand, the
/// bow's nock and a paired enemy); false for another opcode.
bool HandleArrowAlarm(Player& player, uint16_t opcode, int32_t argument);

}  // namespace zyn
