/*
 * Applies the player's incoming events to her record, health, forces and combat object, and
 * resolves the touches of her melee attack. HandlePlayerEvent picks a branch by event id and
 * passes an offensive sphere touch on to ReactToMeleeHit. That function drops touches the victim
 * parries, refuses or has just taken, then either reports the hit in a session or, offline,
 * delivers damage, push and follow-up events itself. The flair, voice, attach and fall branches
 * keep their results in the player's event state, where later events find them.
 */
#include "game/player/combat/PlayerEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/combat/CombatNetwork.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/MeleeDamage.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/SyncAnimMessage.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "game/player/melee/seize/SeizeRecords.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace player_events {

constexpr EventId kSenseTargetDisabled = MakeEventId("evSenseTargetDisabled");
constexpr EventId kSenseTargetEnabled = MakeEventId("evSenseTargetEnabled");
constexpr EventId kSenseTargetAdd = MakeEventId("evSenseTargetAdd");
constexpr EventId kInstantDie = MakeEventId("evActionInstantDie");
constexpr EventId kAnimationDone = MakeEventId("evAnimationDone");
constexpr EventId kCollideSlide = MakeEventId("evPhysicsCollideSlide");
constexpr EventId kPhysicsFall = MakeEventId("evPhysicsFall");
constexpr EventId kResetIk = MakeEventId("evActionResetIK");
constexpr EventId kSetIk = MakeEventId("evActionSetIK");
constexpr EventId kCollideNoDamage = MakeEventId("evCollideNoDamage");
constexpr EventId kCollideDamage = MakeEventId("evCollideDamage");
constexpr EventId kOffensiveSphere = MakeEventId("evCollideWithOffensiveSphere");
constexpr EventId kSlopeSlide = MakeEventId("evPhysicsCollideSlopeSlide");
constexpr EventId kObjectBurn = MakeEventId("evObjectBurn");
constexpr EventId kHealthAdd = MakeEventId("evActionHealthAdd");
constexpr EventId kHealthAddPercent = MakeEventId("evActionHealthAddPercent");
constexpr EventId kFullHealth = MakeEventId("evActionFullHealth");
constexpr EventId kDamageMedium = MakeEventId("evPlayerDamageTypeMedium");
constexpr EventId kDamageHeavy = MakeEventId("evPlayerDamageTypeHeavy");
constexpr EventId kSyncAnim = MakeEventId("evVN9PrototypeSyncAnim");
constexpr EventId kFxId = MakeEventId("evActionFXID");
constexpr EventId kFlairChaining = MakeEventId("evActionFlairChaining");
constexpr EventId kFlairChainDone = MakeEventId("evActionFlairChainDone");
constexpr EventId kAllowVo = MakeEventId("evActionAllowVO");
constexpr EventId kBlockVo = MakeEventId("evActionBlockVO");
constexpr EventId kSetAttachTarget = MakeEventId("evActionSetAttachTarget");
constexpr EventId kSetJumpDirection = MakeEventId("evActionSetJumpDirection");
constexpr EventId kParrySuccess = MakeEventId("evObjectParrySuccess");
constexpr EventId kParried = MakeEventId("evObjectParried");

// Handled with no action.
constexpr EventId kIgnored[] = {
    MakeEventId("evActionOverlayEffect"), MakeEventId("evPhysicsCollideFarGravity"), MakeEventId("evTakeDamage"),
    MakeEventId("evMonsterForgetEnemy"),  MakeEventId("evActionDie"),                MakeEventId("evPhysicsCollide"),
    MakeEventId("evControlInitSystem"),   MakeEventId("evEnemyHurt"),                MakeEventId("evControlInvUseOff"),
    MakeEventId("evMonsterNotice"),       MakeEventId("evControlInvUseOn"),          MakeEventId("evFXHit"),
    MakeEventId("evVN9PrototypeHunted"),  MakeEventId("evPhysicsCollideGravity"),    MakeEventId("evPhysicsCollideLinkedMove"),
    0x020000E1u,
};

// The instance queries read: the carried object; of that object, whether it slides her along
// and whether it is held.
constexpr uint32_t kQueryCarried = 385;
constexpr uint32_t kQueryHeld = 386;
constexpr uint32_t kQuerySlides = 389;
// The victim's query (with the attacker as data) that refuses her hit.
constexpr uint32_t kQueryRefusesHit = 109;
// The value "evActionInstantDie" queues with "evAnimationDone".
constexpr intptr_t kInstantDeathValue = -2;
// The foot-effect key of a medium hit.
constexpr uint8_t kMediumDamageKey = 21;
// The victim's state-control truths read on the merged view of a player.
constexpr int16_t kEntryParrying = 474;
constexpr int16_t kEntryImmune = 475;
constexpr int16_t kEntryGuardBroken = 436;
// Surface types of the attacking primitive that a parry stops.
constexpr uint8_t kParriedSurfaces[] = {1, 8, 9};
constexpr float kDegreesPerTurn = 360.0f;
constexpr EventId kCollideForce = MakeEventId("evCollideForce");
// Reaction-direction kinds that take the attacker's forward axis (minus the y row of her root
// matrix); kinds 1 and 3 take the line from her to the victim, as the contact direction does.
constexpr int32_t kDirectionRootForward = 2;
constexpr int32_t kDirectionRootForwardAlso = 4;

// The victim's variable that says its own attack's collision is on while it attacks.
constexpr const char* kVictimAttackCollisionOn = "character_as_attacker_is_attacker_melee_collision_on";

// A victim attacking her back inside their seize: the seize deals with the touch.
bool SeizeHandlesHit(Instance& victim, const Instance& attacker) {
  // A victim that is not attacking cannot be striking back, so the touch stays an ordinary hit.
  if (GetCurrentMeleeAttack(&victim) == nullptr) return false;
  if (!VariableRef::MakeInstanceVariable(victim, kVictimAttackCollisionOn).GetBool()) return false;
  const SeizeParticipant* participant = GetSeizeParticipant(&victim);
  // Partners are matched by handle. Being in a seize with somebody else does not exempt the victim
  // from this hit.
  return participant != nullptr && participant->partner == attacker.handle;
}

// Reads one state-control truth of a victim: through the merged controller for a player, through
// the combat NPC service for others. The result starts as false, so an entry that the callee
// leaves unwritten counts as not set.
bool ReadTruth(Instance& victim, int16_t entry) {
  bool truth = false;
  if (Player* other = Player::Of(&victim)) {
    other->GetStateControlBool(entry, &truth, Player::kMergedController);
  } else {
    GetCombatNpcs().StateTruth(victim, entry, &truth);
  }
  return truth;
}

// Passes a signed change to her health component, and does nothing when she has none.
void ApplyHealth(Player& player, int32_t amount) {
  if (HealthComponent* health = FindHealthComponent(player.instance)) health->ApplyHealthChange(amount, false, nullptr, false);
}

// Gives 0 without a health component, which turns the percentage and full-health events into a
// change of 0.
int32_t MaximumHealth(Player& player) {
  const HealthComponent* health = FindHealthComponent(player.instance);
  return health != nullptr ? health->maximumHealth : 0;
}

// The flair factor of the chain's end: entry b of the object data's table, b = 0 for a negative
// counter, else the counter held within the table. An empty table leaves the factor as it is.
void EndFlairChain(Player& player) {
  PlayerEventState& state = player.eventState;
  // Holding the stored count between 0 and the table's capacity keeps a bad count in the data from
  // reading past the factors.
  const int32_t count = std::clamp<int32_t>(player.data.I32(PlayerRecordField::kFlairCount), 0,
                                            static_cast<int32_t>(PlayerRecordField::kMaxFlairFactors));
  if (count > 0) {
    // With 4 factors, a counter of 2 picks entry 2 at byte offset 8, while a counter of 6 is held
    // to entry 3 at offset 12.
    const int32_t b = state.flairCounter < 0 ? 0 : std::min(state.flairCounter, count - 1);
    state.flairFactor = player.data.F32(PlayerRecordField::kFlairFactors + 4 * static_cast<uint32_t>(b));
  }
  // A negative counter is left negative here; the next chaining event raises it to 0 before
  // adding.
  if (state.flairCounter >= 1) state.flairCounter = 0;
}

// A push of the victim away from the attacker, turned by the attack's lift (pitch) and yaw: an
// impulse on the victim's touched body, or without one a force record sent to the victim.
void Push(Instance& attacker, Instance& victim, const MeleeAttack& attack, const ContactPoint* contact) {
  // The height difference is left out, so the attack's lift alone decides how far the push points
  // upward.
  const Vector3 away = {victim.position.x - attacker.position.x, victim.position.y - attacker.position.y, 0.0f, 0.0f};
  // When both stand at the same ground position there is no heading to push along, and the push is
  // dropped.
  if (!away.IsNormalizable()) return;
  const float heading = WrapAngleTwoPi(HeadingOf(away) + attack.pushYaw * kRadiansPerDegree);
  const float strength = attack.hitModifier.turn.impulse;
  const float lift = attack.hitModifier.turn.pitchDegrees;
  PhysicsBody* body = nullptr;
  // The owner test keeps the impulse off the attacker's own body, as either side of the contact
  // may be the victim's. If both sides are, bodyB is used.
  if (contact != nullptr) {
    if (contact->bodyA != nullptr && contact->bodyA->owner == &victim) body = contact->bodyA;
    if (contact->bodyB != nullptr && contact->bodyB->owner == &victim) body = contact->bodyB;
  }
  if (body != nullptr) {
    const float pitch = lift * kRadiansPerDegree;
    const Vector3 flat = DirectionFromHeading(heading);
    // The pitch splits the strength between ground and height: an impulse of 200 lifted by 30
    // degrees gives about 173 along the heading and 100 upward.
    body->ApplyImpulse({flat.x * Cos(pitch) * strength, flat.y * Cos(pitch) * strength, Sin(pitch) * strength, 0.0f});
    return;
  }
  HitFeedbackMessage* force = PushHitFeedbackMessage(&attacker, strength);
  // The two slots use different units: the heading goes in radians, the lift as a fraction of a
  // turn, so 90 degrees is sent as 0.25.
  force->zeros[0] = heading;
  force->zeros[1] = lift / kDegreesPerTurn;
  Instance::SendMessage(&victim, kCollideForce, force);
}

// The object she carries (her query 385), or null.
const Instance* CarriedObject(Instance& self) {
  // The query returns a plain integer that holds the object's address; 0 becomes null, which
  // callers must test before querying the object.
  return reinterpret_cast<const Instance*>(Instance::Query(&self, kQueryCarried));
}

// Stores her present body velocity, in the player frame, as the launch velocity. The slide and
// fall branches call it under different conditions on the object she carries.
void KeepLaunchVelocity(Player& player) {
  player.launchVelocity = player.forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer);
}

Instance* DataInstance(uintptr_t data) { return reinterpret_cast<Instance*>(data); }

}  // namespace player_events

// Returns null once the event is dealt with and the same record when no branch knows its id, so
// the caller can tell the two apart. The record also comes back untouched when she has no
// instance. The data word has no fixed type: depending on the id it is a pointer, a signed number
// or a key, so a sender must match what the branch casts it to.
DeferredPlayerMessage* HandlePlayerEvent(Player& player, DeferredPlayerMessage* record) {
  namespace pe = player_events;
  if (record == nullptr || player.instance == nullptr) return record;
  Instance& self = *player.instance;
  const EventId id = record->id;
  const uintptr_t data = record->data;
  PlayerEventState& state = player.eventState;
  if (id == pe::kSenseTargetDisabled || id == pe::kSenseTargetEnabled) {
    // One branch serves both ids; the comparison supplies the enabled flag. A null target is
    // swallowed.
    if (Instance* target = pe::DataInstance(data)) GetCombatSenses().SetTargetEnabled(player, *target, id == pe::kSenseTargetEnabled);
  } else if (id == pe::kSenseTargetAdd) {
    if (Instance* target = pe::DataInstance(data)) GetCombatSenses().AddInstance(player, *target);
  } else if (id == pe::kInstantDie) {
    // Death is queued as a finished animation with a negative value instead of being carried out
    // here. If that event comes through this handler, it matches no branch and is handed back.
    player.QueueDeferred(pe::kAnimationDone, static_cast<uintptr_t>(pe::kInstantDeathValue));
  } else if (id == pe::kCollideSlide) {
    const Instance* carried = pe::CarriedObject(self);
    // Sliding contact alone is not enough: the velocity is kept when she carries an object that
    // answers the slide query with non-zero.
    if (carried != nullptr && Instance::Query(const_cast<Instance*>(carried), pe::kQuerySlides) != 0) pe::KeepLaunchVelocity(player);
  } else if (id == pe::kPhysicsFall) {
    // Gravity comes on for any fall, including those that the speed test or the skip flag stops
    // below.
    player.forceTable.SetGravityEnabled(1);
    const float vertical = player.forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld).z;
    // World z is the vertical speed, negative while falling. With a threshold of -3, a speed of -5
    // passes and -1 does not.
    if (static_cast<float>(player.data.I16(PlayerRecordField::kFallSpeedThreshold)) > vertical) {
      const Instance* carried = pe::CarriedObject(self);
      // The skip is used up by a fall that passes the speed test; a slower one leaves it set for
      // the next.
      if (state.skipNextFall != 0) {
        state.skipNextFall = 0;
      } else if (carried == nullptr || Instance::Query(const_cast<Instance*>(carried), pe::kQueryHeld) == 0) {
        pe::KeepLaunchVelocity(player);
      }
    }
  } else if (id == pe::kResetIk || id == pe::kSetIk) {
    player.ikHold = id == pe::kResetIk ? 1 : 0;
  } else if (id == pe::kOffensiveSphere) {
    ReactToMeleeHit(player, reinterpret_cast<const OffensiveContactPayload*>(data));
  } else if (id == pe::kSlopeSlide) {
    // Stamps the first controller with the game clock, so its conditions can measure the time
    // since the contact. Without a controller the event just ends here.
    if (StateControl* first = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr)
      first->slopeSlideContactTime = GetShellNeighbour().GameClockMs();
  } else if (id == pe::kObjectBurn) {
    // Burning concerns the item in her current inventory slot, so the event is sent on to it with
    // its data unchanged. An empty slot ends it.
    Instance* item = player.inventory != nullptr ? player.inventory->GetSlotInstance(player.inventory->currentSlotKey) : nullptr;
    if (item != nullptr) Instance::SendMessage(item, pe::kObjectBurn, reinterpret_cast<const void*>(data));
  } else if (id == pe::kHealthAdd) {
    // The cast to a signed 32-bit value lets a sender pass a negative amount.
    pe::ApplyHealth(player, static_cast<int32_t>(data));
  } else if (id == pe::kHealthAddPercent) {
    // The product is formed in 64 bits because percentage times maximum can exceed 32. Division
    // drops the fraction: with kPercent at 100, 33 percent of 50 is 1650 / 100, which gives 16.
    pe::ApplyHealth(player, static_cast<int32_t>(static_cast<int64_t>(static_cast<int32_t>(data)) *
                                                 pe::MaximumHealth(player) / static_cast<int64_t>(kPercent)));
  } else if (id == pe::kFullHealth) {
    pe::ApplyHealth(player, pe::MaximumHealth(player));
  } else if (id == pe::kDamageMedium) {
    if (data != 0) PlayFootEffects(player, pe::kMediumDamageKey, 0, 0);
  } else if (id == pe::kFxId) {
    // The key is the low byte of the data, so 277 (0x115) would play key 21.
    PlayFootEffects(player, static_cast<uint8_t>(data), 0, 0);
  } else if (id == pe::kFlairChaining) {
    // A negative counter restarts from 0 before the amount is added: -1 followed by 2 gives 2, not
    // 1.
    if (state.flairCounter < 0) state.flairCounter = 0;
    state.flairByte = 0;
    state.flairCounter += static_cast<int32_t>(data);
  } else if (id == pe::kFlairChainDone) {
    pe::EndFlairChain(player);
  } else if (id == pe::kAllowVo || id == pe::kBlockVo) {
    state.voiceBlocked = id == pe::kBlockVo ? 1 : 0;
  } else if (id == pe::kSetAttachTarget) {
    // Takes a snapshot of her position and heading; the attach point does not follow her when she
    // moves afterwards.
    player.attachPoint = self.position;
    state.attachHeading = self.rotation.z;
  } else if (id == pe::kSetJumpDirection) {
    // Here the data is an output: the sender passes the address of a float, which must still be
    // valid when the event is handled, and receives her heading in it.
    if (data != 0) *reinterpret_cast<float*>(data) = self.rotation.z;
  } else if (id == pe::kCollideNoDamage || id == pe::kCollideDamage) {
    // The primitive number travels in the low 16 bits; higher bits are masked off.
    if (player.combat != nullptr) player.combat->SetHitPrimitives(static_cast<int32_t>(data & 0xFFFFu), id == pe::kCollideDamage);
  } else if (id == pe::kSyncAnim) {
    if (player.combat != nullptr && data != 0) player.combat->TakeSyncAnimTarget(*reinterpret_cast<const SyncAnimMessage*>(data));
  } else if (id == pe::kDamageHeavy) {
    // Her own reaction sends this event without data: that one only ends here.
    if (data != 0) player.ReactToHeavyDamage(reinterpret_cast<const Instance*>(data));
  } else if (std::find(std::begin(pe::kIgnored), std::end(pe::kIgnored), id) == std::end(pe::kIgnored)) {
    return record;
  }
  return nullptr;
}

// Resolves one touch of her attack's offensive sphere. The early returns run from cheap checks to
// the victim's own say and then the re-hit rule, so a touch that is parried or refused never
// reaches the cooldown call. What passes is reported in a session or applied here offline.
void ReactToMeleeHit(Player& player, const OffensiveContactPayload* hit) {
  namespace pe = player_events;
  PlayerCombat* combat = player.combat.get();
  if (hit == nullptr || combat == nullptr || combat->currentAttack == nullptr || player.eventState.noMelee != 0) return;
  Instance* victim = hit->struck;
  // Her own body can be what the sphere struck, and it must not count as a victim.
  if (victim == nullptr || victim == player.instance || player.instance == nullptr) return;
  const MeleeAttack& attack = *combat->currentAttack;
  Instance& self = *player.instance;
  if (pe::SeizeHandlesHit(*victim, self)) return;
  const bool parrying = pe::ReadTruth(*victim, pe::kEntryParrying);
  const bool immune = pe::ReadTruth(*victim, pe::kEntryImmune);
  const bool guardBroken = pe::ReadTruth(*victim, pe::kEntryGuardBroken);
  HealthComponent* health = FindHealthComponent(victim);
  if (parrying) {
    // A touch without an offensive primitive gets surface 0, which is not in the parried list, so
    // it cannot be parried.
    const uint8_t surface = hit->offensive != nullptr ? CollisionPrimRef::GetSurfaceType(*hit->offensive) : 0;
    if (std::find(std::begin(pe::kParriedSurfaces), std::end(pe::kParriedSurfaces), surface) !=
            std::end(pe::kParriedSurfaces) &&
        health != nullptr) {
      // Both sides are told, and the return leaves out damage, push and hit events. A parrying
      // victim without health, or one struck by another surface type, goes on to the checks below,
      // and its immunity is not consulted.
      Instance::SendMessage(victim, pe::kParrySuccess, nullptr);
      Instance::SendMessage(&self, pe::kParried, nullptr);
      return;
    }
  } else if (immune) {
    return;
  }
  if (Instance::QueryWithData(victim, pe::kQueryRefusesHit, &self) != 0) return;
  // A victim met again within the attack's re-hit rule is not hit twice.
  if (!player.AttackerCooldown(victim, attack.rehitMode, false, 0, static_cast<uint32_t>(std::max(attack.rehitDelay, 0)))) return;
  if (!GetPlayerNetwork().IsOffline()) {
    // In a session the station holding her master reports the hit and applies it.
    if (self.netHandle != 0 && self.IsNetMaster()) {
      GetCombatNetwork().ReportMeleeHit(self, *victim);
      combat->ApplyMeleeHit(&attack, victim, false);
    }
    // Stations that do not hold her master drop the touch. Everything below therefore runs offline
    // only.
    return;
  }
  if (attack.damage > 0.0f) {
    // Written before the damage is delivered, so that whatever reads it during ReceiveDamage finds
    // this attack's move.
    VariableRef::MakeInstanceVariable(*victim, "melee_move_active_id").SetInt(attack.meleeMoveId);
  }
  // The first contact record stands for the whole touch; with a count of 0 the pointer is not
  // used.
  const ContactPoint* contact = hit->count != 0 ? hit->records : nullptr;
  Vector3 direction = {victim->position.x - self.position.x, victim->position.y - self.position.y,
                       victim->position.z - self.position.z, 0.0f};
  // When both are at the same position the line between them has no length, so the contact's
  // normal takes its place.
  if (contact != nullptr && !direction.IsNormalizable()) direction = contact->normal;
  // A victim without health, or an attack without damage, skips this block but can still be pushed
  // and sent the events below.
  if (attack.damage > 0.0f && health != nullptr) {
    DamageInfo damage = MakeMeleeDamage(attack, self, direction);
    damage.hitPosition = contact != nullptr ? contact->position : victim->position;
    // With a broken guard the struck primitive's group is not passed on, and the damage keeps the
    // group it was made with.
    if (hit->struckPrimitive != nullptr && !guardBroken) {
      damage.collisionGroup = CollisionPrimRef::GetGroup(*hit->struckPrimitive);
    }
    // The reaction direction, turned by the attack's pitch and yaw, and the victim's reaction
    // orientation looking back along it.
    Vector3 reaction = direction;
    if (attack.reactionDirectionKind == pe::kDirectionRootForward ||
        attack.reactionDirectionKind == pe::kDirectionRootForwardAlso) {
      Matrix root;
      self.GetWorldMatrix(root);
      reaction = {-root.m[1][0], -root.m[1][1], -root.m[1][2], 0.0f};
    }
    // Without a usable direction, neither the damage direction nor the victim's orientation
    // variable is changed.
    if (reaction.IsNormalizable()) {
      reaction.Normalize();
      const float heading = HeadingOf(reaction) + attack.reactionYaw * kRadiansPerDegree;
      const float pitch = attack.reactionPitch * kRadiansPerDegree;
      const Vector3 flat = DirectionFromHeading(heading);
      // The attack's pitch replaces the slope of the line instead of adding to it, because the
      // vector is rebuilt from the heading. A line of (3, 4, 12) with yaw 0 and pitch 30 degrees
      // becomes about (0.52, 0.69, 0.5).
      reaction = {flat.x * Cos(pitch), flat.y * Cos(pitch), Sin(pitch), 0.0f};
      damage.direction = reaction;
      const Vector3 back = {-reaction.x, -reaction.y, -reaction.z, 0.0f};
      Quaternion orientation;
      QuaternionFromEuler(&orientation, EulerFromDirection(back));
      VariableRef::MakeInstanceVariable(*victim, "melee_react_orientation")
          .SetQuaternion(orientation.x, orientation.y, orientation.z, orientation.w);
    }
    // Comes after the direction and the orientation variable are set, since the victim may start
    // its reaction inside this call.
    health->ReceiveDamage(damage);
    // A prop is struck only this way (her sweep looks for characters): both count as her hits.
    ++MeleeHitsDelivered();
  }
  // Her attack's hit modifier of kind 1 is a push of the victim.
  if (attack.hitModifierKind == MeleeAttack::kTurnHit && attack.hitModifier.turn.impulse > 0.0f) {
    pe::Push(self, *victim, attack, contact);
  }
  // An event id of 0 means that the attack names none. These go out last, so the victim's damage
  // and push have already been issued when either side hears of the hit.
  if (attack.hitEvent != 0) Instance::SendMessage(victim, attack.hitEvent, reinterpret_cast<const void*>(uintptr_t{1}));
  if (attack.attackerEvent != 0) Instance::SendMessage(&self, attack.attackerEvent, reinterpret_cast<const void*>(uintptr_t{1}));
}

}  // namespace zyn
