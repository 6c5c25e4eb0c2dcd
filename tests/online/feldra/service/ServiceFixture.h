#pragma once
// A data service's world for its tests: the fake data service on the loopback HTTPS
// server (trusted, resolved to 127.0.0.1), a request manager stepped by hand as the service
// thread would, the game's notice queue delivered in the same loop, and a settable clock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZNoticeQueue.h"
#include "online/feldra/net/TlsRoots.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "online/feldra/net/ZRequestManager.h"
#include "online/feldra/service/ZDataService.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/support/LoopbackDataService.h"

namespace feldra_test {

inline std::string ServiceMetadataText() {
  std::ifstream file(VALLORN_ODATA_METADATA_FIXTURE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The seconds the data services of the tests read.
inline std::atomic<int64_t>& FakeSeconds() {
  static std::atomic<int64_t> seconds{1000};
  return seconds;
}
inline int64_t ReadFakeSeconds() { return FakeSeconds().load(); }

inline std::string Text(const Feldra::ZString& text) { return text.IsNull() ? "<null>" : text.CStr(); }

class ServiceFixture : public testing::Test {
 protected:
  void SetUp() override {
    MakeThreadErrorRecord();
    FakeSeconds() = 1000;
    ASSERT_TRUE(Feldra::AddRootCertificate(fake_.AuthorityPem().data(), static_cast<uint32_t>(fake_.AuthorityPem().size())));
    requests_.emplace(&connections_, nullptr);
    connections_.SetResolveList({std::string("services.test:") + std::to_string(fake_.Port()) + ":127.0.0.1"});
  }
  void TearDown() override {
    notices_.Deliver();
    requests_.reset();
    Feldra::ClearRootCertificates();
    Feldra::Shutdown();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  Feldra::ZDataServiceEnvironment Environment() {
    return {&*requests_, &notices_, nullptr, &ReadFakeSeconds};
  }
  Feldra::ZUrl Root() const { return Feldra::ZUrl(fake_.RootUrl().c_str()); }
  Feldra::ZUrl UrlOf(const std::string& path) const { return Feldra::ZUrl((fake_.RootUrl() + path).c_str()); }
  /// Steps requests and delivers notices until `done` holds (bounded); false when it never did.
  template <typename Done>
  bool RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      requests_->Process();
      notices_.Deliver();
      connections_.Wait(5);
    }
    return true;
  }
  /// A few passes more, for what should not happen.
  void RunBriefly() {
    for (int i = 0; i < 20; ++i) {
      requests_->Process();
      notices_.Deliver();
      connections_.Wait(5);
    }
  }

  CountingAllocator allocator_;
  LoopbackDataService fake_{ServiceMetadataText()};
  Feldra::ZHttpConnectionManager connections_;
  Feldra::ZNoticeQueue notices_;
  std::optional<Feldra::ZRequestManager> requests_;
};

}  // namespace feldra_test
