/*
 * Ties each TypeEvent to a method position of a named base class, and from there to the
 * state-handler row that runs it. When a base binds, RecordTypeEvents walks the place table and
 * stores the row and the base type of its events. HasTypeEvent, IsOfTypeEventBase and
 * RaiseTypeEvent then index those arrays by event. Game base events take another path: their place
 * gives the position passed to the GameEvents calls, and the arrays here hold nothing for them.
 * ForgetTypeEvents must run before the recorded types go away.
 */
#include "engine/script/natives/events/TypeEvents.h"

#include <cstring>
#include <iterator>

#include "engine/script/natives/events/EventRows.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"

namespace zyn {

namespace {

// One row of the place table. The class name selects the rows to fill when a class binds, and the
// position picks the method whose row is wanted.
struct EventPlace {
  TypeEvent event;
  const char* className;
  uint32_t position;  // in the class's method list
};

// The game base's events are its recorded event methods (GameEvents.h): they are raised
// through that table, not recorded twice.
constexpr const char* kGameBase = "NsGameBase";

// Indexed directly by the event's number, so a new event needs its row at the same place here as
// in the enumeration. The positions must match the method lists of the bound classes, which no
// check here covers.
constexpr EventPlace kEventPlaces[] = {
    {TypeEvent::kStickyBoolChanged, kGameBase, 48},
    {TypeEvent::kStickyIntChanged, kGameBase, 49},
    {TypeEvent::kStickyFloatChanged, kGameBase, 50},
    {TypeEvent::kUnitChanged, kGameBase, 52},
    {TypeEvent::kSecondUnitChanged, kGameBase, 53},
    {TypeEvent::kCurrentUnitChanged, kGameBase, 54},
    {TypeEvent::kEventReceived, kGameBase, 62},
    {TypeEvent::kInstanceEventReceived, kGameBase, 63},
    {TypeEvent::kGlobalsFirst, "NsGameGlobalsBase", 28},
    {TypeEvent::kLevelStarted, "NsGameGlobalsBase", 29},
    {TypeEvent::kScenarioStarted, "NsScenario", 12},
    {TypeEvent::kScenarioStopped, "NsScenario", 13},
    {TypeEvent::kScenarioAborted, "NsScenario", 14},
    {TypeEvent::kScenarioCompleted, "NsScenario", 15},
    {TypeEvent::kScenarioFailed, "NsScenario", 16},
    {TypeEvent::kScenarioManagerCompleted, "NsScenarioManager", 0},
    {TypeEvent::kOnlineSigninChanged, "NsOLBase", 13},
    {TypeEvent::kOnlineRequestDone, "NsOLBase", 14},
    {TypeEvent::kOnlineContentChanged, "NsOLBase", 15},
    {TypeEvent::kPlayerTornDown, "NsPlayerBase", 196},
    {TypeEvent::kPlayerRestored, "NsPlayerBase", 197},
    {TypeEvent::kSquadMemberJoined, "NsSquadBase", 0},
    {TypeEvent::kSquadRecruitingDone, "NsSquadBase", 1},
    {TypeEvent::kSquadMemberLeft, "NsSquadBase", 2},
    {TypeEvent::kSquadEmptied, "NsSquadBase", 3},
    {TypeEvent::kSquadMemberEntered, "NsSquadBase", 4},
    {TypeEvent::kSquadRouteEnded, "NsSquadBase", 5},
    {TypeEvent::kSquadNodeReached, "NsSquadBase", 6},
    {TypeEvent::kSquadDissolved, "NsSquadBase", 7},
    {TypeEvent::kSquadAtGatherPoint, "NsSquadBase", 8},
    {TypeEvent::kSquadLeftGatherPoint, "NsSquadBase", 9},
    {TypeEvent::kSquadMemberDamaged, "NsSquadBase", 10},
    {TypeEvent::kSpawnManagerSpawned, "NsSpawnManagerBase", 0},
    {TypeEvent::kSpawnManagerUpdated, "NsSpawnManagerBase", 1},
    {TypeEvent::kGeneratorFinished, "NsGeneratorBase", 1},
    {TypeEvent::kGeneratorUpdated, "NsGeneratorBase", 4},
};

constexpr uint32_t kEventCount = static_cast<uint32_t>(TypeEvent::kCount);

// The places are looked up by event: one per event, in the enumeration's order.
constexpr bool PlacesFollowTheEvents() {
  // The size is compared first, so the loop cannot index past a table that is too short.
  if (std::size(kEventPlaces) != kEventCount) return false;
  for (uint32_t i = 0; i < kEventCount; ++i) {
    if (kEventPlaces[i].event != static_cast<TypeEvent>(i)) return false;
  }
  return true;
}
static_assert(PlacesFollowTheEvents());

int32_t* Handlers() {
  static int32_t handlers[kEventCount] = {};
  // Runs once, on the first call, so a caller sees kNoEventRow for each event that has not been
  // recorded yet.
  static const bool cleared = [] {
    for (int32_t& handler : handlers) handler = kNoEventRow;
    return true;
  }();
  (void)cleared;
  return handlers;
}

// The types the rows were recorded from; compared by address only, never followed.
const ScriptType** BoundBases() {
  static const ScriptType* bases[kEventCount] = {};
  return bases;
}

const EventPlace& PlaceOf(TypeEvent event) { return kEventPlaces[static_cast<uint32_t>(event)]; }

bool IsGameBaseEvent(TypeEvent event) { return strcmp(PlaceOf(event).className, kGameBase) == 0; }

}  // namespace

void RecordTypeEvents(const char* className, const TypeRecord& record) {
  if (strcmp(className, kGameBase) == 0) return;
  for (const EventPlace& place : kEventPlaces) {
    // One class may own several events, so the walk goes on after a match: binding NsScenario
    // fills five entries. Binding a class again overwrites its earlier rows.
    if (strcmp(place.className, className) != 0) continue;
    Handlers()[static_cast<uint32_t>(place.event)] = EventRowOf(record, place.position);
    // Kept beside the row so that IsOfTypeEventBase can tell whether an object descends from the
    // type that supplied it.
    BoundBases()[static_cast<uint32_t>(place.event)] = record.owner.Get();
  }
}

void ForgetTypeEvents() {
  for (uint32_t event = 0; event < kEventCount; ++event) {
    Handlers()[event] = kNoEventRow;
    BoundBases()[event] = nullptr;
  }
}

// Climbs from the object's own type through its base types until it meets the recorded one. Game
// base events are not recorded here, so they give false for any object.
bool IsOfTypeEventBase(const ScriptObject* object, TypeEvent event) {
  const ScriptType* base = BoundBases()[static_cast<uint32_t>(event)];
  if (object == nullptr || base == nullptr) return false;
  for (const ScriptType* type = object->Type(); type != nullptr; type = type->BaseType())
    if (type == base) return true;
  return false;
}

bool HasTypeEvent(TypeEvent event) {
  // The arrays have no entry for these events, so the answer comes from the game event table,
  // looked up by method position.
  if (IsGameBaseEvent(event)) return HasGameEventHandler(PlaceOf(event).position);
  return Handlers()[static_cast<uint32_t>(event)] != kNoEventRow;
}

void RaiseTypeEvent(ScriptObject* object, TypeEvent event, uint32_t argumentCount, const uint32_t* arguments) {
  if (IsGameBaseEvent(event)) {
    RaiseGameEvent(object, PlaceOf(event).position, argumentCount, arguments);
  } else {
    // The stored row may still be kNoEventRow here; it is passed on unchecked, and RunEventRow has
    // to deal with it.
    RunEventRow(object, Handlers()[static_cast<uint32_t>(event)], argumentCount, arguments);
  }
}

}  // namespace zyn
