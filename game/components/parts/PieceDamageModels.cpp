/*
 * Turns a drop in a piece's hit-point share into the damage state it crosses, then shows that
 * state through the mesh's model and an optional one-shot animation.
 */
#include "game/components/parts/PieceDamageModels.h"

#include "engine/instance/componentcore/MeshComponent.h"
#include "game/components/families/FamilyAnimCommands.h"

namespace zyn {

namespace {
constexpr float kDamageStatePercent = 100.0f;
}  // namespace

const PieceDamageState* FindCrossedDamageState(std::span<const PieceDamageState> states, float before, float after) {
  for (const PieceDamageState& state : states) {
    const float share = state.percentage / kDamageStatePercent;
    // With shares 0.8 before and 0.4 after, a 50 percent state matches; a later hit starting at
    // exactly 0.5 doesn't match it again.
    if (share >= after && share < before) return &state;
  }
  return nullptr;
}

void ShowDamageState(Instance& piece, const PieceDamageState& state) {
  // SetModel ignores a model index the object does not have.
  if (MeshComponent* mesh = MeshComponent::Of(&piece)) mesh->SetModel(static_cast<int32_t>(state.model));
  if (state.anim != kNoFamilyAnim) PlayAnimOnce(piece, state.anim);
}

}  // namespace zyn
