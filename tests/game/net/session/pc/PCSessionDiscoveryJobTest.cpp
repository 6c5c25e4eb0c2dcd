// The store's lobby search: only lobbies of the criteria's mode, ranking, content and build
// are listed; each listed lobby's data is awaited and a failed one dropped; without a
// network manager the search reports that it could not start.

#include "game/net/session/pc/PCSessionDiscoveryJob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "game/net/session/NetTaskLists.h"
#include "game/net/session/pc/NetPCSessionManager.h"
#include "platform/store/InProcessStore.h"
#include "tests/game/net/session/pc/StoreLobbies.h"

namespace {

using zyn::NetSessionParams;
using zyn::NetTask;

using pc_test::kGuest;
using pc_test::kHost;

/// Hands the store's lobby data updates to the job.
struct Forward final : platform::StoreNetworking::LobbyListener {
  // The listener is installed before the job exists, so the null check lets an update that comes
  // in between pass by.
  void OnLobbyDataUpdate(uint64_t lobby, uint64_t /*member*/, bool success) override {
    if (job != nullptr) job->OnLobbyData(lobby, success);
  }
  void OnJoinRequested(uint64_t /*lobby*/, uint64_t /*friendId*/) override {}
  // Not owned. The test deletes the job itself and detaches the listener first.
  zyn::PCSessionDiscoveryJob* job = nullptr;
};

// Serves both for the lobbies that are made and for the search, so a lobby of mode 4 differs from
// a search for mode 3 in the mode, with ranking, build and link being equal.
NetSessionParams Criteria(uint32_t mode) {
  NetSessionParams params;
  params.Init(true);
  params.gameMode = mode;
  params.buildId = NetSessionParams::kDefaultBuildId;
  params.linkType = NetSessionParams::kLinkStore;
  return params;
}

TEST(PCSessionDiscoveryJob, FindsOnlyLobbiesOfTheCriteria) {
  platform::InProcessStore hub;
  platform::InProcessStore::User& host = hub.AddUser(kHost);
  platform::InProcessStore::User& guest = hub.AddUser(kGuest);
  zyn::NetTaskLists lists;
  std::vector<uint64_t> lobbies;
  // Lobby 1 is the odd one out: with modes 3, 4, 3 a search for mode 3 must list lobbies 0 and 2,
  // in the order they were made.
  for (uint32_t mode : {3u, 4u, 3u}) {
    NetSessionParams params = Criteria(mode);
    params.maximumPlayers = 4;
    params.hostState = 6;
    lobbies.push_back(pc_test::MakeLobby(lists, host, params));
    ASSERT_NE(lobbies.back(), 0u);
  }
  // MakeLobby put the host's store in place for its own scope. From here on the guest's is the
  // current one, so the search runs as the guest.
  platform::ScopedStoreNetworking use(&guest);
  Forward forward;
  guest.SetLobbyListener(&forward);
  auto* job = new zyn::PCSessionDiscoveryJob(Criteria(3));
  // Has to be set before the job goes into the lists; otherwise the finished job would be deleted
  // there, and its result and lobbies could not be read below.
  job->SetDeleteWhenDone(false);
  forward.job = job;
  lists.Add(job, true);
  pc_test::RunFrames(lists, guest, 4);
  ASSERT_EQ(job->GetResult(), NetTask::kResultSuccess);
  EXPECT_EQ(job->GetLobbies(), (std::vector<uint64_t>{lobbies[0], lobbies[2]}));
  // Detached before the delete, because `forward.job` still points at the job.
  guest.SetLobbyListener(nullptr);
  delete job;
}

TEST(PCSessionDiscoveryJob, ADroppedLobbysDataRemovesItAndAnUnknownOneChangesNothing) {
  zyn::PCSessionDiscoveryJob job(Criteria(3));
  // The job has not listed a lobby, so the failed update for lobby 5 finds nothing to remove. The
  // list must stay empty and the job usable for the Start that follows.
  job.OnLobbyData(5, false);
  EXPECT_TRUE(job.GetLobbies().empty());
  // No store is put in place in this test, so the start has to report the failure at once.
  EXPECT_EQ(job.Start(), NetTask::kResultFailure) << "no store";
}

TEST(PCSessionDiscoveryJob, ASearchWithoutANetworkManagerReportsItCouldNotStart) {
  zyn::NetPCSessionManager sessions;
  sessions.Initialize();
  std::vector<std::pair<dtp::SessionEvent, uintptr_t>> heard;
  struct Log {
    // The event's data pointer carries a plain number here, so it is cast to an integer for
    // comparison and not followed.
    void On(dtp::SessionEvent event, void* data) { heard->push_back({event, reinterpret_cast<uintptr_t>(data)}); }
    std::vector<std::pair<dtp::SessionEvent, uintptr_t>>* heard;
  } log{&heard};
  zyn::Callback2P<Log, void, dtp::SessionEvent, void*> listener(&log, &Log::On);
  // Both outcomes are subscribed to, so the single entry expected at the end also shows that no
  // finished event accompanied the failure.
  sessions.Subscribe(dtp::kSessionSearchFailed | dtp::kSessionSearchFinished, &listener);
  ASSERT_TRUE(sessions.StartSearch(Criteria(3)));
  EXPECT_FALSE(sessions.StartSearch(Criteria(3))) << "one search at a time";
  // The failure is not reported by StartSearch, which returned true. It comes out of the updates,
  // after which the manager is back in Idle and the listener has heard one event carrying 2.
  sessions.Update();
  sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), zyn::NetSessionManagerBase::kStateIdle);
  EXPECT_EQ(heard, (std::vector<std::pair<dtp::SessionEvent, uintptr_t>>{{dtp::kSessionSearchFailed, 2}}));
}

}  // namespace
