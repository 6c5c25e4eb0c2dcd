#pragma once
// The game's side of telemetry: OLMetric fills one event with typed fields (each name gets
// its type's prefix), and the metrics context that the online layer owns creates events
// only while the data service is usable, stamps each with the player's identity and the
// multiplayer session, submits them to the service's metrics channel and can flush it.
// The game shell's telemetry knows these as OLMetricSession's CreateMetric, SendMetric,
// AddGamerUID and AddGamerTag: here CreateEvent, SubmitEvent, AddUserId and AddUserTag.
//
//   if (zyn::OLMetric* metric = context->CreateEvent("Kill", 255)) {
//     metric->AddUInt8("Weapon", 3);            // "i8_Weapon"
//     context->SubmitEvent(metric, true);
//   }

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {
class ZMetricEvent;
class ZMetricsChannel;
}  // namespace Feldra

namespace zyn {

class OLAPI;

class OLMetric {
 public:
  /// Takes the event (may be null: every adder then does nothing).
  explicit OLMetric(Feldra::ZMetricEvent* event) : event_(event) {}
  virtual ~OLMetric();
  OLMetric(const OLMetric&) = delete;
  OLMetric& operator=(const OLMetric&) = delete;

  void AddUInt8(const Feldra::ZString& name, uint8_t value);
  void AddUInt16(const Feldra::ZString& name, uint16_t value);
  void AddInt32(const Feldra::ZString& name, int32_t value);
  void AddUInt32(const Feldra::ZString& name, uint32_t value);
  void AddInt64(const Feldra::ZString& name, int64_t value);
  void AddBool(const Feldra::ZString& name, bool value);
  void AddFloat(const Feldra::ZString& name, float value);
  void AddText(const Feldra::ZString& name, const char* text);
  void AddString(const Feldra::ZString& name, const Feldra::ZString& text);

  Feldra::ZMetricEvent* GetEvent() const { return event_; }

 private:
  Feldra::ZMetricEvent* event_;
};

class OLMetricsContext {
 public:
  static constexpr uint32_t kSessionIdSize = 37;
  static constexpr const char* kNoSessionId = "00000000-0000-0000-0000-000000000000";
  static constexpr uint32_t kUserIdTextSize = 100;
  static constexpr const char* kGamerPrefix = "Gamer";

  explicit OLMetricsContext(OLAPI& owner);
  OLMetricsContext(const OLMetricsContext&) = delete;
  OLMetricsContext& operator=(const OLMetricsContext&) = delete;

  /// A new metric with the standard fields, or null unless the service is usable.
  OLMetric* CreateEvent(const char* eventName, uint8_t userIndex);
  /// Hands the event to the channel while the service is usable; destroys the metric when
  /// asked (whether or not it went). Always false.
  bool SubmitEvent(OLMetric* metric, bool destroy);
  void Flush();
  /// Keeps a text of at most 36 characters; otherwise the id stays.
  void SetSessionId(const char* text);
  void AddUserId(const char* prefix, OLMetric* metric, uint8_t userIndex);
  void AddUserTag(const char* prefix, OLMetric* metric, uint8_t userIndex);
  /// Sends the four test events, then flushes; true.
  bool RunSelfTest();

  /// Attached and detached by the web-service client.
  void SetChannel(Feldra::ZMetricsChannel* channel) { channel_ = channel; }
  Feldra::ZMetricsChannel* GetChannel() const { return channel_; }
  const char* GetSessionId() const { return sessionId_; }

  /// Events handed to the channel, and those dropped (not created or not sent).
  uint32_t SubmittedCount() const { return submitted_; }
  uint32_t DroppedCount() const { return dropped_; }

 private:
  bool IsServiceUsable() const;

  OLAPI& owner_;
  char sessionId_[kSessionIdSize];
  Feldra::ZMetricsChannel* channel_ = nullptr;
  uint32_t submitted_ = 0;
  uint32_t dropped_ = 0;
};

}  // namespace zyn
