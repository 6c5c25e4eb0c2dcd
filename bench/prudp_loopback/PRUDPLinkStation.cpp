/*
 * Carries the benchmark's messages over PRUDP with the kit in threaded mode. Construction installs
 * the lossy socket driver and the kit's settings and then acquires the core; Open builds a
 * loopback station on top, which publishes its port as receiver or connects to that port as
 * sender. Arriving messages reach the handler, which tallies them and, on an echoing receiver,
 * sends them back. Rate changes and counter reads take the main lock because the transport has a
 * thread of its own. Teardown runs in the reverse order of setup.
 */
#include "bench/prudp_loopback/PRUDPLinkStation.h"

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/transport/prudp/EndPoint.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "tests/net/transport/PRUDPLoopback.h"
#include "tests/support/LossySocketDriver.h"

namespace prudp_bench {
namespace {

/// Tallies what arrives and, as an echo, sends each message back where it came from.
class TallyingHandler : public Corvane::EndPointEventHandler {
 public:
  TallyingHandler(Tally& tally, bool echo) : tally_(tally), echo_(echo) {}
  void OnData(Corvane::EndPoint* endPoint, Corvane::Buffer* message) override {
    tally_.Take(message->GetData(), message->GetLength());
    if (!echo_) return;
    Corvane::Result result;
    static_cast<Corvane::PRUDPEndPoint*>(endPoint)->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
  }
  void OnFault(Corvane::EndPoint*, uint32_t) override {}
  void OnDisconnect(Corvane::EndPoint*) override {}

 private:
  Tally& tally_;
  bool echo_;
};

class PRUDPLinkStation : public LinkStation {
 public:
  PRUDPLinkStation(LinkRole role, bool echo, LinkShared& shared)
      : role_(role),
        shared_(shared),
        handler_(role == kReceiver ? shared.atReceiver : shared.atSender, role == kReceiver && echo),
        driver_(LossSeedOf(role)),
        previous_(Corvane::SetSocketDriver(&driver_)) {
    // Modes, bind address and driver are all in place before the core is acquired, so whatever it
    // sets up already finds them.
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(true);
    Corvane::SetThreadedMode(true);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    Corvane::Core::Acquire();
  }
  ~PRUDPLinkStation() override {
    // The end point goes back through the station's stream, so this has to come before the station
    // is reset.
    if (endPoint_ != nullptr) station_->stream.ReleaseEndPoint(endPoint_);
    // Reset by hand, since members are destroyed only after this body, when the driver has been
    // swapped out and the core released.
    station_.reset();
    Corvane::SetSocketDriver(previous_);
    Corvane::Core::ReleaseInstance();
  }

  bool Open() override {
    // The receiver's handler is given to the station; the sender's is attached to its end point
    // below, before connecting, so no event finds it without one.
    station_ = std::make_unique<prudp_test::LoopbackStation>(role_ == kReceiver ? &handler_ : nullptr);
    station_->transport.Start();
    if (role_ == kReceiver) {
      shared_.receiverPort = station_->port;
      return true;
    }
    endPoint_ = station_->stream.CreateEndPoint(
        prudp_test::PRUDPPair::URLOf(Corvane::InetAddress(u"127.0.0.1", shared_.receiverPort.load())));
    endPoint_->SetEventHandler(&handler_);
    Corvane::Result result;
    endPoint_->Connect(result, nullptr, nullptr, nullptr, nullptr, kConnectTimeoutMs);
    return result.IsSuccess();
  }
  void SetLoss(double loss) override {
    Corvane::MainLockHold hold;
    driver_.dropRate = loss;
  }
  bool Send(const std::vector<uint8_t>& bytes) override {
    auto* message = new Corvane::Buffer(static_cast<uint32_t>(bytes.size()));
    message->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Corvane::Result result;
    endPoint_->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
    // Gives up this function's own reference whether or not the send succeeded; the message is not
    // touched afterwards.
    message->Release();
    return result.IsSuccess();
  }
  StationCounters Close() override {
    // The station lives on until the destructor, so the totals are read under the lock.
    Corvane::MainLockHold hold;
    auto& statistics = station_->transport.GetStatistics();
    return {statistics.Get(Corvane::TransportStatistics::kReliableRexmit).GetTotal(),
            statistics.Get(Corvane::TransportStatistics::kPacketsSent).GetTotal()};
  }

 private:
  LinkRole role_;
  LinkShared& shared_;
  TallyingHandler handler_;  // outlives the station, whose thread may still call it
  test_support::LossySocketDriver driver_;
  Corvane::SocketDriver* previous_;
  std::unique_ptr<prudp_test::LoopbackStation> station_;
  Corvane::PRUDPEndPoint* endPoint_ = nullptr;
};

}  // namespace

std::unique_ptr<LinkStation> MakePRUDPStation(LinkRole role, bool echo, LinkShared& shared) {
  return std::make_unique<PRUDPLinkStation>(role, echo, shared);
}

}  // namespace prudp_bench
