#pragma once
// Fakes of the unit loader and of the relocation's subsystems shared by the unit loading and
// streaming tests: requests are kept to be answered later, and the relocation logs the signals
// it hooks up and the saved state it replays.

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace test {

// Keeps the requests it was given, to answer them when a test says the file arrived.
class RecordingFileRequests : public zyn::UnitFileRequests {
 public:
  struct Request {
    zyn::StreamUnit* slot;
    zyn::StreamUnit* requester;
    zyn::UnitFileCompletion completion;
  };
  void RequestUnitFile(zyn::StreamUnit& slot, zyn::StreamUnit* requester, zyn::UnitFileCompletion completion) override {
    requests.push_back({&slot, requester, completion});
  }
  std::vector<Request> requests;
};

// Logs each unit whose saved records the relocation replays.
class SavedStateLog : public zyn::SavedBirthRecordStore {
 public:
  explicit SavedStateLog(std::vector<std::string>& log) : log_(log) {}
  const uint8_t* FindRecord(uint32_t, uint32_t& bytes) override {
    bytes = 0;
    return nullptr;
  }
  void VisitUnitRecords(int32_t unitId, Visitor, void*) override {
    const zyn::StreamUnit* unit = zyn::FindStreamUnitInUse(unitId);
    log_.push_back(std::string("SavedState:") + (unit != nullptr ? unit->name : "?"));
  }
  void RemoveInstanceRecords(uint32_t) override {}

 private:
  std::vector<std::string>& log_;
};

// Logs the relocation steps these tests look at: signals and the saved-state replay (for as
// long as the hooks live).
class SignalAndStateHooks : public zyn::UnitRelocationHooks {
 public:
  void PreRelocate(zyn::UnitData&) override {}
  uint16_t GetPlayerObjectId() override { return 0; }
  void SetUpScene(zyn::StreamUnit&) override {}
  void HookUpUnitSignals(zyn::StreamUnit& unit, zyn::StreamUnit* other) override {
    log.push_back(std::string("Signals:") + unit.name + ">" + (other != nullptr ? other->name : "none"));
  }
  void AnnounceToSceneStreaming(zyn::StreamUnit&) override {}
  void RegisterObjectives(zyn::StreamUnit&) override {}
  void StartUnitStartGraph(zyn::StreamUnit&) override {}
  void StartCheckpointGraph(zyn::StreamUnit&, const zyn::IntroRecord*) override {}
  void QueueImfJobsForArrivingUnit(zyn::StreamUnit&, bool) override {}
  void OnNavigationUnitArrived(zyn::StreamUnit&) override {}
  void AddCollisionItems(zyn::StreamUnit&) override {}
  void OnEffectsUnitArrived(zyn::StreamUnit&) override {}
  void OnEffectEmittersUnitArrived(zyn::StreamUnit&) override {}
  void ClearLightGroups(zyn::StreamUnit&) override {}
  void RegisterActionGraph(zyn::StreamUnit&) override {}
  std::vector<std::string> log;

 private:
  SavedStateLog savedRecords_{log};
  zyn::ScopedService<zyn::SavedBirthRecordStore> useSavedRecords_{zyn::SavedBirthRecordStoreSlot(), savedRecords_};
};

/// A unit with one link to `neighbour` (own signal 1, peer signal 2) and one cell.
inline ::packer::UnitSource LinkedUnit(int32_t id, const char* neighbour, int16_t neighbourId) {
  ::packer::UnitSource unit;
  unit.unitId = id;
  unit.links = {{neighbour, neighbourId, 1, 2, -1}};
  unit.cellCount = 1;
  return unit;
}

// Slot `index` holding unit `unitId` under `name` in `state`.
inline zyn::StreamUnit& FillStreamSlot(int index, const char* name, int32_t unitId, uint8_t state) {
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[index];
  std::strcpy(unit.name, name);
  unit.unitId = unitId;
  unit.state = state;
  return unit;
}

// Empties the slot table, the streaming state, part activation and the focus.
inline void ClearStreamingWorld() {
  zyn::ResetStreamUnits();
  zyn::ResetUnitStreamingState();
  zyn::GetUnitActivationManager().Reset();
  zyn::GetStreamingFocusPoints() = zyn::StreamingFocusList{};
  zyn::SetCurrentStreamUnitId(-1);
}

// The file of request `index` arrives holding `placed`.
inline void DeliverUnitFile(const RecordingFileRequests& files, size_t index, const PlacedLayout& placed) {
  const RecordingFileRequests::Request& request = files.requests.at(index);
  request.slot->unitDataSize = static_cast<uint32_t>(placed.size());
  request.completion(placed.As<zyn::UnitData>(0), request.requester, request.slot);
}

}  // namespace test
