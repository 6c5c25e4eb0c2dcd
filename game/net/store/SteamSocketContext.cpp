/*
 * Carries the kit's datagrams inside store packets and runs connectivity tests over the same
 * channel, all from one process-wide context. Lobby members and accepted requesters go into
 * peers_, which decides whom Send can reach and whose payloads Receive hands on. A probed user
 * waits in tests_ until Receive sees a bare marker from it or PollTests finds its session active.
 * Open comes first, then SetUpPeers; BeginTests has to precede StartTest because it empties the
 * list of tests.
 */
#include "game/net/store/SteamSocketContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/text/String.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {
namespace {

SteamSocketContext* g_context = nullptr;

constexpr uint32_t kAddressParts = 4;
constexpr uint32_t kLargestPart = 255;
constexpr uint32_t kBitsPerPart = 8;

// The size is tested first, so a packet of 0 or 1 bytes is refused before its bytes are read.
bool HasMarker(const uint8_t* bytes, uint32_t size) {
  return size >= SteamSocketContext::kMarkerBytes && bytes[0] == SteamSocketContext::kMarker &&
         bytes[1] == SteamSocketContext::kMarker;
}

}  // namespace

SteamSocketContext::SteamSocketContext(platform::StoreNetworking& store)
    : store_(store), mainThread_(std::this_thread::get_id()) {
  store_.SetPeerListener(this);
}

SteamSocketContext::~SteamSocketContext() {
  // The listener is cleared before the loop: a callback during it could otherwise change peers_
  // while it is walked, and the store would keep a pointer to a destroyed object.
  store_.SetPeerListener(nullptr);
  for (const Peer& peer : peers_) store_.CloseSession(peer.user);
}

void SteamSocketContext::Open(platform::StoreNetworking& store) {
  // A second Open keeps the existing context and the store it was built on; the new argument is
  // ignored.
  if (g_context == nullptr) g_context = new SteamSocketContext(store);
}

void SteamSocketContext::Close() {
  delete g_context;
  g_context = nullptr;
}

SteamSocketContext* SteamSocketContext::Get() { return g_context; }

void SteamSocketContext::FormatAddress(uint32_t address, char* text) {
  // The longest text, four times 255 with three dots, is 15 characters, so with its terminator it
  // just fills the 16 bytes.
  std::snprintf(text, 16, "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu, (address >> 8) & 0xFFu,
                address & 0xFFu);
}

// The output is written only after the whole text has matched, so a caller's value survives a
// false return.
bool SteamSocketContext::ParseAddress(const char16_t* text, uint32_t& address) {
  if (text == nullptr) return false;
  uint32_t value = 0;
  for (uint32_t part = 0; part < kAddressParts; ++part) {
    if (part != 0 && *text++ != u'.') return false;
    uint32_t number = 0;
    uint32_t digits = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
      number = number * 10 + static_cast<uint32_t>(*text - u'0');
      // Checking at each digit keeps the number small: 256 stops at its third digit and 0007 at
      // its fourth, while 007 passes as 7.
      if (++digits > 3 || number > kLargestPart) return false;
    }
    if (digits == 0) return false;
    // Earlier parts move up one byte for each new one: the parts 1, 2, 3, 4 build 0x01, 0x0102,
    // 0x010203 and finally 0x01020304.
    value = (value << kBitsPerPart) | number;
  }
  if (*text != u'\0') return false;
  address = value;
  return true;
}

// The pointer leads into peers_, so it holds only until a peer is added or removed.
SteamSocketContext::Peer* SteamSocketContext::FindPeer(uint64_t user) {
  auto it = std::find_if(peers_.begin(), peers_.end(), [user](const Peer& peer) { return peer.user == user; });
  return it != peers_.end() ? &*it : nullptr;
}

void SteamSocketContext::SetUpPeers(uint64_t lobby, uint16_t port) {
  const uint64_t self = store_.GetUserId();
  std::vector<uint64_t> members;
  const int32_t count = store_.GetMemberCount(lobby);
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t member = store_.GetMemberByIndex(lobby, i);
    if (member != self && member != 0) members.push_back(member);
  }
  // With no other member in the lobby the present peers stay as they are; only the port below
  // changes.
  if (!members.empty()) {
    peers_.clear();
    for (uint64_t member : members) AddPeer(member, true);
  }
  localPort_ = port;
}

bool SteamSocketContext::AddPeer(uint64_t user, bool query) {
  if (FindPeer(user) != nullptr) return false;
  // The peer is listed before the callbacks run, so a session request from the same user arriving
  // in them finds it instead of adding it a second time.
  peers_.push_back({user, true, static_cast<uint32_t>(GetKitTime())});
  if (query) {
    store_.RunCallbacks();
    platform::StoreNetworking::SessionState state;
    store_.GetSessionState(user, &state);
  }
  return true;
}

void SteamSocketContext::RemovePeer(uint64_t user, bool close) {
  auto it = std::find_if(peers_.begin(), peers_.end(), [user](const Peer& peer) { return peer.user == user; });
  if (it == peers_.end()) return;
  if (close) store_.CloseSession(user);
  peers_.erase(it);
}

void SteamSocketContext::OnSessionRequest(uint64_t user) {
  if (Peer* peer = FindPeer(user)) {
    store_.AcceptSession(user);
    peer->inUse = true;
    return;
  }
  if (!store_.AcceptSession(user)) return;
  // Without the query, AddPeer does not run the store's callbacks again from inside this one.
  AddPeer(user, false);
  platform::StoreNetworking::SessionState state;
  store_.GetSessionState(user, &state);
}

void SteamSocketContext::OnConnectFail(uint64_t user, uint8_t /*error*/) {
  while (FindPeer(user) != nullptr) RemovePeer(user, true);
}

uint32_t SteamSocketContext::Send(const void* data, uint32_t length, const SocketDriver::AddressRecord& to,
                                  uint32_t& sent) {
  sent = 0;
  // An oversized packet is refused whole, never cut: 1198 bytes still fit beside the marker, 1199
  // do not.
  if (length > kMaxPacketBytes) return SocketDriver::kFailed;
  uint8_t datagram[kMaxDatagramBytes];
  datagram[0] = kMarker;
  datagram[1] = kMarker;
  if (length != 0) std::memcpy(datagram + kMarkerBytes, data, length);
  auto it = std::find_if(peers_.begin(), peers_.end(), [&to](const Peer& peer) { return AddressOf(peer.user) == to.address; });
  if (it == peers_.end()) return SocketDriver::kFailed;
  if (!store_.SendPacket(it->user, datagram, length + kMarkerBytes, kChannel)) return SocketDriver::kFailed;
  it->inUse = true;
  // The marker is left out of the count the kit sees: 100 bytes travel as 102 and are reported as
  // 100.
  sent = length;
  return SocketDriver::kDone;
}

bool SteamSocketContext::IsPacketWaiting() {
  uint32_t size = 0;
  return store_.IsPacketAvailable(&size, kChannel);
}

uint32_t SteamSocketContext::Receive(void* buffer, uint32_t capacity, SocketDriver::AddressRecord& from,
                                     uint32_t& received) {
  received = 0;
  // One byte more than a datagram may hold: a longer packet shows itself and is dropped.
  uint8_t datagram[kMaxDatagramBytes + 1];
  // Packets that are not for the kit are consumed and the loop goes on, so one call may read
  // several before it returns a payload.
  while (IsPacketWaiting()) {
    uint32_t size = 0;
    uint64_t sender = 0;
    if (!store_.ReadPacket(datagram, sizeof datagram, &size, &sender, kChannel)) return SocketDriver::kFailed;
    if (size > kMaxDatagramBytes || !HasMarker(datagram, size)) continue;
    const bool probe = size == kMarkerBytes;
    // A bare marker is an answer only while its sender has a pending test. This comes before the
    // peer check, so a tested lobby member need not be a peer.
    if (probe && std::any_of(tests_.begin(), tests_.end(), [sender](const PendingTest& t) { return t.user == sender; })) {
      AnswerTest(sender);
      continue;
    }
    if (FindPeer(sender) == nullptr) {
      store_.CloseSession(sender);
      continue;
    }
    const uint32_t payload = size - kMarkerBytes;
    if (payload > capacity) continue;  // the kit's buffer cannot hold it: dropped whole
    if (payload != 0) std::memcpy(buffer, datagram + kMarkerBytes, payload);
    from.address = AddressOf(sender);
    // The store names a sender by user id alone, so every packet is reported with the port
    // recorded by SetUpPeers.
    from.port = localPort_;
    received = payload;
    return SocketDriver::kDone;
  }
  return SocketDriver::kInProgress;
}

void SteamSocketContext::RunCallbacksOnMainThread() {
  if (std::this_thread::get_id() == mainThread_) store_.RunCallbacks();
}

void SteamSocketContext::BeginTests(CallContext* call) {
  tests_.clear();
  testCall_ = call;
}

bool SteamSocketContext::StartTest(uint64_t lobby, uint32_t address, ConnectivityTestRecord& candidate) {
  const int32_t count = store_.GetMemberCount(lobby);
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t member = store_.GetMemberByIndex(lobby, i);
    if (member == 0 || AddressOf(member) != address) continue;
    const uint8_t probe[kMarkerBytes] = {kMarker, kMarker};
    store_.SendPacket(member, probe, kMarkerBytes, kChannel);
    // The candidate is kept by pointer, so its record must stay in place until the test is
    // answered or the tests are forgotten.
    tests_.push_back({member, GetKitTimeNow(), &candidate});
    return true;
  }
  return false;
}

void SteamSocketContext::FailTests() {
  tests_.clear();
  // The call is taken out before it completes, so a later FailTests finds none and cannot complete
  // it twice.
  CallContext* call = testCall_;
  testCall_ = nullptr;
  if (call != nullptr && call->GetState() == CallContext::kCallInProgress) call->SetFailure(Result(kOutcomeUnknown));
}

void SteamSocketContext::AnswerTest(uint64_t user) {
  auto it = std::find_if(tests_.begin(), tests_.end(), [user](const PendingTest& t) { return t.user == user; });
  if (it == tests_.end()) return;
  char text[16];
  FormatAddress(AddressOf(user), text);
  StationURL url(u"prudp:/");
  url.SetAddress(String(text).GetText());
  it->candidate->resultURL = url;
  it->candidate->result = 0;
  // The value is the time in milliseconds since the probe: started at 1000 and answered at 1080
  // gives 80.
  it->candidate->value = static_cast<uint32_t>(Time::Subtract(GetKitTimeNow(), it->started));
  tests_.erase(it);
  // The call succeeds with the last answer only; with two tests pending, the first answer just
  // shortens the list.
  if (!tests_.empty()) return;
  CallContext* call = testCall_;
  testCall_ = nullptr;
  if (call != nullptr && call->GetState() == CallContext::kCallInProgress) call->SetSuccess(Result(kOutcomeSuccess));
}

void SteamSocketContext::PollTests() {
  const Time now = GetKitTimeNow();
  // Answers remove entries: walk a copy of the users.
  std::vector<PendingTest> pending = tests_;
  for (const PendingTest& test : pending) {
    platform::StoreNetworking::SessionState state;
    // The limit is exclusive: a test 25000 ms old still waits, one of 25001 fails. One such test
    // fails the whole call, whatever the others would have answered.
    if (!store_.GetSessionState(test.user, &state) || state.error != 0 ||
        Time::Subtract(now, test.started) > kTestTimeoutMs) {
      FailTests();
      return;
    }
    // An active session counts as an answer even if no probe packet has come back.
    if (state.active) AnswerTest(test.user);
  }
}

}  // namespace Corvane
