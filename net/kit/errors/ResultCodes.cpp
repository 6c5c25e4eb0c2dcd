#include "net/kit/errors/ResultCodes.h"

#include <array>
#include <iterator>

namespace Corvane {

namespace {

struct OutcomeName {
  uint32_t outcome;
  const char* name;
};

constexpr OutcomeName kOutcomeNames[] = {
    {kOutcomeSuccess, "Success"},
    {kOutcomeCallSuccess, "Success"},
    {kOutcomeCallPostponed, "CallPostponed"},
    {kOutcomeUnknown, "UnknownOutcome"},
    {kOutcomeErrorAccessDenied, "ErrorAccessDenied"},
    {kOutcomeErrorInvalidParameters, "ErrorInvalidParameters"},
    {kOutcomeErrorStationNotReached, "ErrorStationNotReached"},
    {kOutcomeErrorTargetStationDisconnect, "ErrorTargetStationDisconnect"},
    {kOutcomeErrorLocalStationLeaving, "ErrorLocalStationLeaving"},
    {kOutcomeErrorObjectNotFound, "ErrorObjectNotFound"},
    {kOutcomeErrorInvalidRole, "ErrorInvalidRole"},
    {kOutcomeErrorCallTimeout, "ErrorCallTimeout"},
    {kOutcomeErrorRMCDispatchFailed, "ErrorRMCDispatchFailed"},
    {kOutcomeErrorMigrationInProgress, "ErrorMigrationInProgress"},
    {kOutcomeErrorNoAuthority, "ErrorNoAuthority"},
};

// Facility 0: the kit's general errors (17 and 24 have no text).
constexpr const char* kGeneralTexts[] = {
    "Insufficient Memory",
    "Illegal Memory Access",
    "Win32 function returned an error",
    "Index out of bound",
    "Duplicated key within the collection",
    "The item was in use, and could not be deleted",
    "The item was not found",
    "An access beyond the end of the collection has occured",
    "Object not initialized",
    "Feature not implemented",
    "IDGenerator is out of ID",
    "Internal Exception",
    "Timeout occured",
    "Child process could not be launched",
    "Invalid operation",
    "Multiple instances not allowed",
    "Multiple exception handlers not allowed",
    nullptr,
    "Parameter out of range",
    "Assertion Failed",
    "Deadlock detected",
    "NetKit has not been initialized",
    "Invalid parameter",
    "IO error",
    nullptr,
    "Buffer extraction overflow",
    "Invalid wait",
    "Access denied",
    "Operation denied",
};

// Facility 3: the duplicated-object core.
constexpr const char* kObjectCoreTexts[] = {
    "Operation invalid on a duplica",
    "Operation invalid on a duplication master",
    "Invalid property transition",
    "Callback not defined",
    "Duplicated object not found",
    "Method called with an invalid parameter",
    "Duplicated object cannot emmigrate",
    "Invalid duplicated object construction",
    "Duplicated object already published",
    "Missing dataset callback",
    "Some well known handles are not initialized ",
    "Invalid well known handle creation",
    "Mismatched duplicated object types",
    "Well known handle already created",
    "Duplicated object (generic) cannot publish",
    "Station not found",
    "Cluster redefinition",
    "Cluster join denied",
    "Cluster join failed (server did not respond)",
    "Mismatched barrier ID",
    "Barrier timeout",
    "Cluster not initialized",
    "Not a cluster master",
    "Invalid state transition",
    "Cluster already initialized",
    "Transport not found",
};

constexpr uint32_t kOwnCodeBit = 0x20000000u;
constexpr uint32_t kFacilityCount = 0x1000u;
constexpr uint32_t kFacilityFacade = 16;
constexpr uint32_t kErrorFacadeNotInitialized = 0xE0100000u;
constexpr uint32_t kFacilityGeneral = 0;
constexpr uint32_t kFacilityObjectCore = 3;
constexpr const char* kUnknownErrorText = "Unknown error code";

// Index by facility; holds the kit's own tables from its first use, so a static
// initialiser elsewhere may already ask for a text.
std::array<ErrorTextTable, kFacilityCount>& Tables() {
  static std::array<ErrorTextTable, kFacilityCount> tables = [] {
    std::array<ErrorTextTable, kFacilityCount> kitTables{};
    kitTables[kFacilityGeneral] = {kGeneralTexts, static_cast<uint32_t>(std::size(kGeneralTexts))};
    kitTables[kFacilityObjectCore] = {kObjectCoreTexts, static_cast<uint32_t>(std::size(kObjectCoreTexts))};
    return kitTables;
  }();
  return tables;
}

// Copies narrow ASCII text, cut to length - 1 characters and terminated.
void CopyText(const char* text, char16_t* buffer, uint32_t length) {
  if (length == 0) return;
  uint32_t i = 0;
  for (; i + 1 < length && text[i] != '\0'; ++i) buffer[i] = static_cast<unsigned char>(text[i]);
  buffer[i] = u'\0';
}

}  // namespace

const char* GetOutcomeName(uint32_t outcome) {
  for (const OutcomeName& entry : kOutcomeNames) {
    if (entry.outcome == outcome) return entry.name;
  }
  return "InvalidOutcome";
}

void RegisterErrorTexts(uint32_t facility, ErrorTextTable table) {
  if (facility >= kFacilityCount) return;
  Tables()[facility] = table;
}

void GetErrorText(uint32_t code, char16_t* buffer, uint32_t length) {
  if (buffer == nullptr || length == 0) return;
  if ((code & kOwnCodeBit) == 0) {
    // No system message catalogue to look platform codes up in.
    CopyText(kUnknownErrorText, buffer, length);
    return;
  }
  const uint32_t facility = GetFacility(code);
  if (facility == kFacilityFacade) {
    if (code == kErrorFacadeNotInitialized) CopyText("The facade is not initialized", buffer, length);
    return;
  }
  const ErrorTextTable& table = Tables()[facility];
  const uint32_t index = code & 0xFFFFu;
  const char* text = (table.texts != nullptr && index < table.count) ? table.texts[index] : nullptr;
  CopyText(text != nullptr ? text : kUnknownErrorText, buffer, length);
}

}  // namespace Corvane
