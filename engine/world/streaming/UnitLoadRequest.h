#pragma once
// Requests of units into the stream-unit slots and the completions that relocate them when
// their section has arrived. A request without a link loads a level unit and makes it
// current; a request through a unit's link loads a neighbour, and a neighbour already in a
// slot is only re-linked. The files come through UnitFileRequests (installed by the game).
//
//   zyn::StreamUnit* slot = zyn::RequestStreamUnitLoad("harbour", nullptr, nullptr, true);
//   ... the file arrives: the loader calls the completion it was given ...
//   zyn::MarkStreamUnitNeeded(slot->unitId);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

struct StreamUnit;

/// Called once the unit's section has arrived (its data set in the slot).
using UnitFileCompletion = void (*)(UnitData* data, StreamUnit* requester, StreamUnit* slot);

/// Where requested units' section files come from.
class UnitFileRequests {
 public:
  virtual ~UnitFileRequests() = default;
  /// Starts reading the section of `slot`'s unit; `completion` is called when it arrives.
  virtual void RequestUnitFile(StreamUnit& slot, StreamUnit* requester, UnitFileCompletion completion) = 0;
};
/// The loader in force; the least one reads nothing (no completion comes).
ServiceSlot<UnitFileRequests>& UnitFileRequestsSlot();

/// The world's streaming state beside the slot table.
inline constexpr int32_t kNoStartIntro = -1;
inline constexpr int32_t kNoUnit = -1;

struct UnitStreamingState {
  static constexpr int kNameSize = 128;
  char currentUnitName[kNameSize] = {};
  uint32_t streamingPass = 0;        // a unit not marked needed in the last pass is unloaded
  bool suppressSavedState = false;   // the next relocation does not replay saved placements
  int32_t pendingStartIntroId = kNoStartIntro;  // where the next level unit starts
  int32_t keepUnitIdOnLoad = kNoUnit;           // a unit the next level load keeps
};
UnitStreamingState& GetUnitStreamingState();
/// Copies a unit name into a name field of the streaming state, cut to fit.
void CopyStreamingName(char (&to)[UnitStreamingState::kNameSize], const char* name);
/// Back to the state at game start.
void ResetUnitStreamingState();
/// The next level unit to arrive starts at the placement with this unique id (when it has
/// one; the id is forgotten at the arrival either way).
void SetStartIntroId(int32_t introId);

/// Requests `name` (through `link` of `requester`, or as a level unit when `link` is null).
/// The slot loading or holding it, or null when no slot is free or the name does not fit.
StreamUnit* RequestStreamUnitLoad(const char* name, UnitLink* link, StreamUnit* requester, bool replaySavedState);
/// Loads `name` into the frame of the loaded `parent` (the save system's sub-units): the slot
/// holding it already, else a new one; null when the unit has no file or no slot is free.
StreamUnit* RequestSubUnitLoad(const char* name, StreamUnit* parent, uint32_t requesterWord);
/// Requests the current unit's first link named `name` (any case); null when the current
/// unit is not loaded or has no such link.
StreamUnit* RequestStreamUnitByName(const char* name);
/// Every loaded unit's link settings of `unitId` ask the next level load not to request it.
void SetLinkUnloadRequest(int32_t unitId);
/// Completions of a level unit and of a neighbour.
void OnLevelUnitLoaded(UnitData* data, StreamUnit* requester, StreamUnit* slot);
void OnNeighbourUnitLoaded(UnitData* data, StreamUnit* requester, StreamUnit* slot);
/// Requests the neighbour of `link` when its link settings stream it in, or re-links it when
/// it is already in a slot; nothing otherwise.
void RequestOrRelinkNeighbour(StreamUnit& unit, UnitLink& link);
/// Requests or re-links every neighbour named by the unit's links, each name once.
void RequestUnitNeighbours(StreamUnit& unit);
/// The first slot in use (not unloading) of `unitId` is needed in this streaming pass.
void MarkStreamUnitNeeded(int32_t unitId);

}  // namespace zyn
