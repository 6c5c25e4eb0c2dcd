#pragma once
// The reasons a join fails, the text each shows the player, and the reason a kit result
// stands for. The host refuses a join by answering 0x80640000 + reason.
//
//   uint32_t reason = zyn::JoinReasonFromResult(result);     // 1: joined
//   menus.Show(zyn::JoinErrorTextId(reason));                 // "Error_Join_SessionFull" ...

#include <cstdint>

namespace zyn {

enum JoinFailureReason : uint32_t {
  kJoinReasonNone = 0,
  kJoinReasonSuccess = 1,
  kJoinReasonInitFailed = 2,
  kJoinReasonCancelled = 3,
  kJoinReasonGeneric = 4,
  kJoinReasonCallFailed = 5,
  kJoinReasonConnectivityTestFailed = 6,
  kJoinReasonJoinDenied = 7,
  kJoinReasonOffline = 8,
  kJoinReasonGameOptionsMismatch = 14,
  kJoinReasonIncompatibleBuildId = 15,
  kJoinReasonIncompatibleMountedBuildFlags = 16,
  kJoinReasonIncompatibleContentActivate = 17,
  kJoinReasonIncompatibleContentDeactivate = 18,
  kJoinReasonSessionLost = 19,
  kJoinReasonRankedMatchInProgress = 20,
  kJoinReasonMigrationInProgress = 21,
  kJoinReasonSessionFull = 22,
};

/// The result with which the host refuses a join for the reason.
inline constexpr uint32_t kHostRefusalBase = 0x80640000u;

/// The menu string id of the reason's text ("Error_Join_Generic" for any reason without one).
const char* JoinErrorTextId(uint32_t reason);
/// The reason a kit result stands for: 1 for a success, the host's reason from a refusal,
/// 5 (call failed), 6 or 7 from the kit's own join failures, 5 for any other failure.
uint32_t JoinReasonFromResult(uint32_t result);

}  // namespace zyn
