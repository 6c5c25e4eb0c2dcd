/*
 * Takes a unit from a request by name to checked, relocated data in a slot. A request first looks
 * for a slot that already has the name, else it sets a free one loading and hands it to the
 * file-request service with a completion, which checks the data, fills in the slot and relocates
 * the unit. A level request has no link and moves the streaming focus, a neighbour comes with a
 * link, and a sub-unit is given its parent. They share one streaming state and the fixed slot
 * array.
 */
#include "engine/world/streaming/UnitLoadRequest.h"

#include <strings.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/LinkVariants.h"
#include "engine/world/frame/Runnable.h"
#include "engine/world/units/UnitBecameCurrent.h"
#include "engine/world/units/UnitRelocation.h"
#include "engine/world/streaming/UnitStreaming.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/streaming/UnitUnload.h"
#include "engine/world/WorldLayer.h"

namespace zyn {

namespace {

constexpr uint16_t kLinkStreamsIn = 0x1;  // link settings flags: the neighbour streams in by itself
constexpr size_t kArrivalReasonSize = 160;

class NoUnitFileRequests final : public UnitFileRequests {
 public:
  // The completion is not called, so a slot requested through this service stays in the loading
  // state.
  void RequestUnitFile(StreamUnit& /*slot*/, StreamUnit* /*requester*/, UnitFileCompletion /*completion*/) override {}
};

UnitStreamingState& StreamingState() {
  static UnitStreamingState state;
  return state;
}

// Replaces the state bits alone; the bits outside the mask keep their value.
void SetMaskedState(StreamUnit& unit, uint8_t state) {
  unit.state = static_cast<uint8_t>((unit.state & ~StreamUnit::kStateMask) | state);
}

void CopyCurrentUnitName(const char* name) { CopyStreamingName(StreamingState().currentUnitName, name); }

// The unit becomes the focus's current unit; its points are gathered again from the players.
void MakeCurrent(int32_t unitId, uint32_t unitChanged) {
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.previousUnitId = focus.currentUnitId;
  focus.currentUnitId = unitId;
  focus.unitChanged = unitChanged;
  focus.Clear();
  SetCurrentStreamUnitId(unitId);
}

// Names match without regard to case. A slot being unloaded does not count, so asking for its unit
// again takes another slot.
StreamUnit* FindUnitInUseByName(const char* name) {
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const uint8_t state = units[i].GetState();
    if (state != StreamUnit::kFree && state != StreamUnit::kUnloading && strcasecmp(units[i].name, name) == 0) {
      return &units[i];
    }
  }
  return nullptr;
}

// A slot already loading or holding the unit: a loaded one is needed again and is either made
// current (a level request) or linked to the requester.
StreamUnit* Relink(StreamUnit& slot, UnitLink* link, StreamUnit* requester) {
  // A slot still loading is returned as it is, with no change to its needed mark, its links or the
  // focus.
  if (slot.GetState() != StreamUnit::kLoaded) return &slot;
  slot.neededPass = 0;
  if (link == nullptr) {
    CopyCurrentUnitName(slot.name);
    // The unitChanged word gets the loaded state's value here, while a fresh level load passes 0.
    MakeCurrent(slot.unitId, slot.GetState());
  } else if (slot.parent == nullptr) {
    // A slot with a parent, as RequestSubUnitLoad sets it, is not linked.
    LinkUnitToNeighbours(slot, requester);
  }
  return &slot;
}

// The first free slot, set loading under `name`; null when none is free or the name does not
// fit (a name cut to fit would later match the wrong unit).
StreamUnit* TakeFreeSlot(const char* name) {
  const size_t length = std::strlen(name);
  // The capacity includes the terminator, so the longest accepted name is one character shorter.
  // This is checked before a slot is touched.
  if (length >= StreamUnit::kNameCapacity) return nullptr;
  StreamUnit* units = GetStreamUnits();
  StreamUnit* slot = nullptr;
  for (int i = 0; i < kStreamUnitSlots && slot == nullptr; ++i) {
    if (units[i].GetState() == StreamUnit::kFree) slot = &units[i];
  }
  if (slot == nullptr) return nullptr;
  // The bits outside the state mask must outlive the reset below, which would otherwise clear them
  // with the rest of the slot.
  const uint8_t topBit = slot->state & ~StreamUnit::kStateMask;
  *slot = StreamUnit{};
  slot->state = topBit;
  SetMaskedState(*slot, StreamUnit::kLoading);
  std::memcpy(slot->name, name, length + 1);
  slot->requested = 1;
  return slot;
}

// The completions' common start: the slot holds the checked data. A unit whose records do
// not fit its section is not loaded (its slot goes back to free); what is loaded stays.
bool TakeArrivedData(UnitData* data, StreamUnit& slot) {
  // The check and the unload are handed the slot, not the data, so the data has to be stored in it
  // first.
  SetStreamUnitData(slot, data);
  char reason[kArrivalReasonSize] = "";
  if (!ArrivedUnitDataFits(slot, nullptr, reason, sizeof reason)) {
    Log("[World] Bad data (%s) for unit %s: it is not loaded", reason, slot.name);
    UnloadStreamUnit(slot, false);
    // The slot has been given up at this point, so a completion must return without using it or
    // the data.
    return false;
  }
  if (data->settings != nullptr) data->settingsWord = data->settings->dataWord;
  PickLinkVariants(*data);
  return true;
}

// The level unit starts at the placement SetStartIntroId named, when the unit has it.
void ApplyPendingStartIntro(UnitData& data) {
  const int32_t pending = StreamingState().pendingStartIntroId;
  // The pending id is cleared before anything is checked, so it counts for one level load even
  // when that unit lacks the placement.
  StreamingState().pendingStartIntroId = kNoStartIntro;
  UnitVariableRecord* variables = data.settings != nullptr ? data.settings->variables.Get() : nullptr;
  const UnitContents* contents = data.contents.Get();
  if (pending <= 0 || variables == nullptr || contents == nullptr) return;
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    if (contents->intros.Get()[i]->uniqueId != static_cast<uint32_t>(pending)) continue;
    // The match replaces the unit's default index, which ChooseStartIntro reads: if the pending id
    // belongs to the third intro, the index becomes 2.
    variables->startIntroIndex = static_cast<uint16_t>(i);
    return;
  }
}

}  // namespace

ServiceSlot<UnitFileRequests>& UnitFileRequestsSlot() {
  static NoUnitFileRequests none;
  static ServiceSlot<UnitFileRequests> slot(none);
  return slot;
}

UnitStreamingState& GetUnitStreamingState() { return StreamingState(); }

void CopyStreamingName(char (&to)[UnitStreamingState::kNameSize], const char* name) {
  // One byte is kept for the terminator. A longer name is cut here, unlike a slot name, which is
  // refused.
  const size_t length = strnlen(name, UnitStreamingState::kNameSize - 1);
  std::memcpy(to, name, length);
  to[length] = '\0';
}

// Only the shared state goes back to its defaults; the unit slots are not touched.
void ResetUnitStreamingState() { StreamingState() = UnitStreamingState{}; }

void SetStartIntroId(int32_t introId) { StreamingState().pendingStartIntroId = introId; }

StreamUnit* RequestStreamUnitLoad(const char* name, UnitLink* link, StreamUnit* requester, bool replaySavedState) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  // This is one shared flag, set before the lookup, so a request that finds a known unit or no
  // free slot changes it too. The latest request with a name decides.
  StreamingState().suppressSavedState = !replaySavedState;
  if (StreamUnit* known = FindUnitInUseByName(name)) return Relink(*known, link, requester);
  StreamUnit* slot = TakeFreeSlot(name);
  if (slot == nullptr) return nullptr;
  // The link's id serves until the data arrives; the completion then stores the id found in the
  // data.
  slot->unitId = link != nullptr ? link->unitId : -1;

  UnitFileCompletion completion = &OnNeighbourUnitLoaded;
  if (link == nullptr) {
    CopyCurrentUnitName(name);
    // The id of a level unit is not known yet, so the focus holds -1 until OnLevelUnitLoaded calls
    // MakeCurrent again with the real one.
    MakeCurrent(slot->unitId, 0);
    completion = &OnLevelUnitLoaded;
  } else {
    // The link has no neighbour while the unit loads.
    link->neighbour = nullptr;
  }
  // The request comes last: slot, focus and link are already set should the service run the
  // completion within this call.
  UnitFileRequestsSlot().Get().RequestUnitFile(*slot, requester, completion);
  return slot;
}

void OnLevelUnitLoaded(UnitData* data, StreamUnit* requester, StreamUnit* slot) {
  if (!TakeArrivedData(data, *slot)) return;
  // The level unit lights the views with its default part's environment, as a neighbour does.
  if (data->settings != nullptr) slot->partSettings = data->settings->partBlock;
  Runnable::ApplyToUnit(GetRunnableHolder(), *data, slot->unitDataSize);
  ApplyPendingStartIntro(*data);
  // The slot takes its real id before the focus moves to it. Relocation follows with the unit
  // already current, and the notification waits until relocation and the script hook are done.
  slot->unitId = data->unitId;
  MakeCurrent(slot->unitId, 0);
  UnitStreamingHooks& hooks = UnitStreamingHooksSlot().Get();
  hooks.ResetRawInput();
  RelocateStreamUnit(*slot, requester, true);
  hooks.OnScriptUnitStarted(*slot);
  NotifyUnitBecameCurrent(slot->unitId);
}

// Serves linked neighbours and sub-units alike; for a sub-unit the requester is null. Unlike the
// level completion it leaves the focus and the pending start placement alone.
void OnNeighbourUnitLoaded(UnitData* data, StreamUnit* requester, StreamUnit* slot) {
  if (!TakeArrivedData(data, *slot)) return;
  slot->unitId = data->unitId;
  if (data->settings != nullptr) slot->partSettings = data->settings->partBlock;
  // A runnable applies to level units only: a neighbour keeps its own variable list.
  if (UnitVariableRecord* variables = data->settings != nullptr ? data->settings->variables.Get() : nullptr)
    variables->currentList = variables->defaultList;
  RelocateStreamUnit(*slot, requester, false);
}

StreamUnit* RequestSubUnitLoad(const char* name, StreamUnit* parent, uint32_t requesterWord) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    // Unloading slots match here too, in contrast to FindUnitInUseByName, and a match is returned
    // without relinking.
    if (units[i].GetState() != StreamUnit::kFree && strcasecmp(units[i].name, name) == 0) return &units[i];
  }
  // Asking for the file first keeps a missing unit from occupying a slot that would wait for data.
  if (!StreamUnitFilesSlot().Get().UnitFileExists(name)) return nullptr;
  StreamUnit* slot = TakeFreeSlot(name);
  if (slot == nullptr) return nullptr;
  // These fields must follow TakeFreeSlot, which resets the whole slot.
  slot->ownerWord = requesterWord;
  slot->unitId = -1;
  slot->isSubUnit = 1;
  slot->parent = parent;
  UnitFileRequestsSlot().Get().RequestUnitFile(*slot, nullptr, &OnNeighbourUnitLoaded);
  return slot;
}

// Only units that the current unit links to can be requested this way; another name gives null.
// The link's own spelling of the name is passed on.
StreamUnit* RequestStreamUnitByName(const char* name) {
  StreamUnit* current = FindStreamUnit(GetStreamingFocusPoints().currentUnitId);
  if (name == nullptr || current == nullptr || current->unitData == nullptr) return nullptr;
  const UnitHeader& header = *current->unitData->header;
  for (int32_t i = 0; i < header.linkCount; ++i) {
    UnitLink& link = header.links.Get()[i];
    if (strcasecmp(link.unitName, name) == 0) return RequestStreamUnitLoad(link.unitName, &link, nullptr, true);
  }
  return nullptr;
}

// Several loaded units may link to the same unit, so the search does not stop at the first match.
// Only the flag is set; nothing is unloaded in this call.
void SetLinkUnloadRequest(int32_t unitId) {
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const UnitSettings* settings = units[i].unitData != nullptr ? units[i].unitData->settings.Get() : nullptr;
    if (units[i].GetState() != StreamUnit::kLoaded || settings == nullptr) continue;
    for (uint32_t k = 0; k < settings->linkSettingsCount; ++k) {
      UnitLinkSettings& link = settings->linkSettings.Get()[k];
      if (link.unitId == unitId) link.unloadRequest = 1;
    }
  }
}

void RequestOrRelinkNeighbour(StreamUnit& unit, UnitLink& link) {
  const UnitSettings* settings = unit.unitData->settings;
  // A negative index means the link has no settings, and such a neighbour does not stream in by
  // itself.
  const bool streamsIn = settings != nullptr && link.linkSettingsIndex >= 0 &&
                         (settings->linkSettings.Get()[link.linkSettingsIndex].flags & kLinkStreamsIn) != 0;
  // A neighbour that already has a slot is requested even without the flag, so that Relink can
  // connect a loaded one to this unit.
  if (streamsIn || FindUnitInUseByName(link.unitName) != nullptr) RequestStreamUnitLoad(link.unitName, &link, &unit, true);
}

void RequestUnitNeighbours(StreamUnit& unit) {
  const UnitHeader& header = *unit.unitData->header;
  for (int32_t i = 0; i < header.linkCount; ++i) {
    UnitLink& link = header.links.Get()[i];
    bool repeated = false;
    for (int32_t earlier = 0; earlier < i && !repeated; ++earlier) {
      // Two doorways may lead to the same unit. With links to A, B and a, the third matches the
      // first without regard to case and is skipped, so the unit is requested once, through its
      // first link.
      repeated = strcasecmp(header.links.Get()[earlier].unitName, link.unitName) == 0;
    }
    if (!repeated) RequestOrRelinkNeighbour(unit, link);
  }
}

void MarkStreamUnitNeeded(int32_t unitId) {
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const uint8_t state = units[i].GetState();
    if (state == StreamUnit::kFree || state == StreamUnit::kUnloading || units[i].unitId != unitId) continue;
    // Stamps the slot with the number of the present streaming pass. The first slot in use with
    // this id is marked and the search ends; an id without such a slot changes nothing.
    units[i].neededPass = StreamingState().streamingPass;
    return;
  }
}

}  // namespace zyn
