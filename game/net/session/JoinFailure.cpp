/*
 * Turns a kit result into a join reason, and a reason into a menu string id, with pure functions
 * over constant data. The two steps chain: the number from JoinReasonFromResult goes to
 * JoinErrorTextId, which accepts any value, even a host's reason that the table does not list.
 */
#include "game/net/session/JoinFailure.h"

namespace zyn {
namespace {

// The kit's join failures and the reasons they give.
constexpr uint32_t kResultCallFailed = 0x8006000Bu;
constexpr uint32_t kResultJoinDenied = 0x8006000Cu;
constexpr uint32_t kResultConnectivityFailed = 0x8006000Du;
// A result's facility (bits 16 to 30); the host's refusals carry facility 100.
constexpr uint32_t kFacilityShift = 16;
// Fifteen bits wide, so the failure bit stays out of the comparison: 0x80640016 shifted right by
// 16 is 0x8064, masked 0x64, which is 100.
constexpr uint32_t kFacilityMask = 0x7FFFu;
constexpr uint32_t kHostFacility = 100;
constexpr uint32_t kReasonMask = 0xFFFFu;
constexpr uint32_t kFailureBit = 0x80000000u;

struct ReasonText {
  uint32_t reason;
  const char* text;
};

// Searched by value, so the order of the rows is free; kJoinReasonGeneric has no row and takes the
// fallback text.
constexpr ReasonText kTexts[] = {
    {kJoinReasonInitFailed, "Error_Join_InitFailed"},
    {kJoinReasonCancelled, "Error_Join_Cancelled"},
    {kJoinReasonCallFailed, "Error_Join_CallFailed"},
    {9, "Error_Join_CallFailed"},
    {10, "Error_Join_CallFailed"},
    {11, "Error_Join_CallFailed"},
    {12, "Error_Join_CallFailed"},
    {13, "Error_Join_CallFailed"},
    {kJoinReasonConnectivityTestFailed, "Error_Join_ConnectivityTestFailed"},
    {kJoinReasonJoinDenied, "Error_Join_JoinDenied"},
    {kJoinReasonOffline, "Error_Join_Offline"},
    {kJoinReasonGameOptionsMismatch, "Error_Join_GameOptionsMismatch"},
    {kJoinReasonIncompatibleBuildId, "Error_Join_IncompatibleBuildId"},
    {kJoinReasonIncompatibleMountedBuildFlags, "Error_Join_IncompatibleMountedBuildFlags"},
    {kJoinReasonIncompatibleContentActivate, "Error_Join_IncompatibleDLC_Activate"},
    {kJoinReasonIncompatibleContentDeactivate, "Error_Join_IncompatibleDLC_Deactivate"},
    {kJoinReasonSessionLost, "Error_Join_SessionLost"},
    {kJoinReasonRankedMatchInProgress, "Error_Join_RankedMatchInProgress"},
    {kJoinReasonMigrationInProgress, "Error_Join_MigrationInProgress"},
    {kJoinReasonSessionFull, "Error_Join_SessionFull"},
};

}  // namespace

// Returns a string literal, never null: it stays valid for the whole run and must not be freed.
const char* JoinErrorTextId(uint32_t reason) {
  for (const ReasonText& entry : kTexts) {
    if (entry.reason == reason) return entry.text;
  }
  return "Error_Join_Generic";
}

uint32_t JoinReasonFromResult(uint32_t result) {
  if ((result & kFailureBit) == 0) return kJoinReasonSuccess;
  // The low 16 bits pass through unchecked: 0x80640016 gives 22, kJoinReasonSessionFull.
  if ((result >> kFacilityShift & kFacilityMask) == kHostFacility) return result & kReasonMask;
  // The kit's codes above have facility 6, so they get past the host test and are matched whole.
  switch (result) {
    case kResultCallFailed:
      return kJoinReasonCallFailed;
    case kResultJoinDenied:
      return kJoinReasonJoinDenied;
    case kResultConnectivityFailed:
      return kJoinReasonConnectivityTestFailed;
    default:
      return kJoinReasonCallFailed;
  }
}

}  // namespace zyn
