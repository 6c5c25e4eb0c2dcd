// Any stream payload received by the object-duplication protocol from a known station (or
// the local one) and processed in its job against a store of stations and test objects:
// updates, deletions, actions, calls and their answers, fetches, bundles (their messages
// queued and run), DOPROTOCOL calls of the duplicated-object protocol server, join and
// participant messages, end of stream. No crash, no hang, no access beyond the received
// bytes.
//
// Input: the first byte picks whether a valid checksum is appended (so most inputs get
// past the frame check), the source station (0: none, then 1-4) and whether the core is
// closing; the rest is the payload.

#include <cstdint>

#include "fuzz/net/DiscardedEventLog.h"
#include "fuzz/net/ObjDupWorld.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/streams/Buffer.h"

namespace {

constexpr uint8_t kAppendChecksum = 0x01;
constexpr uint8_t kStationShift = 1;
constexpr uint8_t kStationMask = 0x07;
constexpr uint8_t kClosing = 0x10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  fuzz_net::ObjDupWorld world;
  if ((mode & kClosing) != 0) Corvane::DOCore::GetInstance()->GetCoreState().SetState(Corvane::SystemComponent::kTerminating, true);
  const uint32_t station = (mode >> kStationShift) & kStationMask;
  auto* buffer = new Corvane::Buffer;
  buffer->Write(data + 1, static_cast<uint32_t>(size - 1));
  if ((mode & kAppendChecksum) != 0) buffer->AppendChecksum(0);
  world.GetProtocols().GetProtocol().OnReceive(
      station >= 1 && station <= fuzz_net::kStations ? fuzz_net::Station(station) : Corvane::DOHandle(), buffer);
  buffer->Release();
  world.RunReady();
  Corvane::DOCore::GetInstance()->GetCoreState().SetState(Corvane::SystemComponent::kReady, true);
  return 0;
}
