// The player's own handling of the events her animations send: she hides and shows her held
// items, has her equipped items used, passes the grapple's events on to her grapple item and
// checks an incoming attack. What she leaves alone goes on to her state control.

#include <algorithm>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/aim/CombatReactions.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

namespace player_anim_events {

constexpr uint32_t kHideHeldItems = 0x04289044u;
constexpr uint32_t kShowHeldItems = 0x5e5fe696u;
constexpr uint32_t kUseEquippedItems = 0x16e068d0u;
/// Passed to her grapple item as they are, and still handed on to her state control.
constexpr uint32_t kGrappleEvents[] = {0x2b07ebd5u, 0x3923cd66u, 0x396d3a97u,
                                       0x6949ff51u, 0xb51fbe6fu, 0xb5615e4cu};
/// Passed to the grapple item only while its rope holds.
constexpr uint32_t kGrappleWhileHooked = 0xe7412391u;
/// Passed to the grapple item unless its rope was let go.
constexpr uint32_t kGrappleUnlessReleased = 0xa7c65f09u;
constexpr uint32_t kSilentEvent = 0x18e6dec4u;
constexpr uint32_t kHideItemOfType = 0x79ee9b4bu;
constexpr uint32_t kShowItemOfType = 0xfd3af82cu;
constexpr uint32_t kIncomingAttack = 0xcea6a56du;

/// The highest item type the hide and show events name.
constexpr uintptr_t kLastItemType = 27;
/// Her grapple item (her query) and its rope record (the item's query).
constexpr uint32_t kQueryGrappleItem = 385;

Instance* GrappleItemOf(Instance* instance) {
  return instance != nullptr ? reinterpret_cast<Instance*>(Instance::Query(instance, kQueryGrappleItem)) : nullptr;
}

const GrappleRope* RopeOf(Instance* item) {
  return reinterpret_cast<const GrappleRope*>(Instance::Query(item, kGrappleQueryRope));
}

void Forward(Instance& item, const DeferredPlayerMessage& event) {
  Instance::SendMessage(&item, event.id, reinterpret_cast<const void*>(event.data));
}

// The two rope-bound events reach the grapple item only while its rope holds (the first), or
// unless its rope was let go (the second); true when passed on.
bool ForwardByRope(Instance* instance, const DeferredPlayerMessage& event) {
  Instance* item = GrappleItemOf(instance);
  if (item == nullptr) return false;
  const GrappleRope* rope = RopeOf(item);
  const bool passes = event.id == kGrappleWhileHooked ? rope != nullptr && (rope->flags & GrappleRope::kHooked) != 0
                                                      : rope == nullptr || (rope->flags & GrappleRope::kReleased) == 0;
  if (passes) Forward(*item, event);
  return passes;
}

// The item of the type the event names hides (mark) or shows again (unmark).
void MarkItemOfType(const Player& player, uintptr_t itemType, bool mark) {
  if (itemType > kLastItemType || player.inventory == nullptr) return;
  Instance* item = player.inventory->FindItemInstanceOfType(static_cast<int32_t>(itemType));
  InstanceDrawable* drawable = InstanceDrawable::Of(item);
  if (drawable == nullptr) return;
  if (mark)
    drawable->Hide();
  else
    drawable->Show();
}

}  // namespace player_anim_events

DeferredPlayerMessage* Player::HandleAnimEvent(DeferredPlayerMessage* event) {
  namespace pe = player_anim_events;
  switch (event->id) {
    case pe::kHideHeldItems:
    case pe::kShowHeldItems:
      if (inventory != nullptr) inventory->MarkItemSet(event->id == pe::kHideHeldItems);
      return nullptr;
    case pe::kUseEquippedItems:
      if (inventory != nullptr) inventory->NotifyEquippedSlotItems(event->data != 0);
      return nullptr;
    case pe::kGrappleWhileHooked:
    case pe::kGrappleUnlessReleased:
      return pe::ForwardByRope(instance, *event) ? event : nullptr;
    case pe::kSilentEvent:
      return nullptr;
    case pe::kHideItemOfType:
    case pe::kShowItemOfType:
      pe::MarkItemOfType(*this, event->data, event->id == pe::kHideItemOfType);
      return nullptr;
    case pe::kIncomingAttack:
      if (event->data != 0 && combat != nullptr)
        combat->reactions.CheckIncomingAttack(*reinterpret_cast<const InstanceHandle*>(event->data));
      return nullptr;
    default:
      break;
  }
  if (std::find(std::begin(pe::kGrappleEvents), std::end(pe::kGrappleEvents), event->id) !=
      std::end(pe::kGrappleEvents)) {
    if (Instance* item = pe::GrappleItemOf(instance)) pe::Forward(*item, *event);
  }
  return event;
}

}  // namespace zyn
