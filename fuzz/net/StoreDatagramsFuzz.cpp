// Datagrams of any bytes into the store transport's receive path: a peer and a user that is
// not one send them to the local user, whose socket context then receives until nothing
// waits, before and after the store's callbacks. No crash, no read past a
// buffer, and every packet handed on fits the kit's buffer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/net/store/SteamSocketContext.h"
#include "net/transport/sockets/SocketDriver.h"
#include "platform/store/InProcessStore.h"

namespace {

constexpr uint64_t kLocal = 0x0110000100000011ull;
constexpr uint64_t kPeer = 0x0110000101020304ull;
constexpr uint64_t kStranger = 0x0110000100000099ull;
// The first byte of each piece: its length's low bits and which user sends it.
constexpr uint8_t kSenderBit = 0x80;
constexpr uint32_t kKitBuffer = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::InProcessStore hub;
  platform::InProcessStore::User& local = hub.AddUser(kLocal);
  platform::InProcessStore::User& peer = hub.AddUser(kPeer);
  platform::InProcessStore::User& stranger = hub.AddUser(kStranger);
  Corvane::SteamSocketContext::Open(local);
  Corvane::SteamSocketContext& context = *Corvane::SteamSocketContext::Get();
  context.AddPeer(kPeer, false);
  size_t at = 0;
  while (at < size) {
    const uint8_t head = data[at++];
    // Lengths up to 1200 bytes and past it, from the head and the next byte.
    size_t length = static_cast<size_t>(head & 0x7F) * 10;
    if (at < size) length += data[at++];
    if (length > size - at) length = size - at;
    platform::InProcessStore::User& sender = (head & kSenderBit) != 0 ? stranger : peer;
    sender.SendPacket(kLocal, data + at, static_cast<uint32_t>(length), 0);
    at += length;
  }
  uint8_t buffer[kKitBuffer];
  Corvane::SocketDriver::AddressRecord from;
  uint32_t received = 0;
  // Before the callbacks only the peer's packets reach the kit; once they ran, the stranger's
  // session request has made it a peer too.
  const uint32_t peerAddress = Corvane::SteamSocketContext::AddressOf(kPeer);
  const uint32_t strangerAddress = Corvane::SteamSocketContext::AddressOf(kStranger);
  for (const bool callbacksRan : {false, true}) {
    if (callbacksRan) local.RunCallbacks();
    while (context.Receive(buffer, sizeof buffer, from, received) == Corvane::SocketDriver::kDone) {
      const bool known = from.address == peerAddress || (callbacksRan && from.address == strangerAddress);
      if (received > sizeof buffer || !known) std::abort();
    }
  }
  Corvane::SteamSocketContext::Close();
  return 0;
}
