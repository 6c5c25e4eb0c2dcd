#pragma once
// A world for leaderboard reads and writes: a network manager whose task lists run the jobs,
// the game's leaderboards manager, the store client running (for persona names), and the
// local store's boards in memory in force. RunTasks steps the store's callbacks and the lists
// as the frame does until no task is left.
//
//   test::LeaderboardWorld world(500);                      // the store's user
//   world.boards.PutRow("STATS_VIEW_SCORE_KILLS_RANKED", 500, 130, {8, 80, 800});
//   ... start a read;  world.RunTasks();

#include <cstdint>
#include <optional>
#include <string>

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetTaskLists.h"
#include "online/Leaderboards.h"
#include "platform/store/LocalLeaderboards.h"
#include "platform/store/StoreClient.h"
#include "tests/support/TempFolder.h"

namespace test {

/// A network manager that keeps the task lists.
class ListsManager final : public zyn::NetManagerBase {
 public:
  int32_t AddTask(zyn::NetTask* task, bool serial) override { return lists.Add(task, serial); }
  size_t GetTaskCount() const override { return lists.GetTaskCount(); }
  zyn::NetTaskLists lists;
};

class LeaderboardWorld {
 public:
  static constexpr int kMostFrames = 40;

  explicit LeaderboardWorld(uint64_t user)
      : userText_(std::to_string(user)), userEnv_("VALLORN_STORE_USER_ID", userText_.c_str()), boards(std::string(), user) {
    zyn::NetManagerBase::SetInstance(&manager);
    zyn::Leaderboards::CreateManager();
    platform::StoreClient::Init();
    use_.emplace(&boards);
  }
  ~LeaderboardWorld() {
    use_.reset();
    platform::StoreClient::Shutdown();
    zyn::NetManagerBase::SetInstance(nullptr);
  }
  LeaderboardWorld(const LeaderboardWorld&) = delete;
  LeaderboardWorld& operator=(const LeaderboardWorld&) = delete;

  void RunTasks() {
    for (int frame = 0; frame < kMostFrames && manager.lists.GetTaskCount() != 0; ++frame) {
      platform::GetStoreLeaderboards()->RunCallbacks();
      manager.lists.Step();
    }
  }

 private:
  std::string userText_;
  ScopedEnv userEnv_;
  ScopedEnv persona_{"VALLORN_STORE_PERSONA", nullptr};

 public:
  ListsManager manager;
  platform::LocalLeaderboards boards;

 private:
  std::optional<platform::ScopedStoreLeaderboards> use_;
};

}  // namespace test
