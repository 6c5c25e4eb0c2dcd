#pragma once
// The kit's 32-bit result codes and their texts.
//
//   if (!buffer.Read(out, 4, offset)) {
//     char16_t text[64];
//     Corvane::GetErrorText(Corvane::GetLastErrorCode(), text, 64);  // "Buffer extraction overflow"
//   }
//
// A code is laid out like a platform status value: bit 31 failure, bit 30 error (with 31),
// bit 29 the kit's own code, facility in bits 16-27, code within it in bits 0-15.

#include <cstdint>

namespace Corvane {

// Call outcomes (facilities 1 and 6).
constexpr uint32_t kOutcomeSuccess = 0x00010001u;
constexpr uint32_t kOutcomeCallSuccess = 0x00060001u;
constexpr uint32_t kOutcomeCallPostponed = 0x00060002u;
constexpr uint32_t kOutcomeUnknown = 0x80010001u;
constexpr uint32_t kOutcomeErrorAccessDenied = 0x80010006u;
constexpr uint32_t kOutcomeErrorInvalidParameters = 0x8001000Au;
/// A call pending on a transport end point that went away (no name in the outcome table).
constexpr uint32_t kOutcomeEndPointGone = 0x80010004u;
/// A generic wait or call context that ran out of time (no name in the outcome table).
constexpr uint32_t kOutcomeExpired = 0x8001000Bu;
constexpr uint32_t kOutcomeErrorStationNotReached = 0x80060001u;
constexpr uint32_t kOutcomeErrorTargetStationDisconnect = 0x80060002u;
constexpr uint32_t kOutcomeErrorLocalStationLeaving = 0x80060003u;
constexpr uint32_t kOutcomeErrorObjectNotFound = 0x80060004u;
constexpr uint32_t kOutcomeErrorInvalidRole = 0x80060005u;
constexpr uint32_t kOutcomeErrorCallTimeout = 0x80060006u;
constexpr uint32_t kOutcomeErrorRMCDispatchFailed = 0x80060007u;
constexpr uint32_t kOutcomeErrorMigrationInProgress = 0x80060008u;
constexpr uint32_t kOutcomeErrorNoAuthority = 0x80060009u;

// The kit's own errors of facility 0 that its runtime signals.
constexpr uint32_t kErrorWin32Function = 0xE0000002u;
constexpr uint32_t kErrorIndexOutOfBound = 0xE0000003u;
constexpr uint32_t kErrorObjectNotInitialized = 0xE0000008u;
constexpr uint32_t kErrorTimeout = 0xE000000Cu;
constexpr uint32_t kErrorInvalidOperation = 0xE000000Eu;
constexpr uint32_t kErrorMultipleInstances = 0xE000000Fu;
constexpr uint32_t kErrorBufferExtractionOverflow = 0xE0000019u;
constexpr uint32_t kErrorInvalidWait = 0xE000001Au;
// A method name that was never registered (facility 3, warning).
constexpr uint32_t kWarningCallbackNotDefined = 0xA0030003u;

/// True when the code reports success (bit 31 clear).
constexpr bool IsSuccessCode(uint32_t code) { return (code & 0x80000000u) == 0; }
/// The facility of a code (bits 16-27).
constexpr uint32_t GetFacility(uint32_t code) { return (code >> 16) & 0xFFFu; }

/// The text of a call outcome; "InvalidOutcome" for a value the outcome table lacks.
const char* GetOutcomeName(uint32_t outcome);

/// A facility's texts, indexed by the low 16 bits of its codes; a null entry has none.
struct ErrorTextTable {
  const char* const* texts;
  uint32_t count;
};
/// Makes the table the one of its facility (the kit's facilities 0 and 3 are registered
/// before the program runs). Facilities beyond the 12-bit field are ignored.
void RegisterErrorTexts(uint32_t facility, ErrorTextTable table);
/// Writes the text of a code into buffer, at most length characters with the terminator
/// at length - 1 at the latest; "Unknown error code" for a code without a text. A length
/// of 0 writes nothing.
void GetErrorText(uint32_t code, char16_t* buffer, uint32_t length);

}  // namespace Corvane
