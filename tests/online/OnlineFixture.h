#pragma once
// The online layer's world for its tests: the fake data service on the loopback HTTPS
// server under the name the library builds from the domain ("kolv.services.test"), trusted
// and resolved to 127.0.0.1, the store running, a settable online clock, and one
// OLAPIWin32 in force while the test runs. Update steps the layer as the frame would.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/statics/Service.h"
#include "online/OLAPI.h"
#include "online/OLRequest.h"
#include "online/OnlineClock.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/net/TlsRoots.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "online/feldra/service/ZDataServiceRegistry.h"
#include "platform/store/StoreClient.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/support/LoopbackDataService.h"
#include "tests/support/TempFolder.h"

namespace online_test {

/// The metadata document the fake service answers with (the test program's fixture file).
std::string OnlineMetadataText();

/// A clock that moves only when told; the data services' status-check spacing reads it too
/// (from the library's thread).
class SettableClock final : public zyn::OnlineClock {
 public:
  SettableClock() { Current() = this; }
  ~SettableClock() override { Current() = nullptr; }
  uint64_t NowTicks() override { return ticks.load(); }
  void Advance(double seconds) { ticks += static_cast<uint64_t>(seconds * kTicksPerSecond); }
  static int64_t ReadSeconds() {
    SettableClock* clock = Current().load();
    return clock ? static_cast<int64_t>(clock->ticks.load() / kTicksPerSecond) : 0;
  }
  std::atomic<uint64_t> ticks{1000 * kTicksPerSecond};

 private:
  static std::atomic<SettableClock*>& Current() {
    static std::atomic<SettableClock*> current{nullptr};
    return current;
  }
};

/// The request completions heard, in order.
struct CompletionLog final : zyn::CallbackBase2P<void, zyn::zynOL::RequestResult, zyn::OLRequest*> {
  void Call(zyn::zynOL::RequestResult result, zyn::OLRequest* request) override {
    results.push_back(result);
    requests.push_back(request);
    if (onCall) onCall(request);
  }
  std::vector<zyn::zynOL::RequestResult> results;
  std::vector<zyn::OLRequest*> requests;
  std::function<void(zyn::OLRequest*)> onCall;
};

class OnlineFixture : public testing::Test {
 protected:
  static constexpr const char* kServiceHost = "kolv.services.test";

  void SetUp() override {
    feldra_test::MakeThreadErrorRecord();
    platform::StoreClient::Init();
    ASSERT_TRUE(Feldra::AddRootCertificate(fake_.AuthorityPem().data(), static_cast<uint32_t>(fake_.AuthorityPem().size())));
    const std::string port = std::to_string(fake_.Port());
    Feldra::ZHttpConnectionManager::SetDefaultResolveList({std::string(kServiceHost) + ":" + port + ":127.0.0.1"});
    ASSERT_TRUE(Feldra::SetServiceDomain(("services.test:" + port).c_str()));
    Feldra::SetRuntimeServiceClock(&SettableClock::ReadSeconds);
  }
  void TearDown() override {
    useLayer_.reset();
    layer_.reset();
    Feldra::SetServiceDomain("");
    Feldra::SetRuntimeServiceClock(nullptr);
    Feldra::ZHttpConnectionManager::SetDefaultResolveList({});
    Feldra::ClearRootCertificates();
    platform::StoreClient::Shutdown();
  }

  /// Makes the layer, puts it in force and starts it.
  bool StartLayer() {
    layer_.emplace(&config_);
    useLayer_.emplace(zyn::OLAPISlot(), *layer_);
    return layer_->Initialise();
  }
  /// Frames until `done` holds (bounded by real time); false when it never did.
  template <typename Done>
  bool RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      layer_->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  bool StartAndOpen() {
    return StartLayer() && RunUntil([&] { return Client().IsServiceAvailable(); });
  }
  /// A few frames more, for what should not happen.
  void RunBriefly(int frames = 50) {
    for (int i = 0; i < frames; ++i) {
      layer_->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  zyn::OLWebServiceClient& Client() { return layer_->GetWebServiceClient(); }

  ::test::TempFolder folder_;
  ::test::ScopedEnv config_home_{"XDG_CONFIG_HOME", folder_.Path().c_str()};
  SettableClock clock_;
  zyn::ScopedService<zyn::OnlineClock> useClock_{zyn::OnlineClockSlot(), clock_};
  feldra_test::LoopbackDataService fake_{OnlineMetadataText(), 40, kServiceHost};
  zyn::OLConfig config_{"Vallorn 9", "kolv", "VN9ProductID_G4W", 0, 1, zyn::OLConfig::kGame, 0};
  std::optional<zyn::OLAPIWin32> layer_;
  std::optional<zyn::ScopedService<zyn::OLAPI>> useLayer_;
};

}  // namespace online_test
