#pragma once
// The arrows stuck in a character's body: the first projectile among its attachment children,
// and the action-graph instructions that re-attach it to the body or hand it over to the hand
// (operations 127 and 128: re-attach; 129: hand over).
//
//   if (zyn::HandleArrowInstruction(owner, {127, 0})) ...   // handled: no other handler runs

#include <cstdint>

namespace zyn {

class Instance;

/// An action-graph instruction: its operation number and argument.
struct ArrowInstruction {
  int16_t operation;
  uint16_t argument;
};

/// The event the arrow hears when it is handed over, with the character as its value.
inline constexpr const char* kArrowMovedToHandEvent = "arrowInBodyMovedToHand";

/// The first of the instance's attachment children (first child, then its next siblings) that
/// has a projectile component; null when none.
Instance* FindAttachedProjectile(Instance* instance);
/// Operations 127-129 on the instance's attached arrow; false (not handled) for any other.
/// With no attachment tree or no attached arrow the operation is handled with nothing done.
bool HandleArrowInstruction(Instance* instance, const ArrowInstruction& instruction);

}  // namespace zyn
