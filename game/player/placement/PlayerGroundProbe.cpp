#include "game/player/placement/PlayerGroundProbe.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/traversal/markup/MarkupContacts.h"

namespace zyn {

namespace player_ground_probe {

// Her state's drop limit: a fall element's hit further below her than this keeps the contact.
constexpr int16_t kEntryDropLimit = 245;
// Bits of the fall element's surface flag word: a blocking surface, and one that lets her
// pass even so.
constexpr uint32_t kPassableSurface = 1u << 8;
constexpr uint32_t kBlockingSurface = 1u << 9;
// The object-component bit of an instance that blocks the fall element.
constexpr uint32_t kBlockingInstance = 1u << 11;

bool Refresh(const Player& player, uint32_t offset, PlayerProbeResult* out) {
  const int32_t index = player.data.I16(offset);
  return index >= 0 && GetPlayerGroundProbes().RefreshElement(*player.instance, index, false, out);
}

bool IsBlocking(const InstanceHandle& handle) {
  if (!handle.IsSet()) return false;
  const Instance* hit = GetInstance(handle);
  const ObjectComponent* object = hit != nullptr ? GetObjectComponent(hit) : nullptr;
  return object != nullptr && (object->stateFlags & kBlockingInstance) != 0;
}

}  // namespace player_ground_probe

bool PlayerGroundProbe::TestContact(PlayerMarkupContact& contact) const {
  namespace pgp = player_ground_probe;
  Instance& instance = *player->instance;
  PlayerGroundProbes& probes = GetPlayerGroundProbes();
  probes.SetProbeOrigin(instance, contact.point);
  probes.SetProbeDirection(instance, contact.facing);
  PlayerProbeResult ground, fall;
  const bool groundHit = pgp::Refresh(*player, PlayerRecordField::kGroundProbe, &ground) && ground.hit != 0;
  contact.groundHit = groundHit ? 1 : 0;
  float dropLimit = 0.0f;
  if (!player->GetStateControlFloat(pgp::kEntryDropLimit, &dropLimit, 0)) dropLimit = 0.0f;
  if (!pgp::Refresh(*player, PlayerRecordField::kFallProbe, &fall)) return true;
  const bool blocking = (fall.flags & pgp::kBlockingSurface) != 0;
  const bool passable = (fall.flags & pgp::kPassableSurface) != 0;
  const bool blockingInstance = pgp::IsBlocking(fall.hitInstance);
  // Without a hit the element's point is the end of its ray.
  contact.drop = instance.position.z - fall.point.z;
  contact.flags[0] = blocking ? 1 : 0;
  contact.flags[1] = passable ? 1 : 0;
  contact.flags[2] = blockingInstance ? 1 : 0;
  if (groundHit || fall.hit == 0) return true;
  if (dropLimit > 0.0f && contact.drop > dropLimit) return true;
  return passable || !(blocking || blockingInstance);
}

}  // namespace zyn
