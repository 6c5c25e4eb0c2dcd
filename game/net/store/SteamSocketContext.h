#pragma once
// The state of the store's peer-to-peer socket while it is open: the peers (the members of
// the session's lobby, and users whose session requests were accepted), the connectivity
// tests waiting for a probe's answer, and the port the kit uses. The kit's datagrams travel
// as store packets behind a two-byte marker; a packet of the marker alone is a probe.
//
//   Corvane::SteamSocketContext::Open(store);      // the socket's open
//   context->SetUpPeers(lobby, kitPort);            // the lobby's members become peers
//   context->Send(packet, size, address, sent);     // to the peer of the address
//   context->Receive(buffer, capacity, from, got);  // the next kit packet of a peer
//   Corvane::SteamSocketContext::Close();
//
// A station's address is the low 32 bits of its user id. The kit's transport calls it from
// one thread at a time; the store's callbacks run only from the main thread's select.

#include <cstdint>
#include <thread>
#include <vector>

#include "net/kit/time/Time.h"
#include "net/transport/sockets/SocketDriver.h"
#include "platform/store/StoreNetworking.h"

namespace Corvane {

class CallContext;
struct ConnectivityTestRecord;

class SteamSocketContext final : public platform::StoreNetworking::PeerListener {
 public:
  /// The marker before every kit packet, and the size of a probe.
  static constexpr uint8_t kMarker = 0x3F;
  static constexpr uint32_t kMarkerBytes = 2;
  /// The largest datagram, and so the largest kit packet.
  static constexpr uint32_t kMaxDatagramBytes = 1200;
  static constexpr uint32_t kMaxPacketBytes = kMaxDatagramBytes - kMarkerBytes;
  static constexpr int32_t kChannel = 0;
  /// A connectivity test fails once this has passed without an answer.
  static constexpr int64_t kTestTimeoutMs = 25000;

  struct Peer {
    uint64_t user;
    bool inUse;
    uint32_t addedMs;
  };
  struct PendingTest {
    uint64_t user;
    Time started;
    ConnectivityTestRecord* candidate;
  };

  /// Opens the process's context over the store (nothing when one is open).
  static void Open(platform::StoreNetworking& store);
  /// Closes every peer's session and forgets the context.
  static void Close();
  /// The open context, or null.
  static SteamSocketContext* Get();

  /// The station address of a user id: its low 32 bits.
  static uint32_t AddressOf(uint64_t user) { return static_cast<uint32_t>(user); }
  /// "a.b.c.d" of the address, most significant byte first, into a buffer of 16.
  static void FormatAddress(uint32_t address, char* text);
  /// Reads "a.b.c.d" with four numbers 0 to 255; false for anything else.
  static bool ParseAddress(const char16_t* text, uint32_t& address);

  /// The lobby's members other than the local user become the peers (when there is one), and
  /// the kit's port is recorded.
  void SetUpPeers(uint64_t lobby, uint16_t port);
  /// A new peer; false when the user is one already. `query` runs the store's callbacks and
  /// asks for the session state first, which opens the session.
  bool AddPeer(uint64_t user, bool query);
  /// The user is no longer a peer; `close` closes its session first.
  void RemovePeer(uint64_t user, bool close);
  const std::vector<Peer>& GetPeers() const { return peers_; }
  uint16_t GetLocalPort() const { return localPort_; }

  /// The socket's send: 0 sent, 1 no peer of the address or refused by the store.
  uint32_t Send(const void* data, uint32_t length, const SocketDriver::AddressRecord& to, uint32_t& sent);
  /// The socket's receive: 0 a kit packet of a peer, 1 a failed read, 2 nothing more waits.
  uint32_t Receive(void* buffer, uint32_t capacity, SocketDriver::AddressRecord& from, uint32_t& received);
  bool IsPacketWaiting();
  /// Runs the store's callbacks when called from the thread that opened the context.
  void RunCallbacksOnMainThread();

  /// The call that the connectivity tests complete: succeeded once every probe is answered,
  /// failed at the first that cannot be (null: none runs).
  void BeginTests(CallContext* call);
  /// Probes the lobby member of the address for the candidate; false when none matches.
  bool StartTest(uint64_t lobby, uint32_t address, ConnectivityTestRecord& candidate);
  /// Fails the running tests' call and forgets them.
  void FailTests();
  /// Asks the store about every pending test: failed at the first error or time-out.
  void PollTests();
  size_t GetPendingTestCount() const { return tests_.size(); }

  void OnSessionRequest(uint64_t user) override;
  void OnConnectFail(uint64_t user, uint8_t error) override;

 private:
  explicit SteamSocketContext(platform::StoreNetworking& store);
  ~SteamSocketContext() override;

  Peer* FindPeer(uint64_t user);
  /// The test of the user answered: its candidate takes the user's URL and the time taken.
  void AnswerTest(uint64_t user);

  platform::StoreNetworking& store_;
  std::thread::id mainThread_;
  std::vector<Peer> peers_;
  std::vector<PendingTest> tests_;
  CallContext* testCall_ = nullptr;
  uint16_t localPort_ = 0;
};

}  // namespace Corvane
