#pragma once
// The statistics' queue of players whose deaths wait to be counted: a stack of {value,
// player} pairs kept in the replicated pending list, a player stored as the network handle of
// her character instance, so it survives a change of master.
//
//   queue.Push(killer, 3);
//   zyn::Player* who = nullptr; int32_t value = 0;
//   while (queue.Pop(&who, &value)) ...

#include <cstdint>

#include "game/net/wire/MemberContainer.h"
#include "game/player/progression/NoticeableActionStorage.h"

namespace zyn {

class NetPendingQueue final : public INoticeableActionStorage::PendingQueue {
 public:
  explicit NetPendingQueue(Corvane::MemberList<int32_t>& list) : list_(list) {}
  NetPendingQueue(const NetPendingQueue&) = delete;
  NetPendingQueue& operator=(const NetPendingQueue&) = delete;

  /// Appends the value, then the network handle of the player's instance (0 without one).
  void Push(Player* player, int32_t value) override;
  /// False with fewer than two words; else takes the last pair and answers whether its
  /// handle still names a replicated player whose character is a game player.
  bool Pop(Player** player, int32_t* value) override;
  void Clear() override { list_.Clear(); }

 private:
  Corvane::MemberList<int32_t>& list_;
};

}  // namespace zyn
