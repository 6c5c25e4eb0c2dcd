#pragma once
// The game's ground query, which the shell answers for a query record: the player builds the
// record from her probe block and her object data's four water-level depths, and keeps the
// answer word (instance query 9) and a copy of the record. The least query answers
// kNoGroundAnswer, as when she asks nothing.
//
//   zyn::RegionQueryRecord record = ...;
//   player.groundAnswer = zyn::GetPlayerGroundQuery().Answer(record, zyn::kGroundQueryMode);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The answer word while her ground query is off.
inline constexpr uint32_t kNoGroundAnswer = 1024;
/// The mode she asks the ground query in.
inline constexpr int32_t kGroundQueryMode = 3;

/// A query record: the parity of the asker's counter, a box, four 16-bit values and an area
/// word.
struct RegionQueryRecord {
  static constexpr uint32_t kValues = 4;
  uint8_t parity = 0;
  Vector3 boxMin = {};
  Vector3 boxMax = {};
  int16_t values[kValues] = {};
  uint32_t area = 0;
};

class PlayerGroundQuery {
 public:
  virtual ~PlayerGroundQuery() = default;
  /// The answer word for the record in the mode.
  virtual uint32_t Answer(const RegionQueryRecord& record, int32_t mode) = 0;
};

class LeastPlayerGroundQuery final : public PlayerGroundQuery {
 public:
  uint32_t Answer(const RegionQueryRecord&, int32_t) override { return kNoGroundAnswer; }
};

ServiceSlot<PlayerGroundQuery>& PlayerGroundQuerySlot();
/// The ground query in force; never null.
inline PlayerGroundQuery& GetPlayerGroundQuery() { return PlayerGroundQuerySlot().Get(); }

}  // namespace zyn
