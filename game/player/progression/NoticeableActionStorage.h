#pragma once
// Per-player statistics and noticeable-action lists as the game records them: an action's
// value and enabled flag under its 32-bit id; a recent-action list (one per action type)
// keeping one entry per instance acted upon, the most recent last, with the number of such
// actions; the batch of one scoring moment (team and individual score, experience, salvage,
// the event it names) folded in by a commit; who last incapacitated the player; and the
// queue of players whose deaths wait to be counted. The offline form is the player's own
// record (PlayerInfo), which keeps values, flags and lists only; the network statistics
// object implements all of it in a session.
//
//   storage.AddNoticeableAction(kType, handle, value);
//   storage.SetStat(key, storage.GetStat(key) + 1);
//   storage.AddExperience(50, 5);  storage.SetPrimaryEvent(id);  storage.CommitActions(textId);
//
// The operations go in this order; the noticeable-action manager knows several by other
// names, given in each comment (value = count, recent list = history, the batch = reward,
// incapacitator = last attacker).

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

class NetPlayerInfoFields;
class Player;
class PlayerInfo;

/// One entry of a recent-action list.
struct NoticeableAction {
  InstanceHandle instance;
  int32_t value;
  uint8_t count;  ///< actions on the instance, 8 bits wide (255 + 1 gives 0)
};

/// Records an action on `instance` in `list`: its entry moves last with its count raised by
/// one (1 for a new one). Answers the new count.
uint8_t RecordRecentAction(Array<NoticeableAction>& list, InstanceHandle instance, int32_t value);

class INoticeableActionStorage {
 public:
  /// Action types run from 0 to this count minus one.
  static constexpr uint32_t kActionTypes = 17;
  /// The action types of the statistics (the argument of AddNoticeableAction).
  enum ActionType : uint32_t {
    kShoot = 0, kHit = 1, kKill = 2, kAssist = 3, kDeath = 4, kPlace = 5, kOpen = 6, kDestroy = 7,
    kDeliverFlag = 8, kPickupFlag = 9, kExplosionKill = 10, kWasIncapacitated = 11, kDidIncapacitate = 12,
    kWasRevived = 13, kDidRevive = 14, kAttemptToRevive = 15, kIsHit = 16,
  };
  /// The kind of the only pending queue there is: players whose deaths wait.
  static constexpr uint32_t kDeathQueue = 4;

  /// A stack of {player, value} pairs.
  class PendingQueue {
   public:
    virtual ~PendingQueue() = default;
    virtual void Push(Player* player, int32_t value) = 0;
    /// The last pair pushed, removed; false when there is none, or when its player is gone
    /// (the pair is consumed all the same).
    virtual bool Pop(Player** player, int32_t* value) = 0;
    virtual void Clear() = 0;
  };

  virtual ~INoticeableActionStorage() = default;
  /// The round's counters; with `round` or `match` the match's score from experience too;
  /// with `match` experience, prestige, salvage, values and collectibles as well. The team
  /// score stays only with `keepTeamScore` (and not in every game mode).
  virtual void ResetStats(bool round, bool match, bool keepTeamScore) = 0;
  /// A test no caller relies on: the offline record answers true, the network one false.
  virtual bool IsOfflineStorage() const = 0;
  /// Writes experience and salvage into the profile of `record` when it plays here.
  virtual void WriteProgressToProfile(PlayerInfo& record) = 0;
  /// Marks the gained events and hands over the collectibles the record does not hold.
  virtual void GiveCollectiblesToProfile(PlayerInfo& record) = 0;
  /// The action's value (GetActionValue, GetActionCount); 0 when absent.
  virtual int32_t GetStat(uint32_t key) const = 0;
  /// Stores the action's value (SetActionValue, SetActionCount).
  virtual void SetStat(uint32_t key, int32_t value) = 0;
  /// The action's enabled flag (IsActionEnabled); 1 when absent.
  virtual uint8_t GetStatFlag(uint32_t key) const = 0;
  /// Stores the enabled flag (SetActionEnabled).
  virtual void SetStatFlag(uint32_t key, uint8_t flag) = 0;
  /// The recent list of an action type (GetRecentActions, GetHistory); null past the last.
  virtual const Array<NoticeableAction>* GetNoticeableActions(uint32_t type) const = 0;
  /// Records an action of the type on the instance (RecordAction, RecordHistory). Nothing
  /// for an unset handle or a type past the last.
  virtual void AddNoticeableAction(uint32_t type, InstanceHandle instance, int32_t value) = 0;
  /// The batch (AddRewardFirstValue, AddRewardSecondValue, AddRewardAmount with its bonus,
  /// AddRewardThirdValue).
  virtual void AddTeamScore(int32_t points) = 0;
  virtual void AddIndividualScore(int32_t points) = 0;
  virtual void AddExperience(int32_t xp, int32_t score) = 0;
  virtual void AddSalvage(int32_t amount) = 0;
  /// Two operations that nobody gives a meaning.
  virtual void ReservedFirst() {}
  virtual void ReservedSecond() {}
  /// The event the batch names (SetRewardAltMessage, SetRewardMessage).
  virtual void SetPrimaryEvent(int16_t id) = 0;
  virtual void SetSecondaryEvent(int16_t id) = 0;
  /// Folds the batch in (CommitReward) and clears it; answers -1.
  virtual int32_t CommitActions(int32_t textId) = 0;
  /// Who last incapacitated the player (SetLastAttacker, GetLastAttacker, GetLastAttackTime,
  /// GetLastDamageType): null, 0 and -1 when nobody did or the player is gone.
  virtual void SetLastIncapacitator(NetPlayerInfoFields* player, uint32_t time, int32_t damageType) = 0;
  virtual NetPlayerInfoFields* GetLastIncapacitator() const = 0;
  virtual uint32_t GetLastIncapacitatedTime() const = 0;
  virtual int32_t GetLastIncapacitatedDamageType() const = 0;
  /// The last death's time (MarkDeathTime).
  virtual void SetLastDeathTime(uint32_t time) = 0;
  virtual uint32_t GetLastDeathTime() const = 0;
  /// The queue of a kind; null for every kind but kDeathQueue, and wherever none is kept.
  virtual PendingQueue* GetPendingQueue(uint32_t kind) = 0;
};

}  // namespace zyn
