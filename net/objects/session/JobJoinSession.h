#pragma once
// The joining station's side of a join: it connects to the host, probes the session's
// participants when a connectivity tester asks for it, sends its join request and, on the
// welcome, waits until the session, the well-known objects, its own station object, a
// usable connection to the host and every class's ID generator are here. A redirect
// starts it again at the session master (at most kMaxRedirects times); a denial or any
// failure disconnects and stops the protocol. The caller's call context completes with
// the outcome.
//
//   auto* job = new Corvane::JobJoinSession(stationManager, urls, call.GetRegisterKey());
//   scheduler.Queue(job);

#include <cstdint>
#include <vector>

#include "net/kit/core/ProductInfo.h"
#include "net/kit/errors/Result.h"
#include "net/kit/jobs/StepSequenceJob.h"
#include "net/objects/protocol/JoinSide.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class CallContext;
class PRUDPEndPoint;
class StationManager;

class JobJoinSession final : public StepSequenceJob, public JoinJob {
 public:
  /// Join outcomes.
  static constexpr uint32_t kJoinFailed = 0x8006000Bu;
  static constexpr uint32_t kJoinDenied = 0x8006000Cu;
  static constexpr uint32_t kConnectivityTestFailed = 0x8006000Du;
  static constexpr uint32_t kNoOutcome = 0x8006000Eu;
  /// What arrived from the host.
  enum Response : uint8_t {
    kNone = 0,
    kWelcome = 1,
    kRedirect = 2,
    kDenied = 3,
    kParticipants = 4,
    kParticipantsRefused = 5
  };
  /// Redirects followed before the join fails: two stations naming each other would
  /// otherwise send it back and forth for ever.
  static constexpr uint32_t kMaxRedirects = 8;
  static constexpr uint32_t kPollMs = 50;
  static constexpr uint32_t kTestPollMs = 250;
  static constexpr uint32_t kResponseLimitMs = 10000;
  static constexpr uint32_t kTestLimitMs = 5000;
  /// The kit's version and build words, which a host compares before it lets a station join.
  static constexpr uint32_t kKitVersion = NetKitProductInfo::kVersion;
  static constexpr uint32_t kKitBuild = NetKitProductInfo::kBuild;

  JobJoinSession(StationManager& stations, const StationURLList& urls, uint32_t callerKey);
  ~JobJoinSession() override;
  const char16_t* GetName() const override { return u"JobJoinSession"; }

  void OnJoinResponse(uint8_t response, uint32_t first, uint32_t second) override;
  void RedirectTo(const String& url) override;
  void OnParticipantsResponse(ByteStream& message, bool participating) override;

  void InitiateConnection();
  void ProcessConnectionResult();
  void InitiateConnectivityTests();
  void TestConnection();
  void SendJoinRequest();
  void WaitForResponse();
  void ProcessWelcome();
  void WaitForJoinTermination();
  void JoinSuccess();
  void JoinFailed();
  void ConnectivityTestFailed();
  void JoinDenied();
  void InitiateDisconnect();
  void CompleteDisconnect();
  void CompleteJob();

  const Result& GetOutcome() const { return outcome_; }
  uint8_t GetResponse() const { return response_; }
  const StationURLList& GetURLs() const { return urls_; }
  uint32_t GetRedirects() const { return redirects_; }
  PRUDPEndPoint* GetEndPoint() const { return endPoint_; }

  /// Every URL gets the kit's default port when it has none, and the DO stream's type and id.
  static void Normalise(StationURLList& urls);

 private:
  void ReleaseEndPoint();
  /// In the routed connection mode: the host becomes the relay of every other connection.
  void RouteThroughHost();

  StationManager& stations_;
  StationURLList urls_;
  PRUDPEndPoint* endPoint_ = nullptr;
  bool redirect_ = false;
  uint8_t response_ = kNone;
  uint32_t callerKey_;
  CallContext* call_;
  ConnectivityTestList participants_;
  Result outcome_{kNoOutcome};
  uint32_t redirects_ = 0;
  uint64_t welcomedAt_ = 0;
};

}  // namespace Corvane
