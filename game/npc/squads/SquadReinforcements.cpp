// The squad's reinforcements: the members it spawns one per frame, from the placement's
// spawner markups in turn or on rings around the squad object, and the spawned instances that
// join it once they have an NPC component.
#include <cstring>

#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/SpawnMarkups.h"
#include "game/npc/population/SpawnServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadScript.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "platform/processor/PortableMath.h"

namespace {

// Ring spawning: radii grow by this much per ring; a ring has a slot per this much of its
// circumference (at least one), and each member still to spawn gets this many tries.
constexpr float kRingStep = 200.99999904632568f;
constexpr uint32_t kRingTriesPerMember = 10;
constexpr float kFullTurn = 6.28318531f;

// The placement's unit of a squad object (its own unit when it has no placement unit).
uint16_t SquadUnit(const zyn::Instance& owner) {
  const zyn::StreamComponent* stream = zyn::GetStreamComponent(&owner);
  return stream != nullptr ? static_cast<uint16_t>(stream->currentUnitId) : 0;
}

// The spawner markup (and slot) a member is spawned at.
struct SpawnedAt {
  SpawnMarkup* markup = nullptr;
  SpawnSlot* slot = nullptr;
};

zyn::Vector3 RingPoint(const zyn::Instance& owner, float radius, float angle) {
  const float heading = owner.rotation.z;
  const float lx = radius * zyn::Cos(angle), ly = radius * zyn::Sin(angle);
  const float c = zyn::Cos(heading), s = zyn::Sin(heading);
  return {owner.position.x + lx * c - ly * s, owner.position.y + lx * s + ly * c, owner.position.z, 0.0f};
}

}  // namespace

void Squad::ResetSpawnList() {
  spawnList = data_ != nullptr && data_->spawnList.Get() != nullptr ? data_->spawnList.Get() : settings_.ChoiceList();
  choiceCounter = 0;
  lastChoice = 0xFF;
  spawnerCursor = 0;
  if (data_ == nullptr) {
    toSpawn = kToSpawnWithoutData;
    return;
  }
  const uint32_t count =
      data_->spawnCount > 0 ? static_cast<uint32_t>(data_->spawnCount) : (spawnList != nullptr ? zyn::WeightedTotal(spawnList) : 0);
  toSpawn = static_cast<int8_t>(count < static_cast<uint32_t>(kMostToSpawn) ? count : kMostToSpawn);
}

bool Squad::ConfigureSpawnedMember(zyn::Instance& instance, const zyn::Instance*, uint32_t orderWord,
                                   uint32_t introIdToUse, int32_t, zyn::UnitMarkerRef memberWaypoints) {
  NpcComponent* npc = GetInstanceNpcComponent(&instance);
  if (npc == nullptr) return false;
  npc->IssueStateOrder(orderWord);
  if (introIdToUse != 0)
    if (zyn::Instance* goal = zyn::FindInstanceByIntroID(introIdToUse)) npc->SetGoalPoint(goal->position, -1, false);
  if (memberWaypoints.index >= 0) npc->SetWaypointSet(memberWaypoints, 0.0f, -1, false, false);
  npc->JoinSquad(owner);
  return true;
}

void Squad::SpawnPending() {
  // Pending records first: a dropped record is replaced by the last one.
  for (int32_t i = 0; i < pendingCount;) {
    SquadPendingSpawn& record = pendingSpawns[i];
    zyn::Instance* spawned = zyn::GetInstance(record.spawned);
    const bool drop = spawned == nullptr || spawned->IsDying() ||
                      ConfigureSpawnedMember(*spawned, zyn::GetInstance(record.second),
                                             static_cast<uint32_t>(record.values[0]),
                                             static_cast<uint32_t>(record.values[1]), record.values[2], {});
    if (drop)
      record = pendingSpawns[--pendingCount];
    else
      ++i;
  }
  if (toSpawn <= 0 || spawnList == nullptr) return;
  spawning = true;
  zyn::Instance* made = nullptr;
  SpawnedAt place;
  // The placement's spawner markups, round-robin from the cursor.
  const uint32_t spawners = data_ != nullptr && data_->spawners.Get() != nullptr ? data_->spawnerCount : 0;
  for (uint32_t n = 0; n < spawners && place.markup == nullptr; ++n) {
    const uint32_t at = (spawnerCursor + n) % spawners;
    SpawnMarkup* markup = zyn::ResolveUseRecord(data_->spawners.Get()[at]);
    SpawnSlot* slot = nullptr;
    if (markup == nullptr || !SpawnMarkupUsable(*markup, &slot, -1)) continue;
    spawnerCursor = static_cast<uint8_t>((at + 1) % spawners);
    place.markup = markup;
    place.slot = slot;
  }
  const zyn::ObjectSectionData* objectData = nullptr;
  float value = 0.0f;
  uint32_t word = 0;
  if (place.markup != nullptr) {
    if (NextWeightedChoice(&objectData, &value, &word))
      made = SpawnAtMarkup(&zyn::GetObjectRecordOfData(objectData)->facts, nullptr, nullptr, SquadUnit(*owner),
                           *place.markup, place.slot, 0);
  } else if (spawners == 0) {
    // Rings around the squad object: radius 0 (one slot, the object's own place) first.
    const uint32_t tries = kRingTriesPerMember * static_cast<uint32_t>(toSpawn);
    uint32_t tried = 0;
    for (float radius = 0.0f; tried < tries && made == nullptr; radius += kRingStep) {
      const uint32_t slots = static_cast<uint32_t>(kFullTurn * radius / kRingStep);  // radius >= 0: truncates
      const uint32_t count = slots < 1 ? 1u : slots;
      for (uint32_t k = 0; k < count && tried < tries && made == nullptr; ++k, ++tried) {
        if (!NextWeightedChoice(&objectData, &value, &word)) {
          tried = tries;  // nothing can be chosen to spawn
          break;
        }
        const zyn::Euler rotation = {0.0f, 0.0f, owner->rotation.z, zyn::kEulerOrderDefault};
        made = SpawnObjectInstance(&zyn::GetObjectRecordOfData(objectData)->facts, nullptr, nullptr,
                                   SquadUnit(*owner), RingPoint(*owner, radius, kFullTurn * static_cast<float>(k) / static_cast<float>(count)), rotation, 0);
      }
    }
  }
  if (made != nullptr) {
    --toSpawn;
    ++GetPopulationCounts().squadSpawns;
    made->Enable(true);
    Bark(kSquadBarkMemberSpawned);
    // A markup spawn has had the markup's orders already (SpawnAtMarkup).
    if (!ConfigureSpawnedMember(*made, nullptr, 0, 0, -1, {}) && pendingCount < static_cast<int32_t>(kMaxMembers)) {
      SquadPendingSpawn& record = pendingSpawns[pendingCount++];
      record = SquadPendingSpawn{};
      record.spawned = made->handle;
    }
  }
  spawning = false;
  if (made != nullptr && memberCount > 0) owner->position = Centroid(false);
  if (made != nullptr && toSpawn <= 0) GetSquadScript().ReinforcementsDone(*owner);
}
