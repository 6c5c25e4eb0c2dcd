/*
 * Answers the questions about an NPC that its state transitions ask. Most handlers take the
 * component behind ctx->owner, weigh one fact against the condition's operand and pass the answer
 * through Negate. A missing component or a missing aim target returns a bare false before Negate,
 * so the negated form of such a condition is false as well.
 */
#include "game/npc/statecontrol/NpcConditions.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace npc_conditions {

namespace {

// The attack target, else the target.
const zyn::Instance* AimedAt(const NpcComponent& npc) {
  const zyn::Instance* target = npc.GetAttackTarget();
  return target != nullptr ? target : npc.GetTarget();
}

// The entries whose condition reads another entry's property.
struct PropertyAlias {
  int16_t entry;
  int16_t property;
};
constexpr PropertyAlias kPropertyAliases[] = {{372, npc_entries::kFlag458}, {375, npc_entries::kFlag459},
                                              {489, npc_entries::kFlag267}, {490, npc_entries::kFlag268},
                                              {491, npc_entries::kFlag269}};
// The compare mode asking for a false property; mode 1 and the rest take it as it is.
constexpr int16_t kAskFalse = 0;

// A linear search over the five pairs: 372 gives kFlag458, while an id outside the table names its
// own property and comes back unchanged.
int16_t PropertyOfCondition(int16_t entry) {
  for (const PropertyAlias& alias : kPropertyAliases)
    if (alias.entry == entry) return alias.property;
  return entry;
}

}  // namespace

bool RequestedTransitionIs(zyn::StateControl* ctx, Cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr) return false;
  return cond->Negate(zyn::StateControlCondition::OperandInt(cond, ctx) == npc->requestedTransition);
}

}  // namespace npc_conditions

namespace npc_conditions {


bool TargetDistanceAtLeast(zyn::StateControl* ctx, Cache cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr) return false;
  const zyn::Instance* target = AimedAt(*npc);
  if (target == nullptr) return false;
  // Height is left out: a target 3 along x and 4 along y is at distance 5 however far above it
  // stands.
  const float dx = target->position.x - npc->instance->position.x;
  const float dy = target->position.y - npc->instance->position.y;
  return zyn::StateControl::CompareFloat(ctx, cache, cond, std::sqrt(dx * dx + dy * dy),
                                         zyn::StateControl::kCompareAtLeast);
}

bool TargetWithinAngle(zyn::StateControl* ctx, Cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  const zyn::Instance* target = npc != nullptr && npc->instance != nullptr ? AimedAt(*npc) : nullptr;
  if (target == nullptr) return false;
  const zyn::Vector3 to = {target->position.x - npc->instance->position.x, target->position.y - npc->instance->position.y,
                           target->position.z - npc->instance->position.z, 0.0f};
  const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
  // Keeps a zero length out of the division below.
  if (!(length > 0.0f)) return false;
  const zyn::Vector3 forward = npc->GetForward();
  const float dot = (forward.x * to.x + forward.y * to.y + forward.z * to.z) / length;
  // Cosines fall as angles grow, so "within" means limit <= dot. An operand of 60 gives 0.5: a
  // target 45 degrees off scores about 0.707 and passes, one 90 degrees off scores 0 and fails.
  // Only `to` is normalised, so this relies on a forward of length 1.
  const float limit = zyn::Cos(zyn::StateControlCondition::OperandFloat(cond, ctx) * zyn::kRadiansPerDegree);
  return cond->Negate(limit <= dot);
}

bool TargetUnreachable(zyn::StateControl* ctx, Cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr) return false;
  zyn::Instance* target = npc->GetTarget();
  // The null test comes first, so the navigation query runs only with a target.
  return cond->Negate(target == nullptr || npc->IsTargetUnreachable(target, 0.0f, false));
}

bool ModeBit4(zyn::StateControl* ctx, Cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  return npc != nullptr && cond->Negate(npc->stateFlags.modeBit4);
}

bool SetTwoValuedMode(zyn::StateControl* ctx, Cache, Cond cond) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr) return false;
  const bool zero = zyn::StateControlCondition::OperandInt(cond, ctx) == 0;
  // Negate acts on the choice of mode, not on the result: operand 0 picks kModeFirst, or
  // kModeSecond with the negate bit set.
  npc->stateFlags.twoValuedMode = cond->Negate(zero) ? NpcStateFlags::kModeFirst : NpcStateFlags::kModeSecond;
  return true;
}

bool NpcPropertyCondition(zyn::StateControl* ctx, Cache, Cond cond) {
  uint8_t on = 0;
  // A failed read counts as false and still goes on to the mode and Negate, so mode 0 on a
  // property without a value answers true.
  const bool value = ctx->GetPropertyBool(PropertyOfCondition(cond->entryId), &on) && on != 0;
  return cond->Negate(cond->Selector() == kAskFalse ? !value : value);
}

}  // namespace npc_conditions
