// Where players start in a unit (the start table of the start unit, and the placement a
// start entry resolves to) and the respawn points they may come back at.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/streaming/StartIntro.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "game/player/respawn/RespawnPoints.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/PlayerSpawnService.h"

namespace zyn {

namespace {

constexpr const char* kStartObjectName = "player";
/// Placement flag (intro flags): the placement turns about z only.
constexpr uint8_t kStartYawOnly = 0x80;

// The unit's placements in placement order, or none without data.
struct StartIntroList {
  const Ptr32<IntroRecord>* intros = nullptr;
  uint32_t count = 0;
};

StartIntroList IntrosOf(const StreamUnit& unit) {
  const UnitData* data = unit.unitData;
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  if (contents == nullptr || contents->intros.Get() == nullptr) return {};
  return {contents->intros.Get(), contents->introCount};
}

// The n-th placement of the object in the unit, or null; `count` receives how many it holds.
const IntroRecord* NthPlacementOf(const StreamUnit& unit, uint32_t objectId, uint32_t n, uint32_t* count) {
  const StartIntroList list = IntrosOf(unit);
  const IntroRecord* found = nullptr;
  uint32_t seen = 0;
  for (uint32_t i = 0; i < list.count; ++i) {
    const IntroRecord* intro = list.intros[i].Get();
    if (intro == nullptr || objectId == 0 || intro->objectId != objectId) continue;
    if (seen == n) found = intro;
    ++seen;
  }
  if (count != nullptr) *count = seen;
  return found;
}

}  // namespace

const IntroRecord* ChoosePlayerStart(const StreamUnit* unit, uint8_t selector, uint32_t /*networkSelector*/) {
  if (unit == nullptr) return nullptr;
  const uint32_t start = FindObjectIDByName(kStartObjectName);
  if (GetPlayerNetwork().IsOffline()) {
    if (const IntroRecord* fixed = ChooseStartIntro(*unit, nullptr)) return fixed;
  }
  uint32_t count = 0;
  NthPlacementOf(*unit, start, 0, &count);
  if (count == 0) return nullptr;
  return NthPlacementOf(*unit, start, selector % count, nullptr);
}

namespace {

// The placement a player starts at for the selector in the unit, its position and rotation;
// null without the unit or a start placement in it.
const IntroRecord* ResolveStartPlacement(Vector3* position, Euler* rotation, int32_t unitId, uint8_t selector) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  if (unit == nullptr) return nullptr;
  const IntroRecord* start = ChoosePlayerStart(unit, selector, 0);
  if (start == nullptr) return nullptr;
  *position = {start->position[0], start->position[1], start->position[2], 0.0f};
  if ((start->introFlags & kStartYawOnly) != 0)
    *rotation = {0.0f, 0.0f, start->rotation[2], kEulerOrderDefault};
  else
    *rotation = {start->rotation[0], start->rotation[1], start->rotation[2], kEulerOrderDefault};
  return start;
}

}  // namespace

bool PlayerSpawner::ResolveStart(Vector3* position, Euler* rotation, uint32_t /*objectId*/, int32_t /*mode*/,
                                 int32_t unitId, uint8_t selector) {
  return ResolveStartPlacement(position, rotation, unitId, selector) != nullptr;
}

bool PlayerSpawner::FindStartPoint(int32_t index, int32_t* unitId, int32_t* objectId, Vector3* position,
                                   Euler* rotation, const IntroRecord** placement) {
  *unitId = -1;
  *objectId = -1;
  const StreamUnit* unit = FindStreamUnitByName(GetPlayerSpawnService().StartUnitName());
  if (unit == nullptr || unit->GetState() != StreamUnit::kLoaded || index < 0) return false;
  // Units carry no start table of their own: each placement of the start object is one entry,
  // naming the player's own character and a selector that picks that same placement among
  // the candidates.
  const uint32_t start = FindObjectIDByName(kStartObjectName);
  if (NthPlacementOf(*unit, start, static_cast<uint32_t>(index), nullptr) == nullptr) return false;
  const uint32_t character = FindObjectIDByName(kPlayerModelName);
  if (character == 0) return false;
  const uint8_t selector = static_cast<uint8_t>(index);
  const IntroRecord* chosen = ResolveStartPlacement(position, rotation, unit->unitId, selector);
  if (chosen == nullptr) return false;
  if (placement != nullptr) *placement = chosen;
  *unitId = unit->unitId;
  *objectId = static_cast<int32_t>(character);
  return true;
}

RespawnPoint::RespawnPoint(Instance* owner, const RespawnNodeSettings& node, uint32_t pointId)
    : instance(HandleOf(owner)), id(pointId) {
  const StreamComponent* stream = owner != nullptr ? GetStreamComponent(owner) : nullptr;
  placement.unitId = node.unitId != 0 || stream == nullptr ? node.unitId : stream->placementUnitId;
  placement.streamUnitWord = stream != nullptr ? stream->currentUnitId : 0;
  // No network object names a player here: the placement names none.
  placement.networkId = -1;
  placement.positionSource = node.positionSource;
  if (node.positionSource == nullptr) {
    placement.position = node.position;
    placement.rotation = node.rotation;
  }
  placement.value = node.value;
}

void RespawnPoint::SetActive(uint8_t on) {
  active = on;
  if (on == 0) {
    live = {0, 0};
    return;
  }
  live = HandleOf(GetInstance(instance));
  changed = 1;
}

void RespawnRegistry::Remove(const RespawnPoint& point) {
  for (uint32_t i = 0; i < points_.Count(); ++i) {
    if (points_[i] != &point) continue;
    points_.EraseAt(i);
    return;
  }
}

bool RespawnRegistry::IsRegistered(uint32_t pointId) const {
  if (pointId == 0) return false;
  for (uint32_t pending : pending_)
    if (pending == pointId) return true;
  for (const RespawnPoint* point : points_)
    if (point->id == pointId) return true;
  return false;
}

void RespawnRegistry::Clear() {
  pending_.Clear();
  points_.Clear();
}

RespawnRegistry& GetRespawnRegistry() {
  static RespawnRegistry registry;
  return registry;
}

}  // namespace zyn
