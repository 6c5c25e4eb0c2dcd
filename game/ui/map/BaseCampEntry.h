#pragma once
// One camp of the base-camp registry: a camp record of the game-flow data's camp table
// tied to the camp's current state. The registry builds one entry per record, keyed by
// camp id, and clears each before freeing it.
//
//   entry.Init(&campTable[i], i);
//   entry.GetMapPosition(&x, &y);

#include <cstdint>

#include "game/ui/map/CampRecord.h"

namespace zyn {

struct BaseCampEntry {
  /// Takes the record's camp id and initial state; `index` is its place in the camp table.
  void Init(const CampRecord* record, int32_t index);
  /// Sets all four words to 0 and forgets the marker.
  void Clear();
  /// The camp's map position.
  void GetMapPosition(float* x, float* y) const;
  /// True when the camp is charted.
  bool IsStateTwo() const { return state == kCampCharted; }

  uint32_t campId = 0;
  const CampRecord* campRecord = nullptr;
  int32_t state = kCampUndiscovered;
  int32_t index = 0;
  int32_t markerIndex = -1;  ///< the world map's marker of the camp, while it is open
};

}  // namespace zyn
