#pragma once
// The checkpoint places gameplay scripts read and request: the marker of the current
// checkpoint in a loaded unit, and the restart position the next checkpoint capture writes
// into the restart data. The checkpoint system installs its own; the least one finds no
// marker and keeps the last requested position.
//
//   int32_t marker = zyn::GetCheckpointPlaces().CurrentCheckpointMarker(unitId);   // -1: none
//   zyn::GetCheckpointPlaces().RequestCheckpointPosition(markerId, unitId, "camp");

#include <cstdint>
#include <string>

#include "engine/core/statics/Service.h"

namespace zyn {

class CheckpointPlaces {
 public:
  virtual ~CheckpointPlaces() = default;
  /// The id of the current checkpoint's marker in the loaded unit, -1 when it has none.
  virtual int32_t CurrentCheckpointMarker(int32_t unitId) = 0;
  /// Records the restart position the next checkpoint capture applies.
  virtual void RequestCheckpointPosition(int32_t markerId, int32_t unitId, const char* text) = 0;
};

class LeastCheckpointPlaces final : public CheckpointPlaces {
 public:
  int32_t CurrentCheckpointMarker(int32_t) override { return -1; }
  void RequestCheckpointPosition(int32_t markerId, int32_t unitId, const char* text) override {
    pendingMarker = markerId;
    pendingUnit = unitId;
    pendingText = text != nullptr ? text : "";
  }
  int32_t pendingMarker = -1;
  int32_t pendingUnit = -1;
  std::string pendingText;
};

ServiceSlot<CheckpointPlaces>& CheckpointPlacesSlot();
inline CheckpointPlaces& GetCheckpointPlaces() { return CheckpointPlacesSlot().Get(); }

}  // namespace zyn
