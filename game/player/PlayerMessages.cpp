// The player family's message routine: a fixed set of events is handled at once, another set
// goes straight to the player's dispatch, and every other event waits in the deferred queue
// for the player's next frame. Also the skew-gravity cheat.

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/events/EventId.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/AttachmentTable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/SegmentLinks.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerSaveRecord.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace player_messages {

// Pi / 180: an angle of 45 degrees becomes about 0.785 radians.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kSlopeScale = 4096.0f;
constexpr float kSpeedScale = 4096.0f;
// Item types run from 0 to 27; the loops over all types below rely on this bound.
constexpr uint32_t kItemTypeCount = 28;
constexpr int32_t kNoItemType = -1;
constexpr float kVelocityStep = 0.03333333f;  // a frame at 30 Hz, in seconds
constexpr float kMaxVelocityFrames = 2.0f;
constexpr uint32_t kLookDistanceMask = 0xFFFF;
constexpr uint32_t kLookHoldShift = 16;
constexpr uint32_t kEffectOverrideFadeBits = 0x3;
constexpr uint32_t kCheatProxyMaskBit = 6;
constexpr float kInstantFade = 4096.0f;
constexpr float kNoFadeValue = 0.0f;

// Events the player drops without a word.
constexpr EventId kIgnored[] = {MakeEventId("evControlLookAround"), MakeEventId("evControlLink"),
                                MakeEventId("evObjectBurn"), MakeEventId("evControlAbortLink"),
                                MakeEventId("evVehicleMount")};
// Events passed to the dispatch at once.
constexpr EventId kDispatched[] = {
    MakeEventId("evActionHideInvItem"),        MakeEventId("evActionUnHideInvItem"),
    MakeEventId("evActionHideAllInvItems"),    MakeEventId("evActionUnHideAllInvItems"),
    MakeEventId("evControlTargettedJumpRing"), MakeEventId("evPhysicsCollideGravity"),
    MakeEventId("evPhysicsCollideFarGravity"), MakeEventId("evPhysicsCollideSlide"),
    MakeEventId("evPhysicsCollideSlopeSlide"), MakeEventId("evCollideWithOffensiveSphere"),
    MakeEventId("evCollideOffset"),            MakeEventId("evControlEOTProcess"),
    MakeEventId("evActionSetJumpDirection"),   MakeEventId("evGrappleAttach"),
    MakeEventId("evGrappleRetract"),           MakeEventId("evGrappleRelease"),
    MakeEventId("evGrappleReload"),            MakeEventId("evGrappleKill"),
    MakeEventId("evPhysicsJointDestruction"),  MakeEventId("evPhysicsMeleeConnect"),
    MakeEventId("evSenseTargetKilled"),        MakeEventId("evRigidBodyContactNotify"),
    MakeEventId("evPhysicsSwimStatus"),        MakeEventId("evVehicleForcedMount"),
    MakeEventId("evVehicleForcedDismount"),    MakeEventId("evActionDie"),
    MakeEventId("evActionInstantDie")};

constexpr EventId kSenseTargetRemove = MakeEventId("evSenseTargetRemove");
constexpr EventId kResetSlideSlope = MakeEventId("evPhysicsResetSlideSlope");
constexpr EventId kSetSlideSlope = MakeEventId("evPhysicsSetSlideSlope");
constexpr EventId kInstantFadeEvent = MakeEventId("evActionInstantFade");
constexpr EventId kNoFade = MakeEventId("evActionNoFade");
constexpr EventId kSetLookAtPoint = MakeEventId("evActionSetLookAtPoint");
constexpr EventId kResetLookAtPoint = MakeEventId("evActionResetLookAtPoint");
constexpr EventId kEquipInvItem = MakeEventId("evActionEquipInvItem");
constexpr EventId kReduceHealth = MakeEventId("evActionReduceHealth");
constexpr EventId kCheat = MakeEventId("evControlCheat");
constexpr EventId kLoseAllInvItems = MakeEventId("evActionLoseAllInvItems");
constexpr EventId kLoseInvItem = MakeEventId("evActionLoseInvItem");
constexpr EventId kStreamIdUpdate = MakeEventId("evActionStreamIDUpdate");
constexpr EventId kInstanceIntroduced = MakeEventId("evInstanceIntroduced");
constexpr EventId kRelocateLocal = MakeEventId("evControlRelocateLocal");
constexpr EventId kSetLinearVelocity = MakeEventId("evObjectRigidBodySetLinearVelocity");
constexpr EventId kCinePuppetMode = MakeEventId("evActionCinePuppetMode");
constexpr EventId kPuppetMode = MakeEventId("evActionPuppetMode");
constexpr EventId kPhysicsFall = MakeEventId("evPhysicsFall");
constexpr EventId kVehicleForcedDismount = MakeEventId("evVehicleForcedDismount");
constexpr EventId kControlPause = MakeEventId("evControlPause");
constexpr EventId kControlSaveData = MakeEventId("evControlSaveData");
constexpr EventId kDodgeStarted = MakeEventId("evActionDodgeStarted");
constexpr EventId kLeaveRagdoll = MakeEventId("evActionLeaveRagdoll");
// An NPC's attack closing in on her; its payload is the attacker's handle.
constexpr EventId kIncomingAttack = 0xCEA6A56Du;
constexpr EventId kSetSpeedAdjustment = MakeEventId("evActionSetSpeedAdjustment");

template <size_t N>
bool Lists(const EventId (&ids)[N], uint32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// An event's data is either a real pointer or a small number carried in the pointer itself. This
// gives the raw bits, and the event id decides how they are read.
uintptr_t Word(const void* data) { return reinterpret_cast<uintptr_t>(data); }

// Runs for an evControlCheat with a non-zero value. The dismount, the proxy's mask bit and the
// free camera are applied on every such event, while the force table and the dispatch are touched
// only when the cheat was off.
void SkewCheatOn(Player& player, uintptr_t value) {
  Instance& instance = *player.instance;
  // She leaves what she rides before her proxy and forces change. The message goes to her own
  // instance, and this event is one the routine hands to the dispatch at once, so it does not wait
  // for the next frame.
  if (player.link.flag && player.link.object != nullptr) Instance::SendMessage(&instance, kVehicleForcedDismount, nullptr);
  // Her proxy stops colliding while the cheat is on.
  if (ProxyComponent* proxy = FindProxyComponent(&instance)) proxy->SetMaskBit(true, kCheatProxyMaskBit);
  // The armed bit is cleared even when the cheat is already on, so it never outlives the event.
  player.stateFlags &= ~Player::kStateCheatArmed;
  if ((player.stateFlags & Player::kStateSkewCheat) == 0) {
    player.stateFlags |= Player::kStateSkewCheat;
    // Her vertical speed is zeroed before gravity goes off; otherwise a speed she already had
    // would remain with no gravity to change it.
    player.forceTable.ResetToVerticalSpeed(0.0f, "Skew Cheat Enabled!");
    player.forceTable.SetGravityEnabled(0);
    player.Dispatch(kCheat, value);
  }
  GetPlayerCameraService().SetFreeMode(instance, true);
}

// There is no test for the cheat being on, so every evControlCheat with value 0 runs the whole
// reset, the camera's free mode included.
void SkewCheatOff(Player& player) {
  player.stateFlags &= ~Player::kStateSkewCheat;
  // Her proxy collides again, from where she stands now and at rest.
  if (ProxyComponent* proxy = FindProxyComponent(player.instance)) {
    proxy->SetMaskBit(false, kCheatProxyMaskBit);
    proxy->ResetTransform();
    if (proxy->body != nullptr) proxy->body->linearVelocity = {};
  }
  player.forceTable.ResetToVerticalSpeed(kDefaultGravity, "Skew Cheat Disabled, reverting to Default Gravity.");
  player.launchVelocity = {};
  // The dispatch tells the two directions apart by the value: 0 here, the event's own non-zero
  // value when the cheat goes on.
  player.Dispatch(kCheat, 0);
  GetPlayerCameraService().SetFreeMode(*player.instance, false);
}

// Null when her instance has no animation component or the component has no layers; the callers
// then leave the event without effect.
AnimLayer* FirstLayer(const Player& player) {
  AnimComponent* animation = FindLayeredInstance(*player.instance);
  return animation != nullptr && animation->LayerCount() != 0 ? animation->GetLayer(0) : nullptr;
}

// A pause swallows the first channel's alarms and holds the layer; its end gives the channel
// the player's alarms back and lets the layer play on (a pause nothing could lift would
// freeze her animation for good).
void Pause(Player& player, bool on) {
  AnimLayer* layer = FirstLayer(player);
  if (layer == nullptr) return;
  if (on)
    SetChannelAlarmCallback(*layer, 0, &PausedAlarmCallback, nullptr);
  else
    SetChannelAlarmCallback(*layer, 0, &PlayerAlarmCallback, &player);
  // The hold covers the whole layer, while the alarm callbacks above are swapped on channel 0
  // alone.
  layer->SetHoldAll(on);
}

// The value is a fixed-point rate with 4096 as normal speed: 2048 plays at 0.5 and 8192 at 2.0. It
// is written to each channel of the first layer, and other layers keep their rates.
void SetSpeedAdjustment(Player& player, uint32_t value) {
  AnimLayer* layer = FirstLayer(player);
  if (layer == nullptr) return;
  const float rate = static_cast<float>(value) / kSpeedScale;
  for (AnimChannel& channel : layer->channels) channel.rate = rate;
}

// The fade word of every item she holds, one per item type.
void FadeItems(Player& player, float fade) {
  if (player.inventory == nullptr) return;
  for (uint32_t type = 0; type < kItemTypeCount; ++type)
    if (Instance* item = player.inventory->FindItemInstanceOfType(static_cast<int32_t>(type)))
      GetPlayerEffectService().SetFadeWord(*item, fade);
}

// Does nothing when she holds no item of the type. One call removes a single instance, the one the
// inventory finds for that type.
void LoseItem(Player& player, int32_t type) {
  if (player.inventory == nullptr || !player.inventory->HasItemOfType(type)) return;
  // The request to hold no item comes before the removal, so it is made while the inventory still
  // has the item.
  player.inventory->RequestEquipItemOfType(kNoItemType);
  if (Instance* item = player.inventory->FindItemInstanceOfType(type)) player.inventory->RemoveItem(*item);
}

// Only x, y and z move; the fourth component keeps its value.
void Shift(Vector3& point, const Vector3& delta) {
  point.x += delta.x;
  point.y += delta.y;
  point.z += delta.z;
}

// The world moved her by the delta: her stored points, the points of her first and second
// target records, her movement record and the motion targets of her animation layers move
// with her, and her heights by its z.
void Relocate(Player& player, const Vector3& delta) {
  Shift(player.startPosition, delta);
  Shift(player.lookPoint, delta);
  Shift(player.candidateTarget.point, delta);
  Shift(player.otherTargets[0].point, delta);
  // Both positions must move with her, or a comparison with her new position would count the
  // relocation itself as movement.
  Shift(player.motion.positionAtFrameStart, delta);
  Shift(player.motion.lastWrittenPosition, delta);
  // Heights are absolute z values. If the world shifted her by -100 and these stayed, she would
  // seem to have dropped 100 units.
  player.heightMarks[0] += delta.z;
  player.heightMarks[1] += delta.z;
  player.fallHeights[0] += delta.z;
  if (AnimComponent* animation = FindLayeredInstance(*player.instance))
    for (uint32_t n = 0; n < animation->LayerCount(); ++n) animation->GetLayer(n)->AddToTarget(delta);
}

// A child leaving one of her model segments lets go of that segment's collision link.
void Unlink(Player& player, const Instance* child) {
  // The parent segment is read from the child's own hierarchy component. Nothing is released when
  // the child has no such component, hangs from something other than a model segment, or names no
  // segment.
  const HierarchyComponent* links = HierarchyComponent::Of(child);
  if (links == nullptr || links->parentSegmentKind != kSegmentModel || links->parentSegment == kNoSegment) return;
  GetSegmentLinks().ReleaseSegmentLink(*player.instance, links->parentSegment);
}

// Handles the events of the at-once table; false for an event it does not name.
bool HandleAtOnce(Player& player, uint32_t id, const void* data) {
  // A true result means the event is finished with, even when its payload was null and nothing
  // changed. It keeps the caller from also dispatching or queueing the event, so the cases that
  // need the queue or the dispatch as well call it themselves.
  Instance& instance = *player.instance;
  const uintptr_t value = Word(data);
  switch (id) {
    case kSenseTargetRemove: {
      // The payload is the removed instance itself, not a handle; her sense target is then
      // compared by handle and cleared only if it is that instance.
      auto* removed = static_cast<Instance*>(const_cast<void*>(data));
      if (player.senses != nullptr) player.senses->RemoveInstance(removed);
      if (removed != nullptr && player.senseTarget == removed->handle) player.senseTarget = {0, 0};
      return true;
    }
    case kResetSlideSlope:
      // The record holds the slide angle in whole degrees, and the player keeps its cosine: 45
      // gives about 0.707.
      player.slideSlopeCos =
          Cos(static_cast<float>(player.data.U16(PlayerRecordField::kSlideAngle)) * kDegreesToRadians);
      return true;
    case kSetSlideSlope:
      // Here the payload is already a cosine in fixed point with 4096 as 1.0: 2896 gives about
      // 0.707, the slope of 45 degrees.
      player.slideSlopeCos = static_cast<float>(static_cast<uint32_t>(value)) / kSlopeScale;
      return true;
    case kInstantFadeEvent:
    case kNoFade:
      FadeItems(player, id == kInstantFadeEvent ? kInstantFade : kNoFadeValue);
      // Both fade events clear the low two override bits and leave the others: 0x7 becomes 0x4.
      player.effectOverride.activeBits &= ~kEffectOverrideFadeBits;
      return true;
    case kSetLookAtPoint: {
      const auto* point = static_cast<const float*>(data);
      if (point == nullptr) return true;
      player.lookPoint = {point[0], point[1], point[2], 0.0f};
      // The fourth float packs two numbers, the distance in the low 16 bits and the hold time
      // above them: 197108 is 3 * 65536 + 500, so distance 500 and hold time 3. A float holds
      // whole numbers exactly up to 2^24, so hold times to 255 come through unrounded. The step
      // through int32_t keeps a negative value defined, which a direct cast to unsigned would not.
      const auto packed = static_cast<uint32_t>(static_cast<int32_t>(point[3]));
      player.lookDistance = static_cast<float>(packed & kLookDistanceMask);
      player.lookHoldTime = static_cast<float>(packed >> kLookHoldShift);
      player.flagWord |= Player::kFlagLookActive;
      return true;
    }
    case kResetLookAtPoint:
      // The stored point is left as it was; the flag says whether it counts.
      player.flagWord &= ~Player::kFlagLookActive;
      player.lookDistance = 0.0f;
      player.lookHoldTime = 0.0f;
      return true;
    case kControlPause:
      Pause(player, value != 0);
      return true;
    case kSetSpeedAdjustment:
      SetSpeedAdjustment(player, static_cast<uint32_t>(value));
      return true;
    case kControlSaveData:
      HandlePlayerSaveData(player, data);
      return true;
    // The target receives her instance as data, which is non-zero. A player who gets the event
    // that way passes it no further, so two players targeting each other do not send it back and
    // forth.
    case kDodgeStarted:
      // Her own dodge (data 0) is told to her combat target, which may react to it.
      if (value == 0 && player.combat != nullptr) {
        if (Instance* target = player.combat->GetSenseTarget(PlayerCombat::kTargetSense))
          Instance::SendMessage(target, kDodgeStarted, &instance);
      }
      return true;
    // The payload points to a handle, unlike the sense and dodge events, which carry the instance
    // pointer itself.
    case kIncomingAttack:
      if (data != nullptr && player.combat != nullptr)
        player.combat->reactions.CheckIncomingAttack(*static_cast<const InstanceHandle*>(data));
      return true;
    case kEquipInvItem:
      // Only the low byte names the type, so 0x0103 asks for type 3.
      if (player.inventory != nullptr) player.inventory->RequestEquipItemOfType(static_cast<int32_t>(value & 0xFF));
      return true;
    case kReduceHealth:
      // The payload is a positive amount and is negated for the health change: 25 takes 25 away.
      // The health falls at once, and the event is also queued so that the dispatch sees it when
      // the next frame drains the queue.
      if (HealthComponent* health = FindHealthComponent(&instance))
        health->ApplyHealthChange(-static_cast<int32_t>(value), false, nullptr, false);
      player.QueueDeferred(id, value);
      return true;
    case kCheat:
      if (value != 0)
        SkewCheatOn(player, value);
      else
        SkewCheatOff(player);
      return true;
    case kLoseAllInvItems:
      // Each type from 0 to 27 is sent to her own instance as a separate lose event, with the
      // number carried in the data pointer. Type 0 therefore travels as a null pointer, which the
      // lose event reads as a type and not as missing data.
      for (uint32_t type = 0; type < kItemTypeCount; ++type)
        Instance::SendMessage(&instance, kLoseInvItem, reinterpret_cast<const void*>(static_cast<uintptr_t>(type)));
      return true;
    case kLoseInvItem:
      LoseItem(player, static_cast<int32_t>(value & 0xFF));
      return true;
    case kStreamIdUpdate:
      // The unit id keeps 16 bits of the payload. The ground words are cleared in the same step,
      // so none recorded under the earlier unit remains.
      if (StreamComponent* stream = GetStreamComponent(&instance)) stream->currentUnitId = static_cast<uint16_t>(value);
      if (CollideComponent* collide = FindCollideComponent(&instance)) collide->ClearGroundWords();
      return true;
    case kInstanceIntroduced:
      // Her fall heights start at the height where she appears, so that no leftover height can
      // pass for a fall. The candidate target's time is marked unset, and the event still goes to
      // the queue.
      player.fallHeights[0] = instance.position.z;
      player.fallHeights[1] = instance.position.z;
      player.fallHeights[2] = 0.0f;
      player.candidateTarget.timeVector.z = TraversalTargetRecord::kUnsetTime;
      player.QueueDeferred(id, value);
      return true;
    // The payload is the child that leaves, whose hierarchy component names the segment.
    case kControlUnlinkEvent:
      Unlink(player, static_cast<const Instance*>(data));
      return true;
    case kLeaveRagdoll:
      GetAttachmentTable().RemoveEntriesNaming(instance);
      return true;
    case kRelocateLocal:
      if (data != nullptr) Relocate(player, *static_cast<const Vector3*>(data));
      return true;
    case kSetLinearVelocity:
      if (data != nullptr) {
        const Vector3& v = *static_cast<const Vector3*>(data);
        // Turns a velocity per second into this frame's displacement. At time scale 1 a speed of
        // 300 moves her 10 units; at scale 3 the cap of 2 applies and she moves 20, so a long
        // frame cannot throw her far.
        const float scale = kVelocityStep * std::min(kMaxVelocityFrames, GetFrameTimeScale().Get());
        player.AddSourceVector({v.x * scale, v.y * scale, v.z * scale, 0.0f}, 3);
      }
      return true;
    case kCinePuppetMode:
    case kPuppetMode:
      // Value 0 ends puppet mode, and only then is her state restored; both puppet events share
      // this path.
      if (value == 0) {
        // Her body is hers again: place her on the ground at once and bring her volumes and
        // ground query up to where the puppet left her.
        player.groundTracker.Run(player, true);
        player.flagWord &= ~Player::kFlagLookActive;
        player.physicsFlags &= ~Player::kPhysicsPuppet;
        player.UpdateMarkupVolumes(true);
        player.RefreshTarget();
      }
      // Entering and leaving both empty the deferred queue, so events that waited from before the
      // change never reach the new mode. The event itself skips the queue and is dispatched now.
      player.ResetDeferred();
      player.Dispatch(id, value);
      return true;
    default:
      return false;
  }
}

}  // namespace player_messages

using namespace player_messages;

// Tries the routes in a fixed order: ignored, handled at once, dispatched, the fall event, and
// last the queue. The first that takes the event ends the routine. An instance without a player
// drops everything.
void PlayerMessage(Instance* instance, uint32_t messageId, const void* data) {
  Player* player = Player::Of(instance);
  if (player == nullptr) return;
  PlayerMessageCounts& counts = GetPlayerMessageCounts();
  // Ignored events leave before any count changes, so they do not appear as dropped in the level's
  // log.
  if (Lists(kIgnored, messageId)) return;
  // This comes before the dispatch table, so an event named in both would be handled here only.
  if (HandleAtOnce(*player, messageId, data)) {
    ++counts.handled;
    return;
  }
  if (Lists(kDispatched, messageId)) {
    player->Dispatch(messageId, Word(data));
    return;
  }
  // A fall is never queued: it is dispatched now or counted as dropped, so an old fall cannot
  // arrive a frame late.
  if (messageId == kPhysicsFall) {
    // The fall reaches the state control only while ground collision is handled.
    if ((player->physicsFlags & Player::kPhysicsGroundCollision) != 0)
      player->Dispatch(messageId, Word(data));
    else
      ++counts.dropped;
    return;
  }
  // The queue is passed just the id and the payload word, with nothing about the size of what a
  // pointer payload refers to.
  player->QueueDeferred(messageId, Word(data));
}

}  // namespace zyn
