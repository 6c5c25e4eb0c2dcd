// A contact of an NPC's attack volume with another instance's hurt volume, resolved into a
// hit of its current attack: the checks that let the blow land, the damage with its push,
// the impact effect, the sounds, the squad's news of a kill and the noise other NPCs hear.
// The physics layer delivers the contact on the main thread after its locked step, with the
// victim looked up by handle then: a victim gone by then never reaches this code.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponHitHandler.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/body/NpcEffects.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/Player.h"
#include "game/player/combat/MeleeDamage.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeDamageRecord.h"
#include "game/player/melee/MeleeLayer.h"
#include "game/player/melee/seize/SeizeSession.h"

namespace {

// The victim's state-control properties the blow reads (a player's through all her
// controllers) and the NPC's own.
constexpr int16_t kVictimGuarding = 474;
constexpr int16_t kVictimImmune = 475;
constexpr int16_t kNpcBreaksImmunity = 476;
constexpr int16_t kVictimSecondImmunity = 502;
constexpr int16_t kNpcHeldBySecondImmunity = 503;
constexpr int16_t kVictimCountering = 436;
constexpr int16_t kNpcNoFragmentsOnPlayer = 548;
constexpr int16_t kNpcStrikesInSeize = 549;

// A guarding player stops blows of these attacking surfaces, and both sides hear of it.
constexpr uint8_t kGuardedSurfaces[] = {1, 8, 9};
constexpr zyn::EventId kGuardSucceeded = zyn::MakeEventId("evObjectParrySuccess");
constexpr zyn::EventId kBlowGuarded = zyn::MakeEventId("evObjectParried");

constexpr const char* kVictimAttackCollisionOn = "character_as_attacker_is_attacker_melee_collision_on";
constexpr const char* kMeleeMoveVariable = "melee_move_active_id";

// Push directions of the attack's direction mode.
constexpr int32_t kPushFromAttackerToVictim = 1;
constexpr int32_t kPushAlongAttackerTransform = 4;
constexpr int32_t kPushAlongAttachPoint = 5;
/// The damage kind of a push turned toward the attacker's heading.
constexpr int32_t kDirectedKnockbackDamageKind = 29999;
/// A turned push never lifts by exactly 0.
constexpr float kLeastDirectedLift = 0.00001f;
/// The stimulus other NPCs hear of a blow.
constexpr int32_t kMeleeNoiseStimulus = 7;

bool NpcTruth(const NpcComponent& npc, int16_t entry) {
  bool value = false;
  return StateControlRef::GetBool(npc.stateControl.get(), entry, &value) && value;
}

bool PlayerTruth(const zyn::Player& player, int16_t entry) {
  bool value = false;
  return player.GetStateControlBool(entry, &value, zyn::Player::kMergedController) && value;
}

// The victim strikes back at this NPC inside their seize: the seize deals with the touch.
bool SeizeHoldsContact(const NpcComponent& npc, zyn::Instance& victim) {
  if (!zyn::IsSeizeInProgress(&victim)) return false;
  if (!zyn::VariableRef::MakeInstanceVariable(victim, kVictimAttackCollisionOn).GetBool()) return false;
  if (NpcTruth(npc, kNpcStrikesInSeize)) return false;
  const zyn::SeizeParticipant* participant = zyn::GetSeizeParticipant(&victim);
  return participant != nullptr && participant->partner == npc.instance->handle;
}

// The player's guards and immunities; false when the blow stops. `counter` tells whether she
// counters (the location then comes from the contact).
bool PlayerLetsBlowLand(const NpcComponent& npc, zyn::Player& player, zyn::Instance& victim,
                        const zyn::OffensiveContactPayload& contact, bool* counter) {
  const uint8_t surface = contact.offensive != nullptr ? zyn::CollisionPrimRef::GetSurfaceType(*contact.offensive) : 0;
  const bool guardedSurface = std::find(std::begin(kGuardedSurfaces), std::end(kGuardedSurfaces), surface) !=
                              std::end(kGuardedSurfaces);
  if (guardedSurface && PlayerTruth(player, kVictimGuarding)) {
    zyn::Instance::SendMessage(&victim, kGuardSucceeded, nullptr);
    zyn::Instance::SendMessage(npc.instance, kBlowGuarded, nullptr);
    return false;
  }
  if (PlayerTruth(player, kVictimImmune) && !NpcTruth(npc, kNpcBreaksImmunity)) return false;
  if (PlayerTruth(player, kVictimSecondImmunity) && NpcTruth(npc, kNpcHeldBySecondImmunity)) return false;
  *counter = PlayerTruth(player, kVictimCountering);
  return true;
}

zyn::Instance* ShapeOwner(const zyn::PhysicsShape* shape) {
  const zyn::ShapeUserRecord* record = zyn::GetShapeUserRecord(shape);
  return record != nullptr ? record->owner : nullptr;
}

// The instance the contact's shapes name beside the NPC and the victim (a weapon in the
// victim's hands), or null.
zyn::Instance* ThirdInstance(const zyn::OffensiveContactPayload& contact, const zyn::Instance& npc,
                             const zyn::Instance& victim) {
  if (contact.count == 0 || contact.records == nullptr) return nullptr;
  for (const zyn::PhysicsShape* shape : {contact.records[0].shape1, contact.records[0].shape2}) {
    zyn::Instance* owner = ShapeOwner(shape);
    if (owner != nullptr && owner != &npc && owner != &victim) return owner;
  }
  return nullptr;
}

zyn::Vector3 InstanceForward(const zyn::Instance& instance) {
  zyn::Matrix m;
  instance.GetWorldMatrix(m);
  return {-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f};
}

// The push direction of the attack's mode; a zero one takes the contact's normal.
zyn::Vector3 PushDirection(const zyn::Instance& npc, const zyn::Instance& victim, const zyn::MeleeAttack& attack,
                           const zyn::OffensiveContactPayload& contact) {
  zyn::Vector3 d = {};
  const int32_t mode = attack.reactionDirectionKind;
  if (mode == kPushFromAttackerToVictim) {
    d = {victim.position.x - npc.position.x, victim.position.y - npc.position.y, 0.0f, 0.0f};
  } else if (mode == kPushAlongAttackerTransform || mode == kPushAlongAttachPoint) {
    // The NPC strikes from its own frame: its attach point turns with it.
    d = InstanceForward(npc);
  } else if (contact.count >= 2 && contact.records != nullptr) {
    const zyn::Vector3& a = contact.records[0].position;
    const zyn::Vector3& b = contact.records[1].position;
    d = {b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  }
  if (!d.IsNormalizable() && contact.count != 0 && contact.records != nullptr) d = contact.records[0].normal;
  return d;
}

bool KnockbackImmune(const zyn::Instance& victim) {
  const NpcComponent* other = GetInstanceNpcComponent(&victim);
  return other != nullptr && other->npcData != nullptr &&
         (other->npcData->melee.flags & NpcMeleeTuning::kKnockbackImmune) != 0;
}

// Knockback mode 1: the push, turned toward the NPC's heading when directed, and tilted by the
// lift; returns the strength marked.
float PushKnockback(NpcComponent& npc, zyn::Instance& victim, const zyn::MeleeAttack& attack, bool directed,
                    zyn::DamageInfo& damage) {
  float strength = attack.hitModifier.turn.impulse;
  float lift = attack.hitModifier.turn.pitchDegrees * zyn::kRadiansPerDegree;
  zyn::Vector3 push = damage.direction;
  push.z = 0.0f;
  if (directed) {
    const NpcMeleeTuning& tuning = npc.npcData->melee;
    const float low = tuning.knockbackMinDegrees * zyn::kRadiansPerDegree;
    const float high = std::max(low, tuning.knockbackMaxDegrees * zyn::kRadiansPerDegree);
    const float relative = npc.GetFacingAngleTo(victim.position);
    const float held = relative < 0.0f ? std::clamp(relative, -high, -low) : std::clamp(relative, low, high);
    push = zyn::DirectionFromHeading(zyn::HeadingOf(InstanceForward(*npc.instance)) + held);
    strength *= tuning.knockbackStrengthFactor;
    lift *= tuning.knockbackLiftFactor;
    if (lift == 0.0f) lift = kLeastDirectedLift;
    damage.damageType = kDirectedKnockbackDamageKind;
  }
  if (push.IsNormalizable()) push.Normalize();
  if (lift != 0.0f) {
    // The lift's share of a right angle comes off the level push and goes upward.
    const float share = std::clamp(2.0f * lift / zyn::kPi, -1.0f, 1.0f);
    push = {push.x * (1.0f - std::fabs(share)), push.y * (1.0f - std::fabs(share)), share, 0.0f};
    if (push.IsNormalizable()) push.Normalize();
  }
  damage.direction = push;
  damage.flags |= zyn::melee_damage::kImpulseSet;
  damage.impulse = strength;
  return strength;
}

// Step 7 of a blow that does damage: the record, the impact, the push and the health change.
void ApplyDamagingBlow(NpcComponent& npc, zyn::Instance& victim, const zyn::MeleeAttack& attack,
                       const zyn::OffensiveContactPayload& contact, bool playerVictim, bool counter) {
  zyn::Instance& self = *npc.instance;
  zyn::VariableRef::MakeInstanceVariable(victim, kMeleeMoveVariable).SetInt(attack.meleeMoveId);
  zyn::HealthComponent* health = zyn::FindHealthComponent(&victim);
  const zyn::ContactPoint* first = contact.count != 0 ? contact.records : nullptr;
  zyn::DamageInfo damage = zyn::MakeMeleeDamage(attack, self, PushDirection(self, victim, attack, contact));
  damage.SetTargetInstance(&victim);
  damage.hitPosition = first != nullptr ? first->position : victim.position;
  if (contact.count >= 2) damage.secondPosition = contact.records[1].position;
  damage.primitive = contact.struckPrimitive;
  const bool fromAttack = attack.hitCollisionGroup != zyn::MeleeAttack::kNoHitGroup && !counter;
  if (fromAttack) {
    damage.collisionGroup = attack.hitCollisionGroup;
  } else if (contact.struckPrimitive != nullptr) {
    damage.collisionGroup = zyn::CollisionPrimRef::GetGroup(*contact.struckPrimitive);
  }
  // The impact: a weapon in a player's hands may take the blow, else the NPC's effect plays.
  zyn::Instance* third = playerVictim ? ThirdInstance(contact, self, victim) : nullptr;
  zyn::WeaponComponent* weapon = third != nullptr ? zyn::FindWeaponComponent(third) : nullptr;
  if (weapon == nullptr || !zyn::GetWeaponHitHandler().OnHit(*weapon, damage)) {
    const uint32_t surface = contact.struckPrimitive != nullptr ? zyn::CollisionPrimRef::GetUserValue(*contact.struckPrimitive) : 0;
    if (surface != 0) {
      GetNpcEffects().PlayMeleeImpact(self, {attack.fragmentEventType, surface, npc.npcData->melee.defaultImpactEffect,
                                             damage.hitPosition});
    }
  }
  float knockback = 0.0f;
  if (attack.hitModifierKind == zyn::MeleeAttack::kTurnHit) {
    const bool directed = ((npc.npcData->melee.flags & NpcMeleeTuning::kDirectedKnockback) != 0 && !KnockbackImmune(victim)) ||
                          zyn::GetMeleeLayer().AsksDirectedKnockback(self, attack, victim);
    knockback = PushKnockback(npc, victim, attack, directed, damage);
  } else if (attack.hitModifierKind == zyn::MeleeAttack::kSetSubKind) {
    zyn::ApplyHitModifier(damage, attack.hitModifierKind, attack.hitModifier);
    knockback = static_cast<float>(attack.hitModifier.subKind);
  }
  if (health != nullptr) health->ReceiveDamage(damage);
  npc.RecordHitDealt(victim, damage.damageType, knockback, damage.amount);
}

void SendSound(zyn::Instance& to, uint32_t event) {
  if (event != 0) zyn::Instance::SendMessage(&to, event, nullptr);
}

}  // namespace

bool NpcComponent::HitTest(const zyn::Instance* victim, float reach, float heightReach) const {
  if (victim == nullptr || instance == nullptr) return false;
  const float dx = victim->position.x - instance->position.x;
  const float dy = victim->position.y - instance->position.y;
  if (reach > 0.0f && dx * dx + dy * dy > reach * reach) return false;
  return heightReach <= 0.0f || std::fabs(victim->position.z - instance->position.z) <= heightReach;
}

void NpcComponent::RecordHitDealt(const zyn::Instance& victim, int32_t damageKind, float knockback, int32_t amount) {
  meleeHits.lastVictim = victim.handle;
  meleeHits.lastDamageKind = damageKind;
  meleeHits.lastKnockback = knockback;
  meleeHits.NoteVictim(victim.handle, amount, NpcNow());
}

bool NpcComponent::ResolveMeleeContact(const zyn::OffensiveContactPayload* contact) {
  const zyn::MeleeAttack* attack = currentMeleeAttack;
  if (contact == nullptr || attack == nullptr || instance == nullptr || npcData == nullptr) return false;
  zyn::Instance* victim = contact->struck;
  if (victim == nullptr || victim == instance) return false;
  if (SeizeHoldsContact(*this, *victim)) return false;
  zyn::Player* player = zyn::Player::Of(victim);
  bool counter = false;
  if (player != nullptr && !PlayerLetsBlowLand(*this, *player, *victim, *contact, &counter)) return false;
  zyn::MeleeLayer& layer = zyn::GetMeleeLayer();
  if (!HitTest(victim, attack->maximumReach, attack->maximumHeightDifference)) return false;
  if (!layer.TestContact(*instance, *victim, *contact, *attack)) return false;
  ++GetNpcBodyStats().meleeContacts;
  if (player != nullptr && !NpcTruth(*this, kNpcNoFragmentsOnPlayer)) {
    const zyn::Vector3 at = contact->count != 0 ? contact->records[0].position : victim->position;
    zyn::RunFragmentCommands(*instance, instance->objectData, attack->fragmentEventType, 0, &at, nullptr);
  }
  layer.OnBlowLanded(*instance, *attack, *victim);
  const bool damaging = attack->damage > 0.0f;
  if (damaging) ApplyDamagingBlow(*this, *victim, *attack, *contact, player != nullptr, counter);
  SendSound(*victim, attack->hitEvent);
  SendSound(*instance, attack->attackerEvent);
  if (damaging) {
    if (player != nullptr) {
      NotifyHitPlayer(*victim);
    } else if (const NpcComponent* other = GetInstanceNpcComponent(victim)) {
      NotifyHitNpc(*other);
      zyn::Instance* squad = GetSquadInstance();
      if (other->dead && squad != nullptr) GetNpcSquads().Alert(*squad, *victim, NpcNow());
    }
  }
  if (IsHostileTo(victim) && npcData->melee.noiseRadius > 0.0f) {
    zyn::BattleStimulus noise{};
    noise.Init(kMeleeNoiseStimulus, instance, npcData->melee.noiseRadius);
    noise.position = instance->position;
    noise.other = victim;
    noise.flags |= zyn::BattleStimulus::kPositionSet;
    BattleConductor::Get().BroadcastStimulus(noise);
  }
  return true;
}
