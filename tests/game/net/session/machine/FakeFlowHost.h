/*
 * Stands in for a live session, so that the host's step rules can be run against plain data a test
 * fills in and reads back. The rules reach the players, the clock and the session flags through
 * the host interface, and flag changes take effect at once in the stored words. Granted states are
 * only noted in a list: a player's own state stays as it was until the test changes it. The
 * session-wide steps append words to one string, which keeps their order.
 */
#pragma once
// A session of plain player records for the host's step rules: each player has a station,
// a session state and a flag word; grants and the session-wide steps are recorded.

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/session/machine/SessionFlowHost.h"

namespace machine_test {

struct FakeFlowPlayer final : zyn::SessionFlowPlayer {
  FakeFlowPlayer(uint32_t s, uint16_t st, uint32_t f = 0) : station(s), state(st), flags(f) {}
  uint32_t Station() const override { return station; }
  uint16_t SessionState() const override { return state; }
  bool IsGone() const override { return HasFlag(kGone); }
  // The argument is a bit's index, not a mask: with flags 64, index 6 gives true. Indexes must
  // stay below 32.
  bool HasFlag(uint32_t bit) const override { return (flags >> bit & 1u) != 0; }
  void SetFlag(uint32_t bit, bool on) override { flags = on ? flags | 1u << bit : flags & ~(1u << bit); }
  static constexpr uint32_t kGone = 6;
  uint32_t station;
  uint16_t state;
  uint32_t flags;
};

// Turns an index into a mask for building flag words, so Bit(FakeFlowPlayer::kGone) is 64 and
// marks a player as gone.
inline constexpr uint32_t Bit(uint32_t bit) { return 1u << bit; }

struct Grant {
  uint32_t station;
  uint16_t state;
  uint64_t time;
  bool operator==(const Grant&) const = default;
};

class FakeFlowHost final : public zyn::SessionFlowHost {
 public:
  size_t PlayerCount() override { return players.size(); }
  zyn::SessionFlowPlayer& PlayerAt(size_t index) override { return players[index]; }
  zyn::SessionFlowPlayer* FindPlayerOfStation(uint32_t station) override {
    for (FakeFlowPlayer& player : players) {
      if (player.station == station) return &player;
    }
    return nullptr;
  }
  uint32_t LocalStation() override { return localStation; }
  uint16_t HostState() override { return hostState; }
  uint64_t SessionTime() override { return now; }
  void GrantState(uint32_t station, uint16_t state, uint64_t time) override { grants.push_back({station, state, time}); }
  bool IsSessionFlagSet(uint32_t bit) override { return (sessionFlags >> bit & 1u) != 0; }
  void SetSessionFlag(uint32_t bit, bool on) override {
    sessionFlags = on ? sessionFlags | 1u << bit : sessionFlags & ~(1u << bit);
  }
  // The step is recorded even when the player is refused. With kickedStation left at 0, every
  // player with a nonzero station is accepted.
  bool PrepareLoadedPlayer(zyn::SessionFlowPlayer& player) override {
    steps += "prepare" + std::to_string(player.Station()) + " ";
    return player.Station() != kickedStation;
  }
  void ResetRoundFlags() override { steps += "reset "; }
  void ApplyTeamSwap() override { steps += "swap "; }
  void PrepareMapVote() override { steps += "mapvote "; }
  void ShuffleTeams() override { steps += "shuffle "; }
  // The station must belong to a player in the list, as the lookup's null result is not checked
  // here.
  FakeFlowPlayer& Player(uint32_t station) { return *static_cast<FakeFlowPlayer*>(FindPlayerOfStation(station)); }

  std::vector<FakeFlowPlayer> players;
  std::vector<Grant> grants;
  std::string steps;
  uint32_t localStation = 1;
  uint16_t hostState = 6;
  uint64_t now = 1000;
  uint32_t sessionFlags = 0;
  uint32_t kickedStation = 0;
};

}  // namespace machine_test
