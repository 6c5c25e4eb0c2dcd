#pragma once
// The events native code raises on script objects of the game's native bases: each is a
// script function at a fixed position of a base type's method list. When that base binds,
// the signature of its function there names the state-handler row; raising the event runs
// the method the object's current state gives that row, at once.
//
//   zyn::RaiseTypeEvent(globals, zyn::TypeEvent::kLevelStarted, 0, nullptr);

#include <cstdint>

namespace zyn {

class ScriptObject;
struct TypeRecord;

enum class TypeEvent : uint32_t {
  kStickyBoolChanged,     // game base: (sticky value, bool)
  kStickyIntChanged,      // game base: (sticky value, int)
  kStickyFloatChanged,    // game base: (sticky value, float)
  kUnitChanged,           // game base: (unit reference)
  kSecondUnitChanged,     // game base: (unit reference)
  kCurrentUnitChanged,    // game base: (unit reference)
  kEventReceived,         // game base: (event id, value)
  kInstanceEventReceived, // game base: (event id, value)
  kGlobalsFirst,          // game globals: raised by its native 0
  kLevelStarted,          // game globals: a level has been loaded and started
  kScenarioStarted,       // scenario
  kScenarioStopped,
  kScenarioAborted,
  kScenarioCompleted,
  kScenarioFailed,
  kScenarioManagerCompleted,  // scenario manager: (scenario)
  kOnlineSigninChanged,   // online base
  kOnlineRequestDone,     // online base: (request, result)
  kOnlineContentChanged,  // online base
  kPlayerTornDown,        // player base: the player is being taken down
  kPlayerRestored,        // player base: health refilled, fall and position records reset
  kSquadMemberJoined,     // squad base: (member object) on a join request or a recruitment pass
  kSquadRecruitingDone,   // squad base: a recruitment pass found no one left to recruit
  kSquadMemberLeft,       // squad base: (member object)
  kSquadEmptied,          // squad base: the last member left
  kSquadMemberEntered,    // squad base: (int 1) a member entered the table, destinations set
  kSquadRouteEnded,       // squad base: the node just reached was the path's last
  kSquadNodeReached,      // squad base: (int node index)
  kSquadDissolved,        // squad base: (receiving squad object) it merged into another squad
  kSquadAtGatherPoint,    // squad base: (gather point)
  kSquadLeftGatherPoint,  // squad base: (gather point, int reason)
  kSquadMemberDamaged,    // squad base: (member object)
  kSpawnManagerSpawned,   // spawn manager base: (new member object)
  kSpawnManagerUpdated,   // spawn manager base: its update ran
  kGeneratorFinished,     // generator base: its generation is over
  kGeneratorUpdated,      // generator base: its second update routine (a child was lost)
  kCount
};

/// Records the rows of the events a base declares, from its bound record; other classes
/// record nothing.
void RecordTypeEvents(const char* className, const TypeRecord& record);
/// Forgets every recorded row (the native types were unregistered).
void ForgetTypeEvents();
/// Whether the event has a recorded row.
bool HasTypeEvent(TypeEvent event);
/// Whether the object's type is, or derives from, the base the event's row was recorded
/// from (false while none is recorded).
bool IsOfTypeEventBase(const ScriptObject* object, TypeEvent event);
/// Runs the object's handler of the event with the argument words (script addresses for
/// values); nothing when no row is recorded, the object has no members or its state gives
/// no handler.
void RaiseTypeEvent(ScriptObject* object, TypeEvent event, uint32_t argumentCount, const uint32_t* arguments);

}  // namespace zyn
