/*
 * Resolves the ids that scripts hold into live instances, placements and stream units, and starts
 * births, loads and unloads for them. Instance questions go through LiveInstance, placement
 * questions through UnitOfIntro, and unit questions mostly through FindStreamUnit. Nothing is
 * cached here, so each answer reflects the moment of the call. An id that resolves to nothing
 * gives a neutral answer or makes the request do nothing.
 */
#include "game/shell/scripts/GameScriptReferenceWorld.h"

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitUnload.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn {

namespace {

/// The object header flag that keeps a network client from birthing the object itself.
constexpr uint32_t kObjectHostBirthsOnly = 0x4000000;
/// The placement's flag bit with the same meaning.
constexpr uint8_t kIntroHostBirthsOnly = 0x01;

// Ids start at 1. The sign is tested before the cast, because -1 would otherwise turn into
// 4294967295 and be looked up as a real id.
Instance* LiveInstance(int32_t introId) {
  return introId > 0 ? FindInstanceByIntroID(static_cast<uint32_t>(introId)) : nullptr;
}

// The loaded unit whose placements hold the unique id, and that placement.
StreamUnit* UnitOfIntro(int32_t introId, IntroRecord** intro) {
  // On failure the placement pointer is left unwritten, so callers test the returned unit before
  // they use it.
  if (introId <= 0) return nullptr;
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    // Placements are searched in loaded units only; one in a unit still on its way in counts as
    // not found.
    if (units[i].GetState() != StreamUnit::kLoaded) continue;
    IntroRecord* found = FindUnitIntro(units[i], static_cast<uint32_t>(introId));
    if (found == nullptr) continue;
    *intro = found;
    // The first match in slot order wins and ends the search.
    return &units[i];
  }
  return nullptr;
}

}  // namespace

bool GameScriptReferenceWorld::IsInstanceLive(int32_t introId) { return LiveInstance(introId) != nullptr; }

ScriptObject* GameScriptReferenceWorld::InstanceScriptObject(int32_t introId) {
  Instance* instance = LiveInstance(introId);
  return instance != nullptr ? ScriptObjectOfInstance(instance) : nullptr;
}

// Gives the unit that holds the placement, whether or not its instance is alive;
// InstanceCurrentUnit gives the unit a live instance is in now, which may differ. Zero means no
// loaded unit holds it.
int32_t GameScriptReferenceWorld::FindIntroUnit(int32_t introId) {
  IntroRecord* intro = nullptr;
  const StreamUnit* unit = UnitOfIntro(introId, &intro);
  return unit != nullptr ? unit->unitId : 0;
}

bool GameScriptReferenceWorld::InstanceCurrentUnit(int32_t introId, int32_t* unitId) {
  const Instance* instance = LiveInstance(introId);
  const StreamComponent* stream = instance != nullptr ? GetStreamComponent(instance) : nullptr;
  // The output is written only on success, so on false the caller's value stays as it was.
  if (stream == nullptr || unitId == nullptr) return false;
  *unitId = stream->currentUnitId;
  return true;
}

// -1 covers two cases: no loaded unit places the id, or the placed object has no record.
int32_t GameScriptReferenceWorld::ResidentObjectState(int32_t introId) {
  IntroRecord* intro = nullptr;
  if (UnitOfIntro(introId, &intro) == nullptr) return -1;
  const ObjectRecord* record = FindObjectRecord(intro->objectId);
  return record != nullptr ? record->state : -1;
}

bool GameScriptReferenceWorld::IsClientBirthBlocked(int32_t introId) {
  IntroRecord* intro = nullptr;
  if (UnitOfIntro(introId, &intro) == nullptr) return false;
  const ObjectRecord* record = FindObjectRecord(intro->objectId);
  // Either flag is enough. With no object record the placement's own flag still decides, so a
  // missing record doesn't by itself unblock the birth.
  return (record != nullptr && (record->facts.headerFlags & kObjectHostBirthsOnly) != 0) ||
         (intro->introFlags & kIntroHostBirthsOnly) != 0;
}

ScriptReferenceWorld::NetworkRole GameScriptReferenceWorld::Role() {
  // Offline is asked first, so it takes precedence over the host and client answers; a session
  // that is none of the three is kOther.
  if (NetManagerBase::IsOffline()) return NetworkRole::kOffline;
  if (NetManagerBase::IsHost()) return NetworkRole::kHost;
  return NetManagerBase::IsClient() ? NetworkRole::kClient : NetworkRole::kOther;
}

// The host's birth options are its network layer's; the birth here is the plain one.
void GameScriptReferenceWorld::BirthIntro(int32_t introId, bool) {
  IntroRecord* intro = nullptr;
  const StreamUnit* unit = UnitOfIntro(introId, &intro);
  // The birth needs the placement in a loaded unit; otherwise the call does nothing. The unit id
  // is narrowed to the 16 bits the birth takes.
  if (unit != nullptr) BirthIntroInstance(intro, static_cast<uint16_t>(unit->unitId), false, nullptr);
}

// Counts any unit that FindStreamUnit returns, with no look at its state. IsUnitFullyRead asks for
// more: its data must be there and its birth pass no longer pending.
bool GameScriptReferenceWorld::IsUnitLoaded(int32_t unitId) { return FindStreamUnit(unitId) != nullptr; }

const char* GameScriptReferenceWorld::UnitName(int32_t unitId) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr ? unit->name : nullptr;
}

bool GameScriptReferenceWorld::IsUnitFullyRead(int32_t unitId) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr && unit->unitData != nullptr && (unit->state & StreamUnit::kAwaitingBirthPass) == 0;
}

void GameScriptReferenceWorld::RequestUnit(int32_t unitId) {
  // The id is an index into the name list here, so it is bounded before the lookup: with 10 names,
  // 0 to 9 pass. The negative test comes before the unsigned cast.
  if (unitId < 0 || static_cast<uint32_t>(unitId) >= GetUnitNameCount()) return;
  const char* name = GetObjectListName(static_cast<uint32_t>(unitId));
  // An entry with an empty name has no unit to load, so nothing is requested for it.
  if (*name != '\0') RequestStreamUnitLoad(name, nullptr, nullptr, true);
}

void GameScriptReferenceWorld::UnloadUnit(int32_t unitId) {
  if (StreamUnit* unit = FindStreamUnit(unitId)) UnloadStreamUnit(*unit, true);
}

void GameScriptReferenceWorld::MakeCurrentUnit(int32_t unitId) {
  // An id without a unit is ignored, and the current unit stays as it was.
  if (IsUnitLoaded(unitId)) SetCurrentStreamUnitId(unitId);
}

ScriptObject* GameScriptReferenceWorld::UnitScriptObject(int32_t unitId) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr ? static_cast<ScriptObject*>(unit->scriptObject) : nullptr;
}

void InstallGameScriptReferenceWorld() {
  static GameScriptReferenceWorld world;
  ScriptReferenceWorldSlot().Install(world);
}

}  // namespace zyn
