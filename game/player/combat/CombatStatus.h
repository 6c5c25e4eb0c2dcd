#pragma once
// The player's combat status: exploring (0), in combat (1) or threatened (2). Every 250 ms
// her frame has it recount the enemies around her (the threat census), works out the status
// the counts give, and applies it once the switch delay has passed; every change is announced
// by named events and mirrored in her instance variables, which animation, state control and
// scripts read. It also decides whether her weapon is armed and whether she takes combat cover.
//
//   status.Recount(ranges);                                   // every 250 ms
//   if (desired != status.desiredStatus) status.SetDesiredStatus(desired);
//   if (now passes status.applyTime) status.SetStatus(status.desiredStatus);
//   armed = status.WantsWeaponArmed();
//
// Main thread only.

#include <cstdint>

namespace zyn {

class Instance;

class CombatStatus {
 public:
  /// The statuses.
  static constexpr int32_t kNone = 0;
  static constexpr int32_t kCombat = 1;
  static constexpr int32_t kThreatened = 2;
  /// The six switch delays of the object data, in the order they are stored.
  static constexpr uint32_t kSwitchDelayCount = 6;
  /// The largest float: the closest distance when no enemy is close.
  static constexpr float kNoDistance = 3.4028235e38f;

  /// Stores the instance, zeroes every field and sets the four forcing variables to -1
  /// (nothing is written without an instance).
  explicit CombatStatus(Instance* player);

  /// Applies a status: the threatened event, then the combat event, the combat shading and the
  /// combat-run variable; nothing when it is the applied one or there is no event manager.
  void SetStatus(int32_t status);
  /// With desired status 0 and an applied one that is not: applies 0 at once, writes
  /// "player_combat_status_is_in_combat" and answers true; else false.
  bool ApplyNone();
  /// The weapon-arming decision (remembers its last answer for one more call when the last
  /// aware enemy goes).
  bool WantsWeaponArmed();
  /// True when combat cover is forced, a status is applied, or a status hold still runs.
  bool WantsCombatCover() const;
  /// A player that another peer controls copies her replicated enemy flag into
  /// "player_combat_status_enemy_count" (when it changed).
  void UpdateRemoteEnemyFlag();

  // The threat census (CombatCensus.cpp).
  /// The live instance of a registry row when its alliance is hostile to the player's; else null.
  Instance* FindHostileAtRow(uint32_t row) const;
  /// The live instance of a registry row when its alliance id is `alliance`; else null.
  Instance* FindOfAllianceAtRow(uint32_t row, int32_t alliance) const;
  /// Recounts the enemies and allies around the player: `ranges` is {range, close range}.
  void Recount(const float ranges[2]);
  /// The status the counts give, 0..2.
  int32_t ComputeStatus() const;
  /// Records a new desired status with its apply time (now plus its switch delay).
  void SetDesiredStatus(int32_t status);
  /// One of the six delays (seconds) of `table` for a switch; 0 for 1 to 1 and for statuses
  /// outside 0..2.
  static float GetSwitchDelay(const float table[kSwitchDelayCount], int32_t from, int32_t to);
  /// Applied status 2, an enemy seen on screen and at least one close enemy.
  bool IsThreatenedWithCloseEnemies() const;

  Instance* instance = nullptr;
  int32_t nextFeedTime = 0;       ///< ms: when the frame next recounts
  int32_t applyTime = 0;          ///< ms: the desired status applies once the clock passes it
  int32_t status = kNone;         ///< the applied status
  int32_t desiredStatus = kNone;
  uint32_t awareEnemyCount = 0;
  uint32_t ambushEnemyCount = 0;
  uint32_t enemyCount = 0;
  uint32_t closeEnemyCount = 0;
  uint32_t offScreenCloseEnemyCount = 0;
  int32_t holdStamp = 0;          ///< ms: the last status hold
  int32_t holdTime = 0;           ///< ms: how long it lasts
  float closestEnemyDistance = 0.0f;  ///< squared
  uint8_t armed = 0;
  uint8_t previouslyArmed = 0;
  // Written by the census.
  uint32_t onScreenEnemyCount = 0;
  uint32_t offScreenEnemyCount = 0;
  uint32_t allyCount = 0;
  uint8_t seen = 0;               ///< an enemy within range was seen on screen

 private:
  /// The alliance of a registry row's live instance; false when the row counts as none.
  bool RowAlliance(uint32_t row, Instance** out, int32_t* alliance) const;
};

}  // namespace zyn
