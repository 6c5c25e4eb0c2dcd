#pragma once
// Leaderboard reads from scripts. A leaderboards value owns a reader (the callback a read
// delivers to), the last finished result and its owning game object; when a read finishes
// the reader keeps its result in place of the previous one and tells the owner's
// leaderboard-result event the number of rows. A leaderboard entry value is one row of a kept
// result; once that result is replaced or its value destroyed, the entry reads as no row.
//
//   bound by registration for the "leaderboards" and "leaderboardentry" rows
//
// Main thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

struct ScriptLeaderboardResult;

/// The stored value, in its field order.
struct LeaderboardsValue {
  uint32_t reader = 0;  ///< Ptr32 of the owned reader; 0 outside Construct and Destroy
  uint32_t result = 0;  ///< Ptr32 of the kept result; 0: none yet
  uint32_t owner = 0;   ///< Ptr32 of the owning game object; 0: none
};
static_assert(sizeof(LeaderboardsValue) == 12, "a leaderboards value");

class LeaderboardsNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// A reader bound to this value, no result, no owner.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Cancels the reader's reads, frees it and closes the kept result.
  void Destroy(uint8_t* value) override;
  /// A value's reads and result are its own: an assignment copies neither.
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// Only a game object is recorded as the owner.
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

LeaderboardsValue ReadLeaderboardsValue(const void* value);

std::span<const BuiltNative> LeaderboardsNatives();
std::span<const BuiltNative> LeaderboardEntryNatives();

}  // namespace zyn
