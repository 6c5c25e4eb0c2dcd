#pragma once
// Per-player statistics and noticeable-action lists as the game records them: a statistic is
// a 32-bit key with a value and a flag; a noticeable-action list (one per action type) keeps
// one entry per instance acted upon, the most recent last, with the number of such actions.
// The offline form is the player's own record (PlayerInfo); the network statistics object
// implements it in a session.
//
//   storage.AddNoticeableAction(kType, handle, value);
//   storage.SetStat(key, storage.GetStat(key) + 1);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

/// One entry of a noticeable-action list.
struct NoticeableAction {
  InstanceHandle instance;
  int32_t value;
  uint8_t count;  ///< actions on the instance, 8 bits wide (255 + 1 gives 0)
};

class INoticeableActionStorage {
 public:
  /// Action types run from 0 to this count minus one.
  static constexpr uint32_t kActionTypes = 17;

  virtual ~INoticeableActionStorage() = default;
  /// Clears the statistics when clearAll is set.
  virtual void ResetStats(bool clearAll) = 0;
  /// The key's value; 0 when absent.
  virtual int32_t GetStat(uint32_t key) const = 0;
  /// Stores the key's value (the entry made when absent).
  virtual void SetStat(uint32_t key, int32_t value) = 0;
  /// The key's flag; 1 when absent.
  virtual uint8_t GetStatFlag(uint32_t key) const = 0;
  /// Stores the key's flag (the entry made when absent).
  virtual void SetStatFlag(uint32_t key, uint8_t flag) = 0;
  /// The list of an action type; null for a type past the last.
  virtual const Array<NoticeableAction>* GetNoticeableActions(uint32_t type) const = 0;
  /// Records an action of the type on the instance: its entry moves last with its count
  /// raised by one. Nothing for an unset handle or a type past the last.
  virtual void AddNoticeableAction(uint32_t type, InstanceHandle instance, int32_t value) = 0;
};

}  // namespace zyn
