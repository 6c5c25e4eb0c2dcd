// The store's lobby tasks over an in-process store: creation by the session's privacy and
// size, entering, leaving and the hand-over of ownership, each failing with 2 without a store
// or when the store refuses; two store tasks started together run one after the other.

#include "game/net/store/StoreSessionTasks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/session/NetTaskLists.h"
#include "platform/store/InProcessStore.h"
#include "platform/store/StoreNetworking.h"

namespace zyn {
namespace {

constexpr uint64_t kHost = 0x0110000100000011ull;
constexpr uint64_t kGuest = 0x0110000100000012ull;

// Collects one "name result" line for each task that reports here, in the order they finish, so a
// single comparison checks both order and outcome. A creation that succeeds adds
// "CreatePCSessionTask 1". Tasks are given the address of `callback`, which is bound to this
// object, so it must stay in place until they have reported.
struct Finished {
  void On(NetTask* task) { names.push_back(std::string(task->GetName()) + " " + std::to_string(task->GetResult())); }
  std::vector<std::string> names;
  Callback1P<Finished, void, NetTask*> callback{this, &Finished::On};
};

/// Steps the lists and the store's callbacks as the frame does, `frames` times.
void RunFrames(NetTaskLists& lists, platform::StoreNetworking& store, int frames) {
  // Callbacks run before the step, so an answer delivered in a frame is there for that frame's
  // step. A request made during a step is answered in a later frame at the earliest.
  for (int i = 0; i < frames; ++i) {
    store.RunCallbacks();
    lists.Step();
  }
}

TEST(StoreSessionTasksTest, WithoutAStoreEveryTaskFailsAtItsStart) {
  platform::ScopedStoreNetworking none(nullptr);
  NetSessionParams params;
  params.Init(true);
  CreatePCSessionTask create(params);
  JoinPCSessionTask join(1);
  LeavePCSessionTask leave(1);
  MigratePCSession migrate(1, 2);
  // The tasks live on the stack and are started directly, without a list. With no hub in this
  // test, the lobby ids are arbitrary.
  for (NetTask* task : std::initializer_list<NetTask*>{&create, &join, &leave, &migrate}) {
    EXPECT_EQ(task->Start(), NetTask::kResultFailure) << task->GetName();
  }
}

TEST(StoreSessionTasksTest, ALobbyIsCreatedEnteredHandedOverAndLeft) {
  platform::InProcessStore hub;
  platform::InProcessStore::User& host = hub.AddUser(kHost);
  platform::InProcessStore::User& guest = hub.AddUser(kGuest);
  NetTaskLists lists;
  Finished finished;

  platform::ScopedStoreNetworking useHost(&host);
  NetSessionParams params;
  params.Init(true);
  // Two places: the host and the guest fill the lobby, so a third user must be refused.
  params.maximumPlayers = 2;
  params.SetFlag(NetSessionParams::kFlagPrivate, true);
  auto* create = new CreatePCSessionTask(params);
  // The test reads the task after it has finished, so it keeps ownership and deletes it at the
  // end.
  create->SetDeleteWhenDone(false);
  create->SetCallback(&finished.callback);
  lists.Add(create, true);
  RunFrames(lists, host, 1);
  EXPECT_EQ(create->Poll(), NetTask::kResultRunning) << "the call result is not delivered yet";
  RunFrames(lists, host, 2);
  ASSERT_EQ(create->GetResult(), NetTask::kResultSuccess);
  const uint64_t lobby = create->GetLobbyId();
  EXPECT_NE(lobby, NetSessionParams::kInvalidStoreId);
  EXPECT_EQ(host.GetLobbyOwner(lobby), kHost);

  {
    // The guest's store is current only inside this block; after it the host's is current again
    // for the hand-over and the leaving.
    platform::ScopedStoreNetworking useGuest(&guest);
    auto* join = new JoinPCSessionTask(lobby);
    join->SetDeleteWhenDone(false);
    lists.Add(join, true);
    RunFrames(lists, guest, 3);
    EXPECT_EQ(join->GetResult(), NetTask::kResultSuccess);
    EXPECT_EQ(join->GetEnterResponse(), platform::StoreNetworking::kResultOk);
    auto* full = new JoinPCSessionTask(lobby);
    platform::ScopedStoreNetworking useThird(&hub.AddUser(99));
    full->SetCallback(&finished.callback);
    // This task keeps the default deletion, so its result is read from `finished` and not through
    // the pointer.
    lists.Add(full, true);
    RunFrames(lists, hub.AddUser(99), 3);
    delete join;
  }
  EXPECT_EQ(host.GetMemberCount(lobby), 2);

  MigratePCSession toStranger(lobby, 1234);
  EXPECT_EQ(toStranger.Start(), NetTask::kResultFailure) << "not a member";
  MigratePCSession toGuest(lobby, kGuest);
  EXPECT_EQ(toGuest.Start(), NetTask::kResultSuccess);
  EXPECT_EQ(host.GetLobbyOwner(lobby), kGuest);
  // The host leaves here, having just given up ownership, so of two members the guest remains.
  LeavePCSessionTask leave(lobby);
  EXPECT_EQ(leave.Start(), NetTask::kResultSuccess);
  EXPECT_EQ(host.GetMemberCount(lobby), 1);
  // The guest's successful join had no callback set and so leaves no entry.
  EXPECT_EQ(finished.names,
            (std::vector<std::string>{"CreatePCSessionTask 1", "JoinPCSessionTask 2"}))
      << "a full lobby refuses its third member";
  delete create;
}

TEST(StoreSessionTasksTest, AFailedCreationAnswers2AndTwoTasksRunOneAfterTheOther) {
  platform::InProcessStore hub;
  platform::InProcessStore::User& host = hub.AddUser(kHost);
  platform::ScopedStoreNetworking useHost(&host);
  NetTaskLists lists;
  Finished finished;
  NetSessionParams params;
  params.Init(true);
  params.maximumPlayers = 4;
  // Only one creation is refused: the first task uses the failure up and the second succeeds.
  hub.FailNextLobbyCreation();
  auto* failing = new CreatePCSessionTask(params);
  auto* second = new CreatePCSessionTask(params);
  failing->SetCallback(&finished.callback);
  second->SetCallback(&finished.callback);
  lists.Add(failing, true);
  lists.Add(second, true);
  RunFrames(lists, host, 1);
  EXPECT_EQ(second->GetStatus(), NetTask::kStatusPending) << "the second starts only when the first has finished";
  // A creation took at most three frames in the test above, so seven in total cover two in a row.
  RunFrames(lists, host, 6);
  EXPECT_EQ(finished.names, (std::vector<std::string>{"CreatePCSessionTask 2", "CreatePCSessionTask 1"}));
  EXPECT_EQ(lists.GetTaskCount(), 0u);
}

}  // namespace
}  // namespace zyn
