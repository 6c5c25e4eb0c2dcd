// The reachability probe against a loopback HTTPS server with a test-made authority: an
// answer succeeds (read no further than the bytes to read), an untrusted certificate or no
// listener fails, and a server that never answers fails once the 5000 ms have passed on the
// kit clock, which the test moves.

#include "game/net/session/NetQoServiceLookupTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "net/kit/time/KitClock.h"
#include "platform/registry/SettingsFile.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using feldra_test::LoopbackHttpServer;

/// The kit clock's reading, moved by the test while the probe's worker reads it.
class SteppedTimeSource : public Corvane::KitTimeSource {
 public:
  // The acquire load pairs with the release half of the addition in Advance, so a worker that sees
  // the moved time also sees what the test wrote before moving it.
  uint64_t ReadMilliseconds() override { return now_.load(std::memory_order_acquire); }
  void Advance(uint64_t milliseconds) { now_.fetch_add(milliseconds, std::memory_order_acq_rel); }

 private:
  // The constant may be used before its declaration because default member initialisers are
  // compiled with the whole class known.
  std::atomic<uint64_t> now_{kStartMs};
  static constexpr uint64_t kStartMs = 100000;
};

// Bounded: a probe that never finishes fails the test instead of hanging it.
constexpr auto kPollDeadline = std::chrono::seconds(15);
// With the 15 s limit this allows at most about 1500 polls.
constexpr auto kPollSlice = std::chrono::milliseconds(10);

/// Starts the probe and polls it as the task lists would, until it finishes.
uint32_t RunProbe(NetQoServiceLookupTask& probe) {
  // The start may already give a final result, and then the loop is skipped. If the deadline
  // passes, the running result is returned, which is neither success nor failure, so the caller's
  // check fails.
  uint32_t result = probe.Start();
  const auto deadline = std::chrono::steady_clock::now() + kPollDeadline;
  while (result == NetTask::kResultRunning && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollSlice);
    result = probe.Poll();
  }
  return result;
}

class NetQoServiceLookupTaskTest : public ::testing::Test {
 protected:
  // The trusted authorities are static and would carry over to the next test, where a certificate
  // meant to be untrusted could then be accepted.
  ~NetQoServiceLookupTaskTest() override { NetQoServiceLookupTask::ClearTrustedAuthorities(); }
  static LoopbackHttpServer::Options Tls(LoopbackHttpServer::Certificate certificate) {
    LoopbackHttpServer::Options options;
    options.tls = true;
    options.certificate = certificate;
    options.host = "localhost";
    return options;
  }
};

TEST_F(NetQoServiceLookupTaskTest, AnAnswerOverAVerifiedConnectionSucceedsAndIsReadNoFurtherThanItsBytes) {
  LoopbackHttpServer server(Tls(LoopbackHttpServer::Certificate::kGood));
  server.Answer("HTTP/1.0 200 OK\r\nContent-Length: 4000\r\n\r\n" + std::string(4000, 'x'));
  ASSERT_TRUE(NetQoServiceLookupTask::AddTrustedAuthority(server.AuthorityPem()));
  NetQoServiceLookupTask probe("localhost", server.Port(), NetQoServiceLookupTask::kDefaultTimeoutMs);
  EXPECT_EQ(RunProbe(probe), NetTask::kResultSuccess);
  EXPECT_EQ(probe.GetStage(), NetQoServiceLookupTask::kStageAnswered);
  // The count is checked as a range, because a read may deliver fewer bytes than were asked for.
  // Success needs an answer, not the whole body of 4000 bytes.
  EXPECT_GT(probe.GetReceivedBytes(), 0u);
  EXPECT_LE(probe.GetReceivedBytes(), NetQoServiceLookupTask::kDefaultBytesToRead);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("GET / HTTP/1.0\r\n", 0), 0u) << server.Requests()[0];
  EXPECT_STREQ(probe.GetName(), "NetQosLookupTask");
}

TEST_F(NetQoServiceLookupTaskTest, AnUntrustedCertificateOrNoListenerFails) {
  {
    LoopbackHttpServer server(Tls(LoopbackHttpServer::Certificate::kGood));
    server.Answer("HTTP/1.0 200 OK\r\n\r\n");
    NetQoServiceLookupTask probe("localhost", server.Port(), NetQoServiceLookupTask::kDefaultTimeoutMs);
    EXPECT_EQ(RunProbe(probe), NetTask::kResultFailure) << "the authority is not trusted";
    EXPECT_EQ(probe.GetStage(), NetQoServiceLookupTask::kStageFailed);
  }
  {
    LoopbackHttpServer server(Tls(LoopbackHttpServer::Certificate::kWrongHost));
    server.Answer("HTTP/1.0 200 OK\r\n\r\n");
    // Trusting the authority rules out the cause tested above, so the host name in the certificate
    // is what makes this probe fail.
    ASSERT_TRUE(NetQoServiceLookupTask::AddTrustedAuthority(server.AuthorityPem()));
    NetQoServiceLookupTask probe("localhost", server.Port(), NetQoServiceLookupTask::kDefaultTimeoutMs);
    EXPECT_EQ(RunProbe(probe), NetTask::kResultFailure) << "made for another host";
  }
  uint16_t closedPort = 0;
  {
    LoopbackHttpServer gone(Tls(LoopbackHttpServer::Certificate::kGood));
    // The port is taken from a server that is destroyed at the closing brace, so it was a real
    // port a moment ago but nothing listens on it when the probe connects.
    closedPort = gone.Port();
  }
  NetQoServiceLookupTask probe("localhost", closedPort, NetQoServiceLookupTask::kDefaultTimeoutMs);
  EXPECT_EQ(RunProbe(probe), NetTask::kResultFailure);
  EXPECT_FALSE(NetQoServiceLookupTask::AddTrustedAuthority("not a certificate"));
}

TEST_F(NetQoServiceLookupTaskTest, AHostThatNeverAnswersFailsOnceTheTimeOutHasPassedAndNotBefore) {
  LoopbackHttpServer server(Tls(LoopbackHttpServer::Certificate::kGood));
  server.Answer(LoopbackHttpServer::kStaySilent);
  ASSERT_TRUE(NetQoServiceLookupTask::AddTrustedAuthority(server.AuthorityPem()));
  SteppedTimeSource clock;
  // The override stands between the clock and the probe, so the probe is destroyed first, then the
  // override, then the clock that both rely on.
  Corvane::ScopedKitTimeSource use(&clock);
  NetQoServiceLookupTask probe("localhost", server.Port(), NetQoServiceLookupTask::kDefaultTimeoutMs);
  ASSERT_EQ(probe.Start(), NetTask::kResultRunning);
  // The clock stands still while the worker connects and sends: no time-out can pass.
  const auto deadline = std::chrono::steady_clock::now() + kPollDeadline;
  // The wait is measured in real time, since the kit clock does not move here and could never end
  // the loop. The comparison relies on the stages being numbered in the order they are reached.
  while (probe.GetStage() < NetQoServiceLookupTask::kStageRequestSent && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollSlice);
  }
  ASSERT_EQ(probe.GetStage(), NetQoServiceLookupTask::kStageRequestSent) << "the request went, no answer came";
  EXPECT_EQ(probe.Poll(), NetTask::kResultRunning);
  // The two steps add up to 4999 and then 5000 ms, so the probe fails as soon as the elapsed time
  // equals the time-out, not one millisecond later.
  clock.Advance(NetQoServiceLookupTask::kDefaultTimeoutMs - 1);
  EXPECT_EQ(probe.Poll(), NetTask::kResultRunning) << "a millisecond short of the time-out";
  clock.Advance(1);
  EXPECT_EQ(probe.Poll(), NetTask::kResultFailure) << "the time-out has passed";
  EXPECT_EQ(probe.GetStage(), NetQoServiceLookupTask::kStageRequestSent) << "the time-out failed it, not the worker";
}

TEST_F(NetQoServiceLookupTaskTest, TheProbedHostAndPortAreSettings) {
  ::test::TempFolder folder;
  const std::string path = folder.Path() + "/settings.ini";
  // Nothing has been written to this path yet. Null means that no probe is configured, so a caller
  // must check the result before starting it.
  EXPECT_EQ(NetQoServiceLookupTask::CreateFromSettings(path, 5000), nullptr) << "no host set: no probe";
  EXPECT_EQ(NetQoServiceLookupTask::CreateFromSettings("", 5000), nullptr) << "no settings file";
  platform::SettingsFile settings(path);
  ASSERT_TRUE(settings.WriteString(NetQoServiceLookupTask::kSettingsKey, NetQoServiceLookupTask::kHostSetting, ""));
  EXPECT_EQ(NetQoServiceLookupTask::CreateFromSettings(path, 5000), nullptr) << "an empty host is none";

  LoopbackHttpServer server(Tls(LoopbackHttpServer::Certificate::kGood));
  server.Answer("HTTP/1.0 200 OK\r\n\r\n");
  ASSERT_TRUE(NetQoServiceLookupTask::AddTrustedAuthority(server.AuthorityPem()));
  ASSERT_TRUE(settings.WriteString(NetQoServiceLookupTask::kSettingsKey, NetQoServiceLookupTask::kHostSetting, "localhost"));
  // 70000 is above 65535, the highest port number. Narrowed to 16 bits it would become 4464, a
  // usable but wrong port, so the value must be checked before it is converted.
  ASSERT_TRUE(settings.WriteDword(NetQoServiceLookupTask::kSettingsKey, NetQoServiceLookupTask::kPortSetting, 70000));
  EXPECT_EQ(NetQoServiceLookupTask::CreateFromSettings(path, 5000), nullptr) << "no such port";
  ASSERT_TRUE(settings.WriteDword(NetQoServiceLookupTask::kSettingsKey, NetQoServiceLookupTask::kPortSetting, server.Port()));
  // The caller owns the probe that is returned and has to delete it.
  std::unique_ptr<NetQoServiceLookupTask> probe(NetQoServiceLookupTask::CreateFromSettings(path, 5000));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(RunProbe(*probe), NetTask::kResultSuccess) << "the set host and port answer";
}

}  // namespace
}  // namespace zyn
