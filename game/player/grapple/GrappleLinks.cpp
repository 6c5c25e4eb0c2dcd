/*
 * Collects the grapple item, its state, rope and attached instance from an owner, and turns a
 * truth value into a condition's answer. The item comes first because the other links are queried
 * from it.
 */
#include "game/player/grapple/GrappleLinks.h"

#include "engine/instance/Instance.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The player's grapple item and the item's attached instance.
constexpr uint32_t kQueryGrappleItem = 385;
constexpr uint32_t kQueryAttached = 392;
}  // namespace

uint32_t GrappleLinks::StateNumber() const { return state != nullptr ? state->second : 0; }

GrappleLinks FindGrapple(const StateControl* ctx) { return FindGrappleOf(ctx != nullptr ? ctx->owner : nullptr); }

GrappleLinks FindGrappleOf(Instance* owner) {
  GrappleLinks links;
  if (owner == nullptr) return links;
  links.item = reinterpret_cast<Instance*>(Instance::Query(owner, kQueryGrappleItem));
  if (links.item == nullptr) return links;
  const GearItemState* gear = FindGearItemState(links.item);
  // The kind must be checked before the cast, since kindExtra is an untyped link read here as
  // grapple state.
  if (gear != nullptr && gear->kind == kGearGrapple) links.state = static_cast<GrappleItemState*>(gear->kindExtra);
  links.rope = reinterpret_cast<GrappleRope*>(Instance::Query(links.item, kGrappleQueryRope));
  links.attached = reinterpret_cast<Instance*>(Instance::Query(links.item, kQueryAttached));
  return links;
}

bool GrappleBoolTest(const StateControlCondition* cond, bool b) {
  const int16_t test = cond->Selector();
  // Test 1 asks for b and test 0 for its opposite; another selector gives false whatever b is,
  // before Negate is applied.
  return cond->Negate(test == 0 ? !b : test == 1 ? b : false);
}

}  // namespace zyn
