// Following the moving owner of the player's current markup.

#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/motion/PlayerMotionState.h"

namespace zyn {

// False means only that there is no current markup. With an owner that is unset or not found the
// follow step is skipped, yet the surfaces are still probed and the answer is true.
bool Player::FollowMarkupOwner() {
  Markup* current = GetCurrentMarkup();
  if (current == nullptr) return false;
  Instance* owner = markupAttachment.owner.IsSet() ? GetInstance(markupAttachment.owner) : nullptr;
  if (owner != nullptr) {
    // A valid linked instance is released in place of the move, so markupFollow is not applied in
    // that call.
    if (IsLinkedInstanceValid()) {
      ReleaseLinkedInstance();
    } else {
      AddSourceVector(markupFollow, kSourceMarkupOwner);
      MoveBy(markupFollow, kSourceMarkupOwner);
      ShiftLimbLocks(markupFollow);
    }
    // Without a rigid body markupPointInOwner keeps its previous value.
    const RigidbodyComponent* rigid = FindRigidbodyComponent(owner);
    if (rigid != nullptr && rigid->body != nullptr) rigid->body->WorldToLocalPoint(&markupPointInOwner, markupAttachment.point);
  }
  ProbeTargetSurfaces();
  return true;
}

}  // namespace zyn
