#pragma once
// A session for quick match's tests: it records the searches, joins and creations asked of
// it and accepts them as the test says, keeps a found list, delivers the events the test
// raises to its subscribers, and deletes the protocol when the run ends, as the session
// manager does. The frame clock and the matchmaking data are the test's; the shared random
// stream is put back after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/CameraHostServices.h"
#include "engine/core/random/Random.h"
#include "engine/core/statics/Service.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"
#include "game/net/session/matching/QuickMatchSession.h"

namespace matching_test {

class FrameClock final : public zyn::CameraShellServices {
 public:
  float GameFrameStep() override { return 1.0f; }
  float RealFrameStep() override { return 1.0f; }
  uint32_t GameTimeMs() override { return 0; }  // the game clock stands still: paused
  uint32_t FrameTimeMs() override { return nowMs; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const zyn::Instance& /*player*/) override { return 0.0f; }
  float DisplayAspectRatio() override { return 1.0f; }
  uint32_t nowMs = 1000;
};

class QuickMatchData final : public zyn::MatchmakingServices {
 public:
  bool FindTeamRules(uint32_t /*mode*/, zyn::TeamRules& /*rules*/) override { return false; }
  float QuickMatchSeconds() override { return timeLimitSeconds; }
  float QuickMatchRetrySeconds() override { return retrySeconds; }
  uint32_t QuickMatchSearchCount() override { return searchCount; }
  uint32_t CollectGameModeWeights(zyn::GameModeWeight* out, uint32_t capacity) override {
    uint32_t n = 0;
    for (const zyn::GameModeWeight& w : weights) {
      if (n < capacity) out[n++] = w;
    }
    return n;
  }
  uint32_t GetMapCount(uint32_t mode) override { return mode == modeWithMaps ? 3 : 0; }
  uint16_t GetMapId(uint32_t /*mode*/, uint32_t index) override { return static_cast<uint16_t>(100 + index); }
  uint8_t CurrentUserIndex() override { return 1; }
  void SendQuickMatchTelemetry(const zyn::QuickMatchTelemetry& record) override { sent.push_back(record); }
  bool MigratesAtLevelLoad() override { return false; }

  float timeLimitSeconds = 30.0f;
  float retrySeconds = 1.0f;
  uint32_t searchCount = 2;
  std::vector<zyn::GameModeWeight> weights;
  uint32_t modeWithMaps = 14;
  std::vector<zyn::QuickMatchTelemetry> sent;
};

class FakeQuickMatchSession final : public zyn::QuickMatchSession {
 public:
  uint16_t GetCurrentStateId() override { return state; }
  bool StartSearch(const zyn::NetSessionParams& criteria) override {
    searchedModes.push_back(criteria.gameMode);
    return acceptSearch;
  }
  uint32_t GetFoundSessionCount() override { return static_cast<uint32_t>(found.size()); }
  const zyn::NetSessionParams* GetFoundSession(uint32_t index) override {
    return index < found.size() ? &found[index] : nullptr;
  }
  bool JoinSessionFromSearch(const zyn::NetSessionParams& params, uint8_t user) override {
    joinedModes.push_back(params.gameMode);
    joinUser = user;
    return acceptJoin;
  }
  bool CreateSession(const zyn::NetSessionParams& params, uint8_t user) override {
    created.push_back(params);
    createUser = user;
    return acceptCreate;
  }
  bool CancelCurrentOperation() override {
    ++cancels;
    if (eventOnCancel != 0) Raise(eventOnCancel);
    return true;
  }
  bool Subscribe(uint32_t mask, Subscriber* callback) override {
    EXPECT_EQ(mask, dtp::kEverySessionEvent);
    subscribers.push_back(callback);
    return true;
  }
  bool Unsubscribe(Subscriber* callback) override {
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
      if (*it == callback) {
        subscribers.erase(it);
        return true;
      }
    }
    return false;
  }
  void StopComLayer() override { ++comLayerStops; }
  void StopQuickMatch(dtp::SessionEvent outcome) override {
    outcomes.push_back(outcome);
    protocol.reset();
  }

  /// Hands the event to every subscriber present now.
  void Raise(dtp::SessionEvent event) {
    const std::vector<Subscriber*> present = subscribers;
    for (Subscriber* s : present) s->Call(event, nullptr);
  }
  /// A found session of the mode.
  void AddFound(uint32_t mode) {
    zyn::NetSessionParams params;
    params.gameMode = mode;
    found.push_back(params);
  }

  uint16_t state = 1;
  bool acceptSearch = true;
  bool acceptJoin = true;
  bool acceptCreate = true;
  dtp::SessionEvent eventOnCancel = 0;
  std::vector<zyn::NetSessionParams> found;
  std::vector<uint32_t> searchedModes;
  std::vector<uint32_t> joinedModes;
  std::vector<zyn::NetSessionParams> created;
  uint8_t joinUser = 0;
  uint8_t createUser = 0;
  uint32_t cancels = 0;
  uint32_t comLayerStops = 0;
  std::vector<dtp::SessionEvent> outcomes;
  std::vector<Subscriber*> subscribers;
  // Last, so it goes first: its end unsubscribes from the lists above.
  std::unique_ptr<zyn::NetSessionDiscoveryProtocol> protocol;
};

class QuickMatchTest : public ::testing::Test {
 protected:
  ~QuickMatchTest() override { zyn::GlobalRandom() = savedRandom_; }

  /// Starts a run of the kind and selection in mode 14 through a protocol the session owns.
  bool Start(uint32_t kind, uint32_t selection = zyn::QuickMatchCriteria::kKeepMode, uint32_t randomMode = 0) {
    session.protocol = std::make_unique<zyn::NetSessionDiscoveryProtocol>(session);
    zyn::QuickMatchCriteria criteria;
    criteria.params.gameMode = 14;
    criteria.kind = kind;
    criteria.modeSelection = selection;
    criteria.randomMode = randomMode;
    return session.protocol->Start(criteria);
  }
  zyn::NetSessionDiscoveryProtocol& Protocol() { return *session.protocol; }
  bool Ended() const { return session.protocol == nullptr; }
  void Update() {
    if (session.protocol != nullptr) session.protocol->Update();
  }
  void Wait(float seconds) { clock.nowMs += static_cast<uint32_t>(seconds * 1000.0f); }

  FrameClock clock;
  QuickMatchData data;
  FakeQuickMatchSession session;
  zyn::ScopedService<zyn::CameraShellServices> useClock{zyn::CameraShellServicesSlot(), clock};
  zyn::ScopedService<zyn::MatchmakingServices> useData{zyn::MatchmakingServicesSlot(), data};

 private:
  zyn::Random savedRandom_ = zyn::GlobalRandom();
};

}  // namespace matching_test
