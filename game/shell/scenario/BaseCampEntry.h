#pragma once
// One camp of the base-camp registry: a camp record of the game-flow data's camp table
// tied to the camp's current state. The registry builds one entry per record, keyed by
// camp id, and clears each before freeing it.
//
//   entry.Init(&campTable[i], i);
//   if (entry.IsContentAvailable()) entry.GetMapPosition(&x, &y);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// An element of the camp table (loaded data): the bytes the entries read; the others
/// belong to the world map and the registry.
struct CampRecord {
  uint32_t campId;
  uint8_t worldMapBytes[56];
  float mapX;
  float mapY;
  int32_t initialState;
  uint32_t registryWord;
  Ptr32<const char> contentName;  // resolved when the data is loaded
  uint32_t contentFlag;
  uint32_t tail[1];
};
static_assert(sizeof(CampRecord) == 88);
static_assert(offsetof(CampRecord, mapX) == 60 && offsetof(CampRecord, mapY) == 64);
static_assert(offsetof(CampRecord, initialState) == 68);
static_assert(offsetof(CampRecord, contentName) == 76 && offsetof(CampRecord, contentFlag) == 80);

struct BaseCampEntry {
  /// Takes the record's camp id and initial state; `index` is its place in the camp table.
  void Init(const CampRecord* record, int32_t index);
  /// Sets all four words to 0.
  void Clear();
  /// The camp's map position.
  void GetMapPosition(float* x, float* y) const;
  /// True when the state is 2.
  bool IsStateTwo() const { return state == 2; }
  /// True when the record's content is there (the world map lists the camp only then).
  bool IsContentAvailable() const;

  uint32_t campId = 0;
  const CampRecord* campRecord = nullptr;
  int32_t state = 0;
  int32_t index = 0;
};

}  // namespace zyn
