#pragma once
// Damage states of a piece: which state a hit crosses into, and showing it (the state's
// model and its animation, played once).
//
//   if (const auto* s = zyn::FindCrossedDamageState(def.DamageStates(), before, after)) zyn::ShowDamageState(*piece, *s);

#include <span>

#include "game/components/parts/PieceDefinitions.h"

namespace zyn {

class Instance;

/// The first state (list order) whose percentage / 100 lies in [after, before); null when
/// the hit crosses none.
const PieceDamageState* FindCrossedDamageState(std::span<const PieceDamageState> states, float before, float after);
/// Gives the piece the state's model and plays its animation once (255 none).
void ShowDamageState(Instance& piece, const PieceDamageState& state);

}  // namespace zyn
