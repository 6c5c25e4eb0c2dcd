#pragma once
// The wind settings the renderer reads and level logic changes: the wind zones of a loaded
// unit (seven wind values each, with defaults, a saved set and an enabled byte) and the wind
// records a markup names (180 bytes each: defaults, current values and an alternate set), and
// the flag that tells the renderer to read them again. The renderer owns the records; until it
// lands, the least one holds none.
//
//   if (zyn::WindZone* zone = zyn::GetWindRecords().FindWindZone(unitId, 2)) zone->enabled = 0;

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

inline constexpr uint32_t kWindZoneValues = 7;

/// A wind zone: current slot k starts as default slot k.
struct WindZone {
  float defaults[kWindZoneValues];
  uint8_t enabled;
  float current[kWindZoneValues];
  float saved[kWindZoneValues];
  uint8_t savedPresent;
};

/// One set of a markup wind record: two byte values, then nine floats.
struct MarkupWindSet {
  uint8_t first;
  uint8_t second;
  uint8_t pad2[2];
  float values[9];
};
static_assert(sizeof(MarkupWindSet) == 40);

/// A markup wind record as stored (180 bytes).
struct MarkupWindRecord {
  MarkupWindSet defaults;      // +0
  MarkupWindSet current;       // +40
  MarkupWindSet alternate;     // +80
  uint8_t alternatePresent;    // +120
  uint8_t reserved121[59];
};
static_assert(sizeof(MarkupWindRecord) == 180);
static_assert(offsetof(MarkupWindRecord, current) == 40 && offsetof(MarkupWindRecord, alternatePresent) == 120);

/// A markup's wind records.
struct MarkupWindRecords {
  MarkupWindRecord* records = nullptr;
  uint32_t count = 0;
};

class WindRecords {
 public:
  virtual ~WindRecords() = default;
  /// Wind zone `index` of the loaded unit; null when the unit is not loaded or the index is
  /// not below its count.
  virtual WindZone* FindWindZone(int32_t unitId, int32_t index) = 0;
  /// The wind records of the markup of the name; none when it has none.
  virtual MarkupWindRecords FindMarkupWind(uint32_t markupName) = 0;
  /// Tells the renderer the wind changed.
  virtual void RaiseWindChanged() = 0;
};

class LeastWindRecords final : public WindRecords {
 public:
  WindZone* FindWindZone(int32_t, int32_t) override { return nullptr; }
  MarkupWindRecords FindMarkupWind(uint32_t) override { return {}; }
  void RaiseWindChanged() override {}
};

ServiceSlot<WindRecords>& WindRecordsSlot();
inline WindRecords& GetWindRecords() { return WindRecordsSlot().Get(); }

}  // namespace zyn
