#pragma once
// The reachability probe of the online services host: a task that opens a TLS connection to
// the host (certificates verified against the system's authorities and any the game adds),
// sends one GET request and reads the start of the answer. A worker thread does the network
// work and only moves the stage on and signals the event that Poll reads; Poll answers 1
// once the answer has arrived, 2 on any failure or when the time-out passes first.
//
//   auto* probe = new zyn::NetQoServiceLookupTask(host, zyn::NetQoServiceLookupTask::kDefaultPort,
//                                                 zyn::NetQoServiceLookupTask::kDefaultTimeoutMs);
//   probe->SetCallback(&onProbed_);
//   zyn::StartTask(probe);
//
// The time-out runs on the network kit's clock, so a test moves it with a time source. The
// received bytes are read and discarded. The probed host and its port are settings:
//
//   NetTask* probe = zyn::NetQoServiceLookupTask::CreateFromSettings(
//       platform::SettingsFile::DefaultPath(), zyn::NetQoServiceLookupTask::kDefaultTimeoutMs);
//   if (probe != nullptr) zyn::StartTask(probe);       // null: no host is set

#include <atomic>
#include <cstdint>
#include <string>

#include "game/net/session/NetTask.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

namespace zyn {

class NetQoServiceLookupTask final : public NetTask {
 public:
  static constexpr uint16_t kDefaultPort = 443;
  static constexpr uint32_t kDefaultTimeoutMs = 5000;
  /// The most bytes of the answer the probe reads.
  static constexpr uint32_t kDefaultBytesToRead = 1024;

  /// The stages the worker moves through (the Poll of the last one succeeds).
  enum Stage : int32_t {
    kStageNone = 0,
    kStageConnecting = 1,
    kStageConnected = 2,
    kStageSecured = 3,
    kStageRequestSent = 4,
    kStageAnswered = 5,
    kStageFailed = 6,
  };

  /// The settings that name the probed host (text) and its port (number; 443 unless set).
  static constexpr const char* kSettingsKey = "SOFTWARE\\Orrelund\\Vallorn\\Network";
  static constexpr const char* kHostSetting = "ReachabilityProbeHost";
  static constexpr const char* kPortSetting = "ReachabilityProbePort";

  NetQoServiceLookupTask(std::string host, uint16_t port, uint32_t timeoutMs);
  /// A probe of the host and port that the settings file names, with the time-out; null
  /// when no host is set, or the port set is not one (1 to 65535).
  static NetQoServiceLookupTask* CreateFromSettings(const std::string& settingsPath, uint32_t timeoutMs);
  /// Stops the worker (it gives up within a fraction of a second) and joins it.
  ~NetQoServiceLookupTask() override;

  const char* GetName() const override { return "NetQosLookupTask"; }
  uint32_t Start() override;
  uint32_t Poll() override;

  int32_t GetStage() const { return stage_.load(std::memory_order_acquire); }
  /// The answer's bytes received, at most the bytes to read.
  uint32_t GetReceivedBytes() const { return received_.load(std::memory_order_acquire); }

  /// An authority (PEM) every probe trusts besides the system's, for a services host whose
  /// certificate the game ships; false when the text holds no certificate.
  static bool AddTrustedAuthority(const std::string& pem);
  static void ClearTrustedAuthorities();

 private:
  static uint32_t WorkerMain(void* self);
  void Work();
  void MoveTo(Stage stage);
  /// The kit clock, in milliseconds.
  uint64_t NowMs() const;

  std::string host_;
  uint16_t port_;
  uint32_t timeoutMs_;
  uint32_t bytesToRead_ = kDefaultBytesToRead;
  uint64_t startMs_ = 0;
  std::atomic<int32_t> stage_{kStageNone};
  std::atomic<uint32_t> received_{0};
  std::atomic<bool> stop_{false};
  platform::Event event_{platform::EventReset::Auto};
  platform::Thread worker_;
};

}  // namespace zyn
