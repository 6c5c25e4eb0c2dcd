/*
 * Decides whether a player may interact with or use a target, combining flag bytes, facts from the
 * caller and the replaceable InteractionChecks service. Both tests run as a chain of early
 * returns, so the order of the conditions is part of the result. Neither stores anything between
 * calls.
 */
#include "game/ui/hud/InteractionChecks.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr int32_t kLoadingState = 2;
constexpr int32_t kMachinegunType = 1, kHandgunType = 2, kBowType = 14;

}  // namespace

ServiceSlot<InteractionChecks>& InteractionChecksSlot() {
  // Must precede slot, which is built on it; as a function static it is also destroyed after slot.
  static LeastInteractionChecks least;
  static ServiceSlot<InteractionChecks> slot(least);
  return slot;
}

bool CanInteractWithTarget(const Instance* player, const Instance* target, const HudAimTarget& aim,
                           const TargetTestFacts& facts, InteractionChecks& checks) {
  if (player == nullptr) return false;
  const uint8_t flags = aim.Flags();
  const bool interact = (flags & HudAimTarget::kInteractFlag) != 0;
  if ((flags & HudAimTarget::kProfileFlag) != 0 && interact && facts.hasInventory && checks.HasInteractProfile(*player))
    return checks.ProfileAllowsRequest(*player, interact ? 1 : 0);
  if ((flags & (HudAimTarget::kInteractFlag | HudAimTarget::kPromptFlag)) != 0) {
    // Flags 0x08 pass at once and 0x0A are refused below. Flags 0x09, use-only without refusal,
    // match neither line and go on to the object tests.
    if ((flags & (HudAimTarget::kUseOnly | HudAimTarget::kRefused)) == 0) return true;
    if ((flags & HudAimTarget::kRefused) != 0) return false;
  }
  if (target == nullptr || target->objectData == nullptr) return false;
  // A loading object is accepted here, before the usable, health and portable tests can refuse it.
  if (checks.ObjectLoadState(*target) == kLoadingState) return true;
  if (!checks.IsUsable(*target) || checks.ProfileForbidsUse(*player)) return false;
  if (checks.HealthRefuses(*target, aim) || (target->flags & Instance::kCorpse) != 0) return false;
  if (facts.networkGame && checks.RuleForbidsRefusedTargets() && (flags & HudAimTarget::kRefused) != 0) return false;
  if (checks.PortableRefuses(*target, *player)) return false;
  if (!facts.hasInventory) return true;
  return checks.ProfileAllowsAimTarget(*player, aim);
}

bool CanUseTarget(const Instance& user, const Instance& target, const HudUseRecord& use, float distance,
                  const TargetTestFacts& facts, InteractionChecks& checks, bool (*hasTrait)(const Instance&, uint16_t)) {
  if (use.kind != HudUseRecord::kUseKind || (use.flags & HudUseRecord::kUsable) == 0 ||
      (use.flags & HudUseRecord::kNotByPlayer) != 0 || (use.secondFlags & HudUseRecord::kSecondRefused) != 0)
    return false;
  // The range is inclusive: a distance equal to the weapon's range still passes.
  if (checks.WeaponRange(user) < distance || checks.HasActiveOccupiedPart(target)) return false;
  if (!facts.hasInventory) return true;
  switch (facts.equippedItemType) {
    case kMachinegunType: return hasTrait(user, facts.useTraits[0]);
    case kHandgunType: return hasTrait(user, facts.useTraits[1]);
    // Either of the bow's two traits is enough, while the machinegun and handgun have one each.
    case kBowType: return hasTrait(user, facts.useTraits[2]) || hasTrait(user, facts.useTraits[3]);
    default: return false;
  }
}

}  // namespace zyn
