/*
 * Builds telemetry events and passes them to the metrics channel. CreateEvent obtains an event
 * from the channel, wraps it in an OLMetric and stamps it with the player count, identity and
 * session; the caller adds its own fields and gives the metric to SubmitEvent. The channel pointer
 * is shared state that may be null, so creating and submitting both test for it. Losses at either
 * step go into one dropped counter.
 */
#include "online/OLMetricsContext.h"

#include <cstring>
#include <string>

#include "game/net/session/NetSessionQueries.h"
#include "game/player/progression/PlayerInfoList.h"
#include "online/OLAPI.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/metrics/ZMetricEvent.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "platform/system/Clock.h"

namespace zyn {
namespace {

// The type prefixes of the field names.
constexpr const char* kBoolPrefix = "b_";
constexpr const char* kFloatPrefix = "f_";
constexpr const char* kUInt16Prefix = "i16_";
constexpr const char* kInt32Prefix = "i32_";
constexpr const char* kInt64Prefix = "i64_";
constexpr const char* kUInt8Prefix = "i8_";
constexpr const char* kTextPrefix = "s_";

// Joins prefix and name into a new string; a null name leaves the bare prefix.
Feldra::ZString Prefixed(const char* prefix, const Feldra::ZString& name) {
  Feldra::ZString field(prefix);
  field.Append(name.IsNull() ? "" : name.CStr());
  return field;
}

uint32_t PlayerCount() {
  PlayerInfoList& players = GetPlayerInfoList();
  return players.Local().Count() + players.Remote().Count();
}

}  // namespace

// The metric owns its event, so a pointer taken from GetEvent must not be used after the metric is
// deleted.
OLMetric::~OLMetric() { Feldra::Delete(event_); }

void OLMetric::AddUInt8(const Feldra::ZString& name, uint8_t value) {
  if (event_) event_->AddInt(Prefixed(kUInt8Prefix, name), static_cast<int32_t>(value));
}
void OLMetric::AddUInt16(const Feldra::ZString& name, uint16_t value) {
  // Widened without sign: a caller's -3 cast to uint16_t arrives as 65533.
  if (event_) event_->AddInt(Prefixed(kUInt16Prefix, name), static_cast<int32_t>(value));
}
void OLMetric::AddInt32(const Feldra::ZString& name, int32_t value) {
  if (event_) event_->AddInt(Prefixed(kInt32Prefix, name), value);
}
void OLMetric::AddUInt32(const Feldra::ZString& name, uint32_t value) {
  // Shares the signed prefix and keeps the bit pattern, so values above 2147483647 arrive
  // negative: 0xFEDCBA98 is sent as -19088744.
  if (event_) event_->AddInt(Prefixed(kInt32Prefix, name), static_cast<int32_t>(value));
}
void OLMetric::AddInt64(const Feldra::ZString& name, int64_t value) {
  if (event_) event_->AddInt64(Prefixed(kInt64Prefix, name), value);
}
void OLMetric::AddBool(const Feldra::ZString& name, bool value) {
  if (event_) event_->AddInt(Prefixed(kBoolPrefix, name), value ? 1 : 0);
}
void OLMetric::AddFloat(const Feldra::ZString& name, float value) {
  if (event_) event_->AddDouble(Prefixed(kFloatPrefix, name), static_cast<double>(value));
}
void OLMetric::AddText(const Feldra::ZString& name, const char* text) {
  if (event_) event_->AddText(Prefixed(kTextPrefix, name), Feldra::ZString(text != nullptr ? text : ""));
}
void OLMetric::AddString(const Feldra::ZString& name, const Feldra::ZString& text) {
  if (event_) event_->AddText(Prefixed(kTextPrefix, name), text);
}

OLMetricsContext::OLMetricsContext(OLAPI& owner) : owner_(owner) {
  // The placeholder is 36 characters, so copying 37 bytes brings the terminator along.
  std::memcpy(sessionId_, kNoSessionId, kSessionIdSize);
}

bool OLMetricsContext::IsServiceUsable() const {
  return owner_.GetWebServiceClient().IsServiceAvailable() && channel_ != nullptr;
}

// The caller owns the returned metric and must delete it or submit it with destroy set. Null is an
// ordinary result while the service is down, and is already counted as dropped.
OLMetric* OLMetricsContext::CreateEvent(const char* eventName, uint8_t userIndex) {
  if (!IsServiceUsable()) {
    ++dropped_;
    return nullptr;
  }
  Feldra::ZMetricEvent* event = channel_->CreateEvent(Feldra::ZString(eventName));
  if (event == nullptr) {
    ++dropped_;
    return nullptr;
  }
  auto* metric = new OLMetric(event);
  metric->AddInt32("NumPlayers", static_cast<int32_t>(PlayerCount()));
  AddUserId(kGamerPrefix, metric, userIndex);
  AddUserTag(kGamerPrefix, metric, userIndex);
  metric->AddInt64("OnlineSTime", static_cast<int64_t>(GetSessionTime()));
  metric->AddText("OnlineSID", sessionId_);
  return metric;
}

bool OLMetricsContext::SubmitEvent(OLMetric* metric, bool destroy) {
  // Not counted here, because a null from CreateEvent has been counted there; a failed event
  // therefore adds one drop, not two.
  if (metric == nullptr) return false;
  // Usability is tested again since the service may have gone after the event was created. It must
  // come first, as it also guards the channel pointer used at the end of the condition.
  if (IsServiceUsable() && metric->GetEvent() != nullptr && channel_->AddEvent(metric->GetEvent(), false)) {
    ++submitted_;
  } else {
    ++dropped_;
  }
  // Runs for sent and dropped metrics alike; with destroy false the caller still owns the metric.
  if (destroy) delete metric;
  return false;
}

void OLMetricsContext::Flush() {
  if (channel_ != nullptr) channel_->Flush();
}

void OLMetricsContext::SetSessionId(const char* text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  // A length of 36 fits with its terminator in the 37 bytes; 37 is refused and the old id stays.
  // An empty text is accepted and blanks the id.
  if (length >= kSessionIdSize) return;
  std::memcpy(sessionId_, text, length + 1);
}

void OLMetricsContext::AddUserId(const char* prefix, OLMetric* metric, uint8_t userIndex) {
  if (metric == nullptr) return;
  char id[kUserIdTextSize];
  owner_.GetUserIdText(id, sizeof id, userIndex);
  // Two prefixes are applied: "Gamer" and "UID" join here to "GamerUID", then AddText makes it
  // "s_GamerUID".
  metric->AddText(Prefixed(prefix, Feldra::ZString("UID")), id);
}

void OLMetricsContext::AddUserTag(const char* prefix, OLMetric* metric, uint8_t userIndex) {
  if (metric == nullptr) return;
  metric->AddText(Prefixed(prefix, Feldra::ZString("Tag")), owner_.GetUserName(userIndex));
}

// Covers the extremes of the adders: values with the top bit set, negatives, fractions and both
// booleans. With the service unusable each block is skipped and counts one drop, yet the result is
// still true.
bool OLMetricsContext::RunSelfTest() {
  constexpr uint8_t kActiveUser = OLAPI::kNoUser;
  if (OLMetric* metric = CreateEvent("Timestamp", kActiveUser)) {
    // The low 32 bits of the monotonic clock in nanoseconds stand for the processor's counter.
    metric->AddUInt32("TickTime", static_cast<uint32_t>(platform::ReadMonotonicTicks()));
    SubmitEvent(metric, true);
  }
  if (OLMetric* metric = CreateEvent("UnsignedTest", kActiveUser)) {
    metric->AddInt64("uint64", static_cast<int64_t>(0xFEDCBA9876543210ull));
    metric->AddUInt32("uint32", 0xFEDCBA98u);
    metric->AddUInt16("uint16", 0xDCBA);
    metric->AddUInt8("uint8", 0x98);
    SubmitEvent(metric, true);
  }
  if (OLMetric* metric = CreateEvent("SignedTest", kActiveUser)) {
    metric->AddInt64("int64", -1);
    metric->AddInt32("int32", -2);
    metric->AddUInt16("int16", static_cast<uint16_t>(-3));
    // Becomes 252, as the 8-bit adder widens without sign; only the 32-bit and 64-bit adders carry
    // negatives through.
    metric->AddUInt8("int8", static_cast<uint8_t>(-4));
    SubmitEvent(metric, true);
  }
  if (OLMetric* metric = CreateEvent("OtherTest", kActiveUser)) {
    // AddFloat takes a single-precision value, so the double below goes straight to the event and
    // has to spell out its own "f_" prefix.
    metric->AddFloat("float32", 27.9465f);
    // The double goes in as it is, not narrowed to single precision.
    if (Feldra::ZMetricEvent* event = metric->GetEvent()) event->AddDouble("f_double", 4567890123455.889);
    metric->AddBool("boolT", true);
    metric->AddBool("boolF", false);
    metric->AddText("string", "testString");
    SubmitEvent(metric, true);
  }
  // Comes last so that the events submitted above are covered by the flush.
  Flush();
  return true;
}

}  // namespace zyn
