// Her proxy's contacts after the physics step: the push out of what the proxy overlaps moves
// her (as the ground snap's source), the steep contacts are kept as her walls, and the contact
// that best holds her up is passed to her state control.
#include <algorithm>

#include "engine/core/events/EventId.h"
#include "engine/core/memory/FrameScratch.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/PlayerMotionState.h"

namespace zyn {

namespace proxy_contacts {

constexpr EventId kCollideOffset = MakeEventId("evCollideOffset");
constexpr EventId kCollideProxySupport = MakeEventId("evCollideProxySupport");
/// An overlap this short with no contacts is none.
constexpr float kLeastOffset = 0.1f;
/// A frame step this short (a stopped clock) moves nothing.
constexpr float kLeastFrameTime = 0.01f;
/// A contact whose surface faces up less than cos 75 degrees is a wall (or a ceiling).
constexpr float kWallNormalZ = 0.25881904f;
/// A contact must hold her up more than this to count as her support.
constexpr float kLeastSupport = 0.8f;
/// Her state control's truth that keeps walls out of her wall list.
constexpr int16_t kNoWallsEntry = 238;
constexpr uint32_t kFirstControllerWithIt = 4;
/// A vector this close to zero on every axis is not normalised.
constexpr float kNearZero = 1.0f / 16384.0f;

/// What the offset and support messages carry: a normal (the contacts' mean, or the
/// supporting contact's) and a point (the push, or the supporting contact's point).
struct ContactSummary {
  Vector3 normal;
  Vector3 point;
};

void SendWithSummary(Instance& instance, EventId id, const ContactSummary& summary) {
  void* block = ScratchAlloc(sizeof(ContactSummary));
  if (block != nullptr) *static_cast<ContactSummary*>(block) = summary;
  Instance::SendMessage(&instance, id, block);
}

// The touched surface's normal, toward her (the proxy keeps its contacts' normals pointing
// away from its shape).
Vector3 SurfaceNormal(const ProxyContact& contact) {
  return {-contact.normal.x, -contact.normal.y, -contact.normal.z, 0.0f};
}

// How much a contact holds her up: how far its surface faces up.
float Support(const ProxyContact& contact) { return SurfaceNormal(contact).z; }

void CollectWalls(Player& player, const ProxyComponent& proxy, float offsetLength) {
  bool noWalls = false;
  player.GetStateControlBool(kNoWallsEntry, &noWalls, kFirstControllerWithIt);
  Vector3 sum = {};
  const uint32_t kept = std::min(proxy.KeptContacts(), ProxyComponent::kContactRoom);
  for (uint32_t i = 0; i < kept; ++i) {
    const ProxyContact& c = proxy.contacts[i];
    if (!c.accepted) continue;
    const Vector3 n = SurfaceNormal(c);
    sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z, 0.0f};
    const bool wall = offsetLength > kLeastOffset && n.z <= kWallNormalZ && !noWalls;
    if (wall && player.wallContactCount < Player::kWallContactRoom)
      player.wallContacts[player.wallContactCount++] = {n, c.point};
  }
  const float length = sum.Length();
  player.contactNormalSum =
      length > kNearZero ? Vector3{sum.x / length, sum.y / length, sum.z / length, 0.0f} : Vector3{};
}

void ReportSupport(Player& player, const ProxyComponent& proxy) {
  const ProxyContact* best = nullptr;
  const uint32_t kept = std::min(proxy.KeptContacts(), ProxyComponent::kContactRoom);
  for (uint32_t i = 0; i < kept; ++i) {
    const ProxyContact& c = proxy.contacts[i];
    if (c.accepted && (best == nullptr || Support(c) > Support(*best))) best = &c;
  }
  if (best != nullptr && Support(*best) > kLeastSupport)
    SendWithSummary(*player.instance, kCollideProxySupport, {SurfaceNormal(*best), best->point});
}

}  // namespace proxy_contacts

void Player::ProcessProxyContacts() {
  namespace pc = proxy_contacts;
  collisionOffset = {};
  wallContactCount = 0;
  if ((physicsFlags & kPhysicsNoProxyContacts) != 0) return;
  const ProxyComponent* proxy = FindProxyComponent(instance);
  if (proxy == nullptr) return;
  const Vector3 off = proxy->PenetrationOffset();
  const float length = off.Length();
  const bool touching = (proxy->flags & ProxyComponent::kCollisionOn) != 0;
  if (!touching || (length <= pc::kLeastOffset && proxy->KeptContacts() == 0)) {
    contactNormalSum = {};
    pc::ReportSupport(*this, *proxy);
    return;
  }
  if (GetShellNeighbour().FrameTime() > pc::kLeastFrameTime && length > 0.0f) {
    AddSourceVector(off, kSourceGroundSnap);
    MoveBy(off, kSourceGroundSnap);
    PlayerFrameCounts& counts = GetPlayerFrameCounts();
    ++counts.pushOutFrames;
    counts.pushOutDistance += length;
  }
  collisionOffset = off;
  pc::CollectWalls(*this, *proxy, length);
  pc::SendWithSummary(*instance, pc::kCollideOffset, {contactNormalSum, off});
  pc::ReportSupport(*this, *proxy);
}

}  // namespace zyn
