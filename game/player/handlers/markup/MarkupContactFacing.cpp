/*
 * Prepares the pose an attach blends toward: it acquires the target, asks for the surface normal
 * at the attach parameter, and stores an end rotation and end position on the player. One control
 * entry decides whether the rotation comes from that normal or from the owner's present heading.
 */
#include "game/player/handlers/markup/MarkupContactFacing.h"

#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace markup_contact_facing {

constexpr int16_t kEntryFaceSurface = 125;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// Entry 125 holds a truth value that is false (absent or of another type: face the surface).
bool KeepsHerHeading(const StateControl* ctx) {
  const StateControlValue* v = ctx->Entry(kEntryFaceSurface).value;
  // Only the low byte of the payload counts for a truth value.
  return v != nullptr && v->type == StateControlValue::kBool && (v->payload & 0xFF) == 0;
}

}  // namespace markup_contact_facing

void MarkupContact::AcquireFacing(StateControl* ctx, bool) {
  using namespace markup_contact_facing;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // Must come first, because the target, attach parameter and attach point are read from the
  // player afterwards.
  GetPlayerJumpSearch().AcquireTarget(owner, Vector3{});
  const Markup* target = activity::TargetMarkup(*player);
  const Vector3 normal =
      GetAttachNormal(owner, target, MarkupGeometry::SegmentOf(player->attachParameter), player->attachPoint);
  // The normal is negated so that she faces into the surface; the heading form turns about the up
  // axis alone, leaving out pitch and roll.
  player->endRotation = KeepsHerHeading(ctx) ? Quaternion::FromAxisAngle(markup_contact_facing::kUp, owner.rotation.z)
                                             : FacingRotation(activity::Negate(normal));
  player->endPosition = player->attachPoint;
}

}  // namespace zyn
