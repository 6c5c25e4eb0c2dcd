/*
 * Finds out once per run whether the player stands on ground, and passes the answer on to her
 * contact state, her platform link and her events. Run refreshes a ground probe and a fall probe,
 * sets `grounded` from the height of the ground hit and hands the contact to the player.
 * HandleGroundProbe then links her to a platform and presses her weight on it, the gravity step
 * and the settling can move her, and HandleFallProbe sends the gravity or fall events. Both
 * handlers read `grounded`, so it has to be set before them.
 */
#include "game/player/placement/GroundTracker.h"

#include <algorithm>

#include "engine/core/events/EventId.h"
#include "engine/core/memory/FrameScratch.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"

namespace zyn {

namespace ground_tracker {

GroundTrackerCounts g_counts;  // main thread only

constexpr EventId kCollideGravity = MakeEventId("evPhysicsCollideGravity");
constexpr EventId kCollideSlopeSlide = MakeEventId("evPhysicsCollideSlopeSlide");
constexpr EventId kCollideFarGravity = MakeEventId("evPhysicsCollideFarGravity");
constexpr EventId kPhysicsFall = MakeEventId("evPhysicsFall");
// Bit 1 of her game flags: she is falling.
constexpr uint32_t kGameFlagFalling = 1u << 1;
// Instance flags that mark ground she may not stand on by its slope alone.
constexpr uint32_t kUnsteadyInstanceFlags = 0x800 | 0x400;

// A query element's index from her record: a negative one names none.
int32_t ElementIndex(const Player& player, uint32_t offset) { return player.data.I16(offset); }

bool Refresh(Player& player, uint32_t offset, bool force, PlayerProbeResult* out) {
  const int32_t index = ElementIndex(player, offset);
  return index >= 0 && GetPlayerGroundProbes().RefreshElement(*player.instance, index, force, out);
}

// Presses her weight down on a platform she stands on: at its body's centre when it moves
// as a rigid body (a platform without a body takes no force).
bool PressOnPlatform(Instance& platform, float weight) {
  if (!(weight > 0.0f)) return false;
  RigidbodyComponent* rigid = FindRigidbodyComponent(&platform);
  if (rigid == nullptr || rigid->body == nullptr) return false;
  PhysicsBody& body = *rigid->body;
  body.Wake();  // a sleeping body drops forces; her weight on it is a contact that wakes it
  body.AddForceAtPoint({0.0f, 0.0f, -weight, 0.0f}, body.position);
  return true;
}

// The block comes from scratch memory and is not freed here; on null the caller has to go on
// without it.
GroundContactMessage* TakeMessage() {
  void* block = ScratchAlloc(sizeof(GroundContactMessage));
  return block != nullptr ? new (block) GroundContactMessage{} : nullptr;
}

}  // namespace ground_tracker

GroundTrackerCounts& GetGroundTrackerCounts() { return ground_tracker::g_counts; }

// Goes by the flag alone, not by speed, so a platform at rest counts too; null gives false.
bool IsMovingPlatform(const Instance* instance) {
  // What she stands on is a platform: its object component carries this flag.
  constexpr uint32_t kPlatformObjectFlag = 0x800;
  const ObjectComponent* object = instance != nullptr ? GetObjectComponent(instance) : nullptr;
  return object != nullptr && (object->stateFlags & kPlatformObjectFlag) != 0;
}

void GroundTracker::Run(Player& player, bool apply) {
  namespace gt = ground_tracker;
  const float frameTime = GetShellNeighbour().FrameTime();
  // A frame time of zero, or one that is not a number, ends the run before the probes, so the last
  // contact and link stand.
  if (!(frameTime > 0.0f) || instance == nullptr) return;
  PlayerProbeResult ground;
  PlayerProbeResult fall;
  gt::Refresh(player, PlayerRecordField::kGroundProbe, apply, &ground);
  gt::Refresh(player, PlayerRecordField::kFallProbe, apply, &fall);

  probeHit = ground.hit != 0 ? 1 : 0;
  grounded = 0;
  if (probeHit != 0) lastHitHeight = ground.point.z - instance->position.z;
  const float forced = player.forcedGroundHeight;
  const float a = forced > 0.0f ? forced : player.data.F32(PlayerRecordField::kGroundTolerance);
  const float b = player.data.F32(PlayerRecordField::kStepTolerance);
  const float w = player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld).z;
  // `s` raises the upper limit by what she falls in the frame beyond a + b, so ground she passed
  // in a fast fall still counts. With a = 0.2, b = 0.3, w = -30 and a frame of 1/30 she falls 1.0,
  // s is 0.5, and hit heights from -0.2 to 0.8 are grounded.
  const float s = std::max(0.0f, -w * frameTime - (b + a));
  grounded = probeHit != 0 && -a <= lastHitHeight && lastHitHeight <= b + s ? 1 : 0;
  if (grounded != 0) ++gt::g_counts.groundedFrames;

  GroundContactResult contact;
  contact.grounded = grounded != 0;
  contact.normalValid = ground.hit != 0;
  contact.contact = probeHit;
  contact.normal = ground.normal;
  contact.kind = ground.kind;
  contact.other = ground.hitInstance;
  contact.point = ground.point;
  player.ApplyGroundContact(contact, nullptr);
  HandleGroundProbe(player, ground);
  if (grounded != 0 && gravityStep != 0) {
    player.ApplyGravityStep(contact);
    // Ground she sank into (the snap stops at the ground) is left by her physics stand-in.
    player.SettleOnGround(ground.point.z - instance->position.z);
  }
  HandleFallProbe(player, fall);
  if (contacts != 0) {
    CollectMarkupContacts(player);
  } else {
    // Without collecting, the old count still moves on: 3 contacts become previous 3 and current
    // 0.
    player.previousContactCount = player.contactCount;
    player.contactCount = 0;
  }
}

void GroundTracker::HandleGroundProbe(Player& player, const PlayerProbeResult& ground) {
  namespace gt = ground_tracker;
  Instance* hit = GetInstance(ground.hitInstance);
  const bool standing = grounded != 0 && gravityStep != 0 && ground.kind == PlayerProbeResult::kInstancePart &&
                        hit != nullptr;
  if (standing) {
    const bool platform = IsMovingPlatform(hit);
    // The link changes only with the instance under her, while the weight below is pressed in
    // every run she stands on a platform.
    if (hit != player.GetLinkedInstance()) {
      player.ReleaseLinkedInstance();
      if (platform) player.LinkTo(hit, ground.primitive, 0);
    }
    player.standingOnObject = platform ? 1 : 0;
    if (platform && gt::PressOnPlatform(*hit, player.GetMassWithCarried() * kWeightFactor)) ++gt::g_counts.platformPresses;
  } else {
    player.ReleaseLinkedInstance();
    player.standingOnObject = 0;
  }
}

void GroundTracker::HandleFallProbe(Player& player, const PlayerProbeResult& fall) {
  namespace gt = ground_tracker;
  GroundContactMessage* message = gt::TakeMessage();
  GameFlagComponent* flags = instance->gameFlags;
  // Cleared first and raised again only at the end, as the path for standing returns early.
  if (flags != nullptr) flags->gameFlags &= ~gt::kGameFlagFalling;
  // Filled locally so that the choice of event below works even without a scratch block; the
  // events then carry null.
  GroundContactMessage m{};
  const Vector3 along = {fall.end.x - fall.start.x, fall.end.y - fall.start.y, fall.end.z - fall.start.z, 0.0f};
  if (fall.hit != 0) {
    Vector3 u = along;
    u.NormalizeOrZero();
    const Vector3 toHit = {fall.point.x - instance->position.x, fall.point.y - instance->position.y,
                           fall.point.z - instance->position.z, 0.0f};
    // The hit is projected on the probe's line: with u = (0, 0, -1) and a hit 0.2 aside and 1.5
    // below her, d is 1.5 and the offset (0, 0, -1.5). A miss reports the whole probe length.
    const float d = Dot3(toHit, u);
    m.offset = {u.x * d, u.y * d, u.z * d, 0.0f};
    m.normal = fall.normal;
  } else {
    m.offset = along;
  }
  m.hitInstance = fall.hitInstance;
  if (message != nullptr) *message = m;
  Instance* hit = GetInstance(fall.hitInstance);
  const bool platform = IsMovingPlatform(hit);
  bool onGround = player.stayGrounded[0] != 0 || player.stayGrounded[1] != 0 || player.slideCounter > 0 || platform;
  if (grounded != 0) {
    // An instance with one of the unsteady flags skips the slope test, so even a level one leaves
    // her falling unless a condition above already holds her.
    if (!onGround && (hit == nullptr || platform || (hit->flags & gt::kUnsteadyInstanceFlags) == 0))
      onGround = m.normal.z >= kFlatGroundCos;
    if (onGround) {
      Instance::SendMessage(instance, player.slideCounter <= 0 ? gt::kCollideGravity : gt::kCollideSlopeSlide, message);
      ++gt::g_counts.gravityEvents;
      return;
    }
  }
  // Reached when she is not grounded or the ground does not hold her; a fall probe that still hits
  // adds the far event ahead of the fall event.
  if (fall.hit != 0) Instance::SendMessage(instance, gt::kCollideFarGravity, message);
  Instance::SendMessage(instance, gt::kPhysicsFall, message);
  ++gt::g_counts.fallEvents;
  if (flags != nullptr) flags->gameFlags |= gt::kGameFlagFalling;
}

ServiceSlot<PlayerGroundProbes>& PlayerGroundProbesSlot() {
  // `least` is built before the slot that refers to it, and so is destroyed after it.
  static LeastPlayerGroundProbes least;
  static ServiceSlot<PlayerGroundProbes> slot(least);
  return slot;
}

}  // namespace zyn
