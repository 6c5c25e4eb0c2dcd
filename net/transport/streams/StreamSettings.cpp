#include "net/transport/streams/StreamSettings.h"

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/log/Log.h"

namespace Corvane {

namespace {

constexpr uint32_t kTypeNibbleMask = kStreamTypeSlots - 1;

const char* const kStreamTypeNames[kMaxValidStreamType + 1] = {
    nullptr, "DO", "RV", "RVSec", "SBMGMT", "NAT", "SessionDiscovery", "NATEcho", "Routing", "Game"};

// Sixteen per-instance variables, made by this file's static initialiser and linked into
// the kit's variable list; per-instance copies exist only while several kit instances do.
PseudoGlobalVariable<StreamSettings>* Records() {
  static PseudoGlobalVariable<StreamSettings> records[kStreamTypeSlots];
  return records;
}

// Made at program start, not at the first lookup.
[[maybe_unused]] PseudoGlobalVariable<StreamSettings>* const gRecords = Records();

}  // namespace

const char* GetStreamTypeName(uint32_t type) {
  if (type == 0 || type > kMaxValidStreamType) return "Unknown!";
  return kStreamTypeNames[type];
}

StreamSettings& StreamSettings::ForType(uint32_t type) {
  if (type > kMaxValidStreamType && EventLog::GetInstance().Passes(kLogFatal)) {
    Trace(kLogFatal, "%s", "Invalid stream type.");
  }
  return ForInstance(type, GetCurrentKitInstance());
}

StreamSettings& StreamSettings::ForInstance(uint32_t type, uint32_t instance) {
  return Records()[type & kTypeNibbleMask].At(instance);
}

Result StreamSettings::SetMaxTransmissions(uint32_t n) {
  maxTransmissions = n;
  return Result(kOutcomeSuccess);
}

Result StreamSettings::SetPingPeriod(uint32_t ms) {
  pingPeriod = ms;
  return Result(kOutcomeSuccess);
}

Result StreamSettings::SetMaxSilence(uint32_t ms) {
  maxSilence = ms;
  return Result(kOutcomeSuccess);
}

void StreamSettings::SetKeyText(const char16_t* text) {
  uint32_t n = 0;
  if (text != nullptr) {
    for (; n < kMaxKeyText && text[n] != 0; ++n) keyText[n] = text[n];
  }
  keyText[n] = 0;
}

}  // namespace Corvane
