/*
 * Reads the two touch flags and the owner's setup once per update, then pushes the body of the
 * element the setup names for each flagged hand, with nothing kept between updates.
 */
#include "game/player/activities/markup/WallTouch.h"

#include "engine/physics/PhysicsBody.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace wall_touch {
constexpr const char* kTouchLeft = "walltouchleft";
constexpr const char* kTouchRight = "walltouchright";

// A hand without a live element with a body is skipped.
void PushHand(Instance& owner, uint32_t index, float strength) {
  PlayerMatchServices& match = GetPlayerMatchServices();
  if (index >= match.FamilyElementCount(owner)) return;
  PlayerFamilyElement element;
  if (!match.FamilyElement(owner, index, &element)) return;
  if (!element.active || element.disabled || element.body == nullptr) return;
  // The strength is not scaled by the frame step, so it is an amount per update; an element whose
  // start and end coincide gives a zero impulse.
  const Vector3 impulse = activity::Scale(activity::NormalOrZero(activity::Sub(element.end, element.start)), strength);
  element.body->Wake();
  element.body->ApplyImpulseAtPoint(impulse, element.end);
}
}  // namespace wall_touch

using namespace wall_touch;

void WallTouch_Update(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  const bool left = activity::OwnerBool(owner, kTouchLeft);
  const bool right = activity::OwnerBool(owner, kTouchRight);
  PlayerWallTouchSetup setup;
  // Without a setup there are no element indices and no strength, so neither hand pushes.
  if (!GetPlayerMatchServices().WallTouchSetup(owner, &setup)) return;
  if (left) PushHand(owner, setup.leftElement, setup.strength);
  if (right) PushHand(owner, setup.rightElement, setup.strength);
}

}  // namespace zyn
