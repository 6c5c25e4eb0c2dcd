#pragma once
// The markup state of a family object: the two values its markup entry keeps for the game
// (Markup::SetUserValues), and the reset that clears what the object's markup use left behind:
// its effects, the entry's values, the family state's markup bits and its light fade.
//
//   zyn::SetMarkupValue(*anchor, entry, value, state);   // false without an entry
//   zyn::ResetMarkupState(*anchor, entry);                // entry null: the entry is left alone

#include <cstdint>

namespace zyn {

class Instance;
struct Markup;

/// The values the reset gives an entry: value 20, state 0.
inline constexpr uint32_t kResetMarkupValue = 20;
inline constexpr uint32_t kResetMarkupState = 0;

/// Sets the entry's two values (value a, state b); false when there is no entry.
bool SetMarkupValue(Instance& instance, Markup* entry, uint32_t a, uint32_t b);
/// Stops every effect of the instance; with an entry, gives it the reset values; clears the
/// family state's markup bits (0x1000000 and 0x10000) and the value of the light fade record
/// the instance's query 76 answers (when it answers one).
void ResetMarkupState(Instance& instance, Markup* entry);
/// The lighter reset: the entry's values (with an entry) and the family state's 0x1000000 only.
void ResetMarkupValue(Instance& instance, Markup* entry);

}  // namespace zyn
