#pragma once
// A player's two inactivity countdowns, ticked only on her own station: at most one
// on-screen countdown shows, the one that runs out first (the spawn countdown on a tie),
// and a set pause (the game rules holding her respawn back) stops both.
//
//   inactivity.Start(NetPlayerInactivity::kSpawn);       // she may spawn now
//   each frame in game: inactivity.Tick();
//   if (inactivity.IsAnyExpired()) -> her session ends

#include <cstdint>

#include "game/net/player/NetInactivityTimers.h"

namespace zyn {

class NetPlayerInfo;

class NetPlayerInactivity {
 public:
  /// The timer kinds of Start and Stop: kSpawn, any other value the input timer.
  static constexpr int32_t kInput = 0;
  static constexpr int32_t kSpawn = 1;

  /// Both timers with the game flow's limits, read once.
  NetPlayerInactivity();
  explicit NetPlayerInactivity(const InactivityLimits& limits);

  /// The player-info whose player is watched (set right after construction).
  void SetOwner(const NetPlayerInfo* owner);
  void Start(int32_t kind);
  void Stop(int32_t kind);
  /// The input timer, then the spawn timer.
  void StopAll();
  void SetPaused(bool paused);
  /// On the owner's station and unpaused: ticks both timers and shows the countdown of the
  /// one that runs out first.
  void Tick();
  /// From the stored values, paused or not.
  bool IsAnyExpired() const { return input_.IsExpired() || spawn_.IsExpired(); }
  bool IsPaused() const { return paused_; }

  const NetSpawnInactivity& GetSpawnTimer() const { return spawn_; }
  const NetInputInactivity& GetInputTimer() const { return input_; }

 private:
  /// Shows `shown`'s countdown and hides `hidden`'s.
  static void ShowOnly(NetInactivityTimer& shown, NetInactivityTimer& hidden);

  NetSpawnInactivity spawn_;
  NetInputInactivity input_;
  const NetPlayerInfo* owner_ = nullptr;
  bool paused_ = false;
};

}  // namespace zyn
