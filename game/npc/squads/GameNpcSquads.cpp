/*
 * Answers each squad question by resolving a slot or an instance to its record on every call, then
 * reading or forwarding to that record. Slot questions go through ComponentAt to the squad
 * component and its data, while object questions go through GetSquadOfInstance to the Squad. The
 * class keeps no state of its own, so nothing here goes stale when a squad or component disappears
 * between calls. A failed lookup yields a neutral answer rather than an error, and callers must
 * know which one each method gives.
 */
#include "game/npc/squads/GameNpcSquads.h"

#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceSpawnRequest.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/squads/SquadDataRecord.h"

namespace {

// Negative because callers read a negative penalty as none, whereas 0 would pass for a real
// setting.
constexpr float kNoPathPenalty = -1.0f;

}  // namespace

// Find needs the owner as well as the slot, so the slot's present owner is read first; owner 0
// means the slot has none. The pointer is meant for immediate use, and callers here fetch it again
// each time.
SquadComponent* GameNpcSquads::ComponentAt(uint16_t slot) {
  SquadComponentStore& array = SquadComponentArray();
  const uint32_t owner = array.OwnerOf(slot);
  return owner != 0 ? array.Find(slot, owner) : nullptr;
}

zyn::Instance* GameNpcSquads::SquadComponentInstance(uint16_t slot) {
  const SquadComponent* component = ComponentAt(slot);
  return component != nullptr ? zyn::GetInstance(component->instance) : nullptr;
}

// Without a component this gives 0, the same as a component that has never waited, so the result
// can't tell the two apart.
uint32_t GameNpcSquads::NextJoinTime(uint16_t slot) {
  const SquadComponent* component = ComponentAt(slot);
  return component != nullptr ? component->nextJoinTime : 0;
}

void GameNpcSquads::SetNextJoinTime(uint16_t slot, uint32_t time) {
  if (SquadComponent* component = ComponentAt(slot)) component->nextJoinTime = time;
}

NpcSquadJoinData GameNpcSquads::JoinData(uint16_t slot) {
  const SquadComponent* component = ComponentAt(slot);
  // The defaults neither join nor found, with radius 0 and group -1, so a slot without data stays
  // passive.
  if (component == nullptr || component->data == nullptr) return {};
  const SquadComponentData& data = *component->data;
  // Filled by position: the order must follow the fields of NpcSquadJoinData, and swapping the two
  // flags would still compile.
  return {(data.flags & SquadComponentData::kJoins) != 0, (data.flags & SquadComponentData::kFounds) != 0,
          data.joinRadius, data.spawnGroup};
}

// Every check on the data comes before the request is built, so a refusal leaves nothing half
// made. A founder that no longer resolves doesn't stop the spawn; the unit number then falls back
// to 0.
zyn::Instance* GameNpcSquads::SpawnSquadObject(uint16_t slot, const zyn::Vector3& position, float heading,
                                               int32_t group) {
  const SquadComponent* component = ComponentAt(slot);
  if (component == nullptr || component->data == nullptr || component->data->squadObjectId == 0) return nullptr;
  const zyn::ObjectRecord* object = zyn::IsObjectResident(component->data->squadObjectId);
  // A record alone is not enough: its state must also be resident before its facts are handed to
  // the spawn.
  if (object == nullptr || object->state != zyn::kObjectResident) return nullptr;
  const zyn::Instance* founder = zyn::GetInstance(component->instance);
  const zyn::StreamComponent* stream = founder != nullptr ? zyn::GetStreamComponent(founder) : nullptr;
  zyn::Euler rotation = {0.0f, 0.0f, heading, zyn::kEulerOrderDefault};
  zyn::SpawnRequest request;
  request.objectData = &object->facts;
  // The request holds pointers to the position, the rotation and the object's facts, so all of
  // them must outlive the birth call below.
  request.position = &position;
  request.rotation = &rotation;
  request.uniqueId = component->data->introId;
  request.unitNumbers[0] = stream != nullptr ? stream->currentUnitId : 0;
  zyn::Instance* spawned = zyn::BirthFromSpawnRequest(request);
  // A spawned instance that is no NPC takes its spawn group as the spawn tag its spawner sends.
  if (Squad* squad = group >= 0 ? GetSquadOfInstance(spawned) : nullptr) squad->spawnTag = static_cast<uint32_t>(group);
  return spawned;
}

bool GameNpcSquads::CarriesSquad(const zyn::Instance& instance) { return GetSquadOfInstance(&instance) != nullptr; }

bool GameNpcSquads::Accepts(zyn::Instance& squadObject, NpcComponent& npc) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  return squad != nullptr && squad->CanJoin(0, npc.instance);
}

void GameNpcSquads::Join(NpcComponent& npc, zyn::Instance& squadObject) {
  // Goes through the NPC rather than adding a member to the squad directly, unlike RemoveMember,
  // which calls the squad.
  npc.JoinSquad(&squadObject);
}

zyn::Instance* GameNpcSquads::Target(zyn::Instance& squadObject) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  return squad != nullptr ? squad->Target() : nullptr;
}

uint32_t GameNpcSquads::Flags(zyn::Instance& squadObject) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  if (squad == nullptr) return 0;
  // The two bits are independent: a held and active reservation gives 0x8 | 0x10 = 0x18, a held
  // but inactive one 0x8.
  return (squad->holdsMarkerReservation ? kSquadGathering : 0u) | (squad->reservationActive ? kSquadAtGatherPoint : 0u);
}

void GameNpcSquads::NoteMemberHit(zyn::Instance& squadObject, NpcComponent& npc, float ratio) {
  if (Squad* squad = GetSquadOfInstance(&squadObject)) squad->OnMemberDamaged(npc, ratio);
}

bool GameNpcSquads::IsLeader(zyn::Instance& squadObject, const NpcComponent& npc) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  return squad != nullptr && squad->IsLeader(npc.instance);
}

float GameNpcSquads::LeaderPathPenalty(zyn::Instance& squadObject) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  return squad != nullptr ? squad->Settings().Float(squad_settings::kLeaderPathPenalty) : kNoPathPenalty;
}

bool GameNpcSquads::Waypoints(zyn::Instance& squadObject, zyn::UnitMarkerRef* set, int32_t* index) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  // On false, neither output is written, so callers must not read them. Either pointer may be null
  // when that value isn't wanted.
  if (squad == nullptr || !squad->IsWalkingWaypoints()) return false;
  if (set != nullptr) *set = squad->waypointSet;
  if (index != nullptr) *index = squad->waypointIndex;
  return true;
}

bool GameNpcSquads::AllowsEngagingMember(zyn::Instance& squadObject) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  // The missing squad answers true here, the reverse of TryEngage: this is a limit that only a
  // squad can impose, while engaging needs a squad to make the claim.
  return squad == nullptr || squad->CanEngage();
}

NpcSquadAttackSettings GameNpcSquads::AttackSettings(zyn::Instance& squadObject) {
  const Squad* squad = GetSquadOfInstance(&squadObject);
  if (squad == nullptr) return {};
  // Flags first, then the cap, matching the field order of NpcSquadAttackSettings.
  return {squad->Settings().Word(squad_settings::kAttackFlags), squad->Settings().Float(squad_settings::kAttackRangeCap)};
}

bool GameNpcSquads::TryEngage(zyn::Instance& squadObject, zyn::Instance* target) {
  Squad* squad = GetSquadOfInstance(&squadObject);
  // A null target is passed on as it is, since the squad reads it as its own target.
  return squad != nullptr && squad->TryEngage(target);
}

void GameNpcSquads::Alert(zyn::Instance& squadObject, zyn::Instance& source, uint32_t time) {
  if (Squad* squad = GetSquadOfInstance(&squadObject)) squad->Alert(&source, time);
}

bool GameNpcSquads::AcceptsFollow(zyn::Instance& squadObject, NpcComponent& npc, bool on) {
  Squad* squad = GetSquadOfInstance(&squadObject);
  // More than a query: a successful call also switches the member's active state, so it shouldn't
  // be used just to ask.
  return squad != nullptr && squad->SetMemberActive(npc.GetInstance(), on);
}

void GameNpcSquads::RemoveMember(zyn::Instance& squadObject, NpcComponent& npc) {
  if (Squad* squad = GetSquadOfInstance(&squadObject)) squad->RemoveMember(npc.GetInstance());
}

bool GameNpcSquads::IsValidTarget(NpcComponent& npc, zyn::Instance& candidate) {
  // Looks up no squad; the rule is applied to the NPC and the candidate alone.
  return IsValidSquadMemberTarget(npc, candidate);
}

zyn::ServiceSlot<NpcSquads>& NpcSquadsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last. Being
  // local statics, both are created on the first call, which lets other static initialisers use
  // the slot.
  static GameNpcSquads squads;
  static zyn::ServiceSlot<NpcSquads> slot(squads);
  return slot;
}
