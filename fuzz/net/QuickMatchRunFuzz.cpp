// A quick match driven by the input: its criteria, the online options, the modes' weights and
// maps, then a sequence of steps (session events in any stage, frames, time passing, cancels,
// the session accepting or refusing, found lists of any length, any session state). No
// crash, no hang, no found session asked for past the list; every run sends at most one
// outcome, with its telemetry, and the session's protocol is gone once it has.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/camera/CameraHostServices.h"
#include "engine/core/statics/Service.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"
#include "game/net/session/matching/QuickMatchSession.h"

namespace {

/// The input's bytes, then zeros.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Past the end this hands out 0 without moving `at_`, so setup code can read a fixed layout from
  // an input of any length.
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // Low byte first: bytes 01 02 00 00 give 0x0201, which is 513. An input that ends inside a word
  // leaves the upper bytes 0.
  uint32_t Word() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(Next()) << (8 * i);
    return word;
  }
  // True once the last byte is taken, before any padding zero is handed out, so no step starts on
  // padding alone.
  bool AtEnd() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Time stands still unless a step moves `nowMs`; both millisecond readings return it, so the same
// input replays with the same timing.
class Clock final : public zyn::CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return nowMs; }
  uint32_t FrameTimeMs() override { return nowMs; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const zyn::Instance& /*player*/) override { return 0.0f; }
  float DisplayAspectRatio() override { return 1.0f; }
  uint32_t nowMs = 0;
};

class Data final : public zyn::MatchmakingServices {
 public:
  bool MigratesAtLevelLoad() override { return false; }
  bool FindTeamRules(uint32_t /*mode*/, zyn::TeamRules& /*rules*/) override { return false; }
  float QuickMatchSeconds() override { return timeLimit; }
  float QuickMatchRetrySeconds() override { return retry; }
  uint32_t QuickMatchSearchCount() override { return searchCount; }
  uint32_t CollectGameModeWeights(zyn::GameModeWeight* out, uint32_t capacity) override {
    // Claims more than it has room for when the input says so: only `capacity` are written.
    for (uint32_t i = 0; i < weights.size() && i < capacity; ++i) out[i] = weights[i];
    return static_cast<uint32_t>(weights.size());
  }
  // Even modes have no maps, so weighted modes that offer nothing to pick turn up next to playable
  // ones.
  uint32_t GetMapCount(uint32_t mode) override { return (mode & 1) != 0 ? mapCount : 0; }
  uint16_t GetMapId(uint32_t /*mode*/, uint32_t index) override {
    // With `mapCount` 0, asking for any map aborts, index 0 included.
    if (index >= mapCount) std::abort();
    return static_cast<uint16_t>(index);
  }
  uint8_t CurrentUserIndex() override { return 0; }
  void SendQuickMatchTelemetry(const zyn::QuickMatchTelemetry& /*record*/) override { ++telemetry; }

  float timeLimit = 0.0f;
  float retry = 0.0f;
  uint32_t searchCount = 0;
  uint32_t mapCount = 0;
  std::vector<zyn::GameModeWeight> weights;
  uint32_t telemetry = 0;
};

// Owns the protocol that was built on a reference to it, records what that protocol asks for, and
// aborts on calls out of order.
class Session final : public zyn::QuickMatchSession {
 public:
  uint16_t GetCurrentStateId() override { return state; }
  bool StartSearch(const zyn::NetSessionParams& /*criteria*/) override { return accept; }
  uint32_t GetFoundSessionCount() override { return static_cast<uint32_t>(found.size()); }
  // The pointer goes into `found` and lasts only until a step assigns a new list.
  const zyn::NetSessionParams* GetFoundSession(uint32_t index) override {
    return index < found.size() ? &found[index] : nullptr;
  }
  bool JoinSessionFromSearch(const zyn::NetSessionParams& /*params*/, uint8_t /*user*/) override { return accept; }
  bool CreateSession(const zyn::NetSessionParams& /*params*/, uint8_t /*user*/) override { return accept; }
  bool CancelCurrentOperation() override {
    // The event arrives before this call returns, so the subscriber is entered while its own
    // cancel request may still be on the stack.
    if (eventOnCancel != 0) Raise(eventOnCancel);
    return true;
  }
  bool Subscribe(uint32_t /*mask*/, Subscriber* callback) override {
    if (subscriber != nullptr) std::abort();  // one run, one subscription
    subscriber = callback;
    return true;
  }
  bool Unsubscribe(Subscriber* callback) override {
    // A callback that isn't the current one is refused and leaves the subscription in place.
    if (callback != subscriber) return false;
    subscriber = nullptr;
    return true;
  }
  void StopComLayer() override {}
  void StopQuickMatch(dtp::SessionEvent outcome) override {
    if (outcome != dtp::kQuickMatchSucceeded && outcome != dtp::kQuickMatchFailed &&
        outcome != dtp::kQuickMatchCancelled) {
      std::abort();
    }
    // The subscription must be dropped before the outcome is reported; a subscriber still set here
    // aborts, as does a second outcome.
    if (++outcomes > 1 || subscriber != nullptr) std::abort();
    // Destroys the protocol during the call. If one of its own methods made the call, that method
    // must touch no member after it returns.
    protocol.reset();
  }
  void Raise(dtp::SessionEvent event) {
    // Without a subscriber the event is dropped. The second argument is null for each event, so
    // handlers get no details.
    if (subscriber != nullptr) subscriber->Call(event, nullptr);
  }

  uint16_t state = 1;
  bool accept = true;
  dtp::SessionEvent eventOnCancel = 0;
  std::vector<zyn::NetSessionParams> found;
  Subscriber* subscriber = nullptr;
  uint32_t outcomes = 0;
  std::unique_ptr<zyn::NetSessionDiscoveryProtocol> protocol;
};

// Steps choose by remainder: byte 23 gives index 3, the finished search. The last entry is an
// outcome value, fed in here as if it were an ordinary event.
constexpr dtp::SessionEvent kEvents[] = {
    dtp::kSessionCreated,       dtp::kSessionCreateFailed, dtp::kSessionCreateCancelled,
    dtp::kSessionSearchFinished, dtp::kSessionSearchFailed, dtp::kSessionJoined,
    dtp::kSessionLeftWithReason, dtp::kSessionLeft,         dtp::kSessionPlayerJoined,
    dtp::kQuickMatchSucceeded,
};
constexpr uint32_t kEventCount = sizeof kEvents / sizeof kEvents[0];
/// Enough steps for any run; the input bounds them too.
constexpr uint32_t kMaxSteps = 4096;
// An exclusive bound: lists hold 0 to 11 sessions.
constexpr uint32_t kMaxFound = 12;
constexpr uint32_t kMaxWeights = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  Clock clock;
  Data matchmaking;
  zyn::ScopedService<zyn::CameraShellServices> useClock(zyn::CameraShellServicesSlot(), clock);
  zyn::ScopedService<zyn::MatchmakingServices> useData(zyn::MatchmakingServicesSlot(), matchmaking);

  zyn::QuickMatchCriteria criteria;
  criteria.kind = in.Next() % 5;
  criteria.modeSelection = in.Next() % 6;
  criteria.randomMode = in.Next() & 1;
  criteria.params.gameMode = in.Next();
  criteria.params.linkType = 1 + (in.Next() & 1);
  // Read as signed, so limits run from -128 to 127 and zero or negative times are covered: 0xFF
  // gives -1.
  matchmaking.timeLimit = static_cast<float>(static_cast<int8_t>(in.Next()));
  // Quarter steps: byte 6 gives 1.5 and 0xFE gives -0.5.
  matchmaking.retry = static_cast<float>(static_cast<int8_t>(in.Next())) * 0.25f;
  matchmaking.searchCount = in.Next() % 8;
  matchmaking.mapCount = in.Next() % 6;
  const uint32_t weightCount = in.Next() % kMaxWeights;
  // Takes five bytes an entry; the braces fix the order, the single byte first and then the word.
  for (uint32_t i = 0; i < weightCount; ++i) matchmaking.weights.push_back({in.Next(), in.Word()});

  // Declared after the services, so it and any protocol left in it are destroyed while the clock
  // and data are still installed.
  Session session;
  session.protocol = std::make_unique<zyn::NetSessionDiscoveryProtocol>(session);
  const bool started = session.protocol->Start(criteria);
  // A refused start must not report an outcome. An accepted one may already have ended, which is
  // why the loop tests `protocol` first.
  if (!started && session.outcomes != 0) std::abort();
  for (uint32_t step = 0; step < kMaxSteps && !in.AtEnd() && session.protocol != nullptr; ++step) {
    const uint8_t op = in.Next();
    // The low three bits pick the step, leaving the top bit as a switch for two of them: 0x84
    // accepts requests, 0x04 refuses them.
    switch (op % 8) {
      case 0:
        session.Raise(kEvents[in.Next() % kEventCount]);
        break;
      case 1:
        session.protocol->Update();
        break;
      case 2:
        clock.nowMs += static_cast<uint32_t>(in.Next()) * 250u;
        break;
      case 3:
        // The event byte is read only when the top bit is set. The choice stays until the next
        // such step, so a cancel the protocol makes by itself raises it too.
        session.eventOnCancel = (op & 0x80) != 0 ? kEvents[in.Next() % kEventCount] : 0;
        session.protocol->Cancel();
        break;
      case 4:
        session.accept = (op & 0x80) != 0;
        break;
      case 5:
        session.found.assign(in.Next() % kMaxFound, zyn::NetSessionParams());
        break;
      case 6:
        session.state = in.Next() % 16;
        break;
      default: {
        // A restart while a run is under way is refused and changes nothing.
        const uint32_t before = session.outcomes;
        // `Start` is tried only during a run; when idle, this step does nothing.
        if (session.protocol->IsRunning() && session.protocol->Start(criteria)) std::abort();
        if (session.outcomes != before) std::abort();
        break;
      }
    }
  }
  // Also holds for a run cut off by the end of the input: with no outcome there must be no
  // telemetry, 0 against 0.
  if (matchmaking.telemetry != session.outcomes) std::abort();
  return 0;
}
