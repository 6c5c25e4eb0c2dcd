// Hands arbitrary discovery datagrams to LAN session discovery as if they had come from a
// station on the network: the kit runs single-threaded over the recording socket driver
// (no real socket is opened), with a DOCore whose session discovery holds the local
// session's description and a search in progress. The first input byte picks the case:
// bit 0 makes this station the session's master (so probes are answered), bit 1 seals the
// rest of the input first (so the fuzzer reaches the probe and answer parsing past the
// cipher and the digest), bit 2 sends the rest as an answer to the last probe (type 2 and
// its id before the bytes). No crash, no hang, no access outside the buffers, no name
// lookup.
//   cmake --build build/fuzz --target fuzz_lan_discovery
//   build/fuzz/fuzz/fuzz_lan_discovery -max_total_time=300 -max_len=1100 -detect_leaks=0 /tmp/corpus-lan

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/discovery/LANDiscoverySettings.h"
#include "net/objects/discovery/LANSessionDiscovery.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/urls/StationURL.h"
#include "tests/support/RecordingSocketDriver.h"

namespace {

constexpr size_t kMaxDatagram = 1100;
constexpr uint8_t kMaster = 0x1;
constexpr uint8_t kSealed = 0x2;
constexpr uint8_t kAnswer = 0x4;
/// Each run's search: the kit's clock moves only past its end, after the datagram.
constexpr uint32_t kSearchMs = 1000;

class SteppedClock : public Corvane::KitTimeSource {
 public:
  uint64_t ReadMilliseconds() override { return now; }
  uint64_t now = 1000;
};

struct DiscoveringStation {
  DiscoveringStation() {
    fuzz_net::DiscardEventLog();
    Corvane::SetKitTimeSource(&clock);
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    Corvane::SetThreadedMode(false);
    Corvane::SetSocketDriver(&driver);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    Corvane::GetLANDiscoverySettings().port = driver.boundPort;
    Corvane::GetLANDiscoverySettings().broadcastAddress = u"127.0.0.1";
    core = Corvane::Core::Acquire();
    doCore = new Corvane::DOCore;
    lan = new Corvane::LANSessionDiscovery;
    Corvane::SessionDiscoveryTable& table = doCore->GetSessionDiscoveryTable();
    table.AddProtocol(lan, true);
    Corvane::SessionDescription& local = table.GetDescription();
    local.SetProductName(u"VN9");
    local.SetSessionName(u"harbour");
    local.SetHostURL(u"prudp:/address=127.0.0.1;port=3074");
    local.SetAttribute(u"MapID", u"3");
    table.SetHasSession(true);
  }

  SteppedClock clock;
  test_support::RecordingSocketDriver driver;
  Corvane::Core* core = nullptr;
  Corvane::DOCore* doCore = nullptr;
  Corvane::LANSessionDiscovery* lan = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DiscoveringStation* station = new DiscoveringStation;  // lives for the process
  if (size == 0 || size > kMaxDatagram) return 0;
  const uint8_t mode = data[0];
  Corvane::SessionDiscoveryTable& table = station->doCore->GetSessionDiscoveryTable();
  table.SetSessionMaster((mode & kMaster) != 0);

  std::vector<Corvane::SessionDescription> found;
  auto* search = new Corvane::CallContext;
  table.DiscoverSessions(*search, &found, (mode & kMaster) != 0 ? &Corvane::SessionDiscoveryTable::IsSameProduct : nullptr,
                         kSearchMs);

  auto* datagram = new Corvane::Buffer(static_cast<uint32_t>(size));
  if ((mode & kAnswer) != 0) {
    Corvane::ByteStream out(datagram);
    out.AppendValue(Corvane::LANSessionDiscovery::kResponse);
    out.AppendValue(station->lan->GetLastProbeId());
  }
  if (size > 1) datagram->Write(data + 1, static_cast<uint32_t>(size - 1));
  if ((mode & kSealed) != 0) station->lan->Seal(*datagram);
  const Corvane::StationURL sender(u"prudp:/address=127.0.0.9;port=4000", Corvane::InetAddress::Lookup::kDottedOnly);
  station->lan->ProcessDatagram(*datagram, sender);
  datagram->Release();

  // A record read from the wire always fits the wire again.
  for (const Corvane::SessionDescription& description : found) {
    Corvane::ByteStream again;
    if (!description.Write(again)) std::abort();
  }
  // The search ends and its time-limit job goes, so runs leave nothing queued behind.
  station->clock.now += kSearchMs;
  station->core->GetScheduler()->Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  if (search->GetState() != Corvane::CallContext::kSucceeded) std::abort();
  search->Release();
  station->driver.calls.clear();
  return 0;
}
