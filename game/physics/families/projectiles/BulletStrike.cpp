/*
 * Births an effect object on a struck surface and tells the event listeners about it. The new
 * strike is placed, attached and announced first; only a flammable one is then announced to the
 * struck instance as well. The reply left by the first round of listeners is carried into the
 * second, and whichever reply remains after the last round is released once at the end.
 */
#include "game/physics/families/projectiles/BulletStrike.h"

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/physics/families/projectiles/BulletStrikeParts.h"
#include "game/physics/families/projectiles/LaunchVelocity.h"
#include "game/physics/families/spawning/SpawnParts.h"

namespace zyn {

namespace {

constexpr EventId kBulletStrikeEvent = MakeEventId(kEventObjectBulletStrike);

/// Broadcasts the strike on `instance` carrying `reply`, and returns the reply the message holds
/// once the listeners have run; a reply a listener replaced is released.
BulletStrikeReply* AnnounceStrike(EventManager& events, const Instance* instance, uint32_t introId,
                                  BulletStrikeReply* reply) {
  const BulletStrikeMessage payload = {kBulletStrikeKind, introId, {0, 0}, reply};
  Msg* msg = events.Pools().NewMessage(sizeof payload);
  std::memcpy(msg->GetPayload(), &payload, sizeof payload);
  events.Dispatch(kBulletStrikeEvent, instance, msg, 0);
  // A released message stays readable until the pools' next step.
  BulletStrikeMessage answered;
  // Listeners write to the message's copy of the payload, not to the local one, so the reply has
  // to be read back from the message.
  std::memcpy(&answered, msg->GetPayload(), sizeof answered);
  // The caller's reference is dropped only when the pointer changed, so the caller again owns just
  // the returned reply, which may be null.
  if (reply != nullptr && answered.reply != reply) reply->Release();
  return answered.reply;
}

}  // namespace

Instance* SpawnBulletStrike(Instance* struck, uint16_t objectId, const Vector3& point, const Vector3& normal,
                            float offset, Instance* parent) {
  if (objectId == 0) return nullptr;
  BulletStrikeParts& strikes = BulletStrikePartsSlot().Get();
  // Looked up before anything is born, so an effect that is not loaded ends here without side
  // effects.
  const ObjectData* data = strikes.LoadedObjectData(objectId);
  if (data == nullptr) return nullptr;

  SpawnParts& spawns = SpawnPartsSlot().Get();
  // Lifts the effect off the surface: a hit at z = 2 with normal (0, 0, 1) and offset 0.5 births
  // it at z = 2.5.
  const Vector3 position = {point.x + normal.x * offset, point.y + normal.y * offset, point.z + normal.z * offset,
                            0.0f};
  const Vector3 turn = StrikeRotation(normal);
  const Euler rotation = {turn.x, turn.y, turn.z, kEulerOrderDefault};
  const uint16_t unit = struck != nullptr ? spawns.StreamUnit(*struck) : 0;
  Instance* strike = spawns.Birth(unit, position, rotation, *data, nullptr);
  if (strike == nullptr) return nullptr;
  const std::vector<Instance*> sections = spawns.UberSections(*strike);
  // From here on the first section stands for the whole object: it is the one attached, announced
  // and returned.
  if (!sections.empty()) strike = sections.front();

  const HierarchyComponent* hierarchy = HierarchyComponent::Of(strike);
  // A parent the strike already has after its birth is kept; `parent` only fills an empty place.
  const bool parented = hierarchy != nullptr && hierarchy->parent != nullptr;
  if (parent != nullptr && !parented) spawns.AttachTo(*strike, *parent, 0, 0);

  EventManager& events = *GetEventManager();
  BulletStrikeReply* reply = AnnounceStrike(events, strike, IntroIdOfInstance(struck), nullptr);
  strikes.MoveWeaponMarker(*strike, point);
  // The roles swap in this round: the struck instance is the receiver and the message carries the
  // strike's id.
  if (struck != nullptr && FindFlammableComponent(strike) != nullptr) {
    // A burning strike is news to the struck instance too (it may catch fire).
    reply = AnnounceStrike(events, struck, IntroIdOfInstance(strike), reply);
    strikes.MoveWeaponMarker(*struck, point);
  }
  if (reply != nullptr) reply->Release();
  return strike;
}

}  // namespace zyn
