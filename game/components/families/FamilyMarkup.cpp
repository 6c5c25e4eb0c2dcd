/*
 * Undoes what a family object's markup use left behind, in two strengths that share one entry
 * write and one flag-clearing helper. The full reset also stops the effects and zeroes the light
 * fade; the lighter one leaves both alone, and the kMarkupState bit with them. Entry, family state
 * and fade record may each be absent, and the remaining steps still run.
 */
#include "game/components/families/FamilyMarkup.h"

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/LightFade.h"

namespace zyn {

namespace {

void ClearStateFlags(Instance& instance, uint32_t flags) {
  if (FamilyState* state = FindFamilyState(&instance)) state->stateFlags &= ~flags;
}

}  // namespace

bool SetMarkupValue(Instance&, Markup* entry, uint32_t a, uint32_t b) {
  if (entry == nullptr) return false;
  entry->SetUserValues(a, b);
  return true;
}

void ResetMarkupState(Instance& instance, Markup* entry) {
  GetRenderNeighbour().StopEffects(instance, kAllEffects);
  SetMarkupValue(instance, entry, kResetMarkupValue, kResetMarkupState);
  ClearStateFlags(instance, FamilyState::kMarkupHeld | FamilyState::kMarkupState);
  // Query 76 answers the address of the light fade record, or 0 without one.
  if (auto* fade = reinterpret_cast<LightFade*>(Instance::Query(&instance, kQueryLightFade))) fade->value = 0.0f;
}

void ResetMarkupValue(Instance& instance, Markup* entry) {
  SetMarkupValue(instance, entry, kResetMarkupValue, kResetMarkupState);
  ClearStateFlags(instance, FamilyState::kMarkupHeld);
}

}  // namespace zyn
