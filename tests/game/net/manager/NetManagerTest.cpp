// The game's network manager: its creation, the tasks it steps and counts, which instances
// get a replicated object by mode and role, when the session is busy or the host ready, the
// host migration's results and the choice of the next host, and the tuning at the start.

#include "game/net/manager/NetManager.h"

#include <gtest/gtest.h>

#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/components/health/HealthReplication.h"
#include "game/physics/components/DestructibleParts.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/instance/Instance.h"
#include "game/net/extrapolation/EDataSetTemplate.h"
#include "game/net/instances/NetExtrapolatedPos.h"
#include "game/net/manager/NetGameObjects.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSummary.h"
#include "game/net/session/NetTask.h"
#include "game/net/session/SessionEvent.h"
#include "net/objects/DOCore.h"
#include "net/objects/facade/KitDOCore.h"
#include "net/objects/facade/ProductFacade.h"
#include "tests/game/net/ScopedLocalPlayerRecord.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace session_test {
namespace {

using zyn::NetManager;
using NetManagerWorld = BasicNetSessionWorld<NetManager>;

/// The game's replicated objects as a test scripts them: what each creation was asked,
/// and the players' answers it is given.
class ScriptedObjects final : public zyn::NetGameObjects {
 public:
  // A plain switch read by one test: it is flipped between two otherwise equal creations, so a
  // change in the log can only come from this answer.
  bool IsReplicatedCharacter(const zyn::Instance&) override { return character; }
  zyn::NetObject* CreateCharacterObject(zyn::Instance&) override { return Made("character"); }
  zyn::NetObject* CreateInstanceObject(zyn::Instance&, bool flag) override { return Made(flag ? "instance+" : "instance"); }
  // Compares for equality and does not test bits. With `flagged` left at 0 a question about a
  // nonzero flag is answered no, and once a test sets it, only that exact flag is answered yes.
  bool AnyPlayerWithFlag(uint32_t flag) override { return flag == flagged; }
  // The facts are copied out whether or not a player is found, and the station asked about is
  // ignored. A test therefore switches `hasPlayer` and edits `player` separately.
  bool FindPlayerOfStation(uint32_t, zyn::HostCandidateFacts& facts) override {
    facts = player;
    return hasPlayer;
  }
  // The address is the point here, not the value behind it: the migration test compares it with
  // the data pointer of the finished event.
  void* GetLocalPlayerInfo() override { return &localInfo; }
  void TunePlayerDataSets(uint32_t minimumMs, uint32_t maximumMs) override {
    tunedMinimum = minimumMs;
    tunedMaximum = maximumMs;
  }
  bool FindPlayerInfo(Corvane::DOHandle, zyn::PlayerInfoFacts&) override { return false; }
  void LeavePlayer(Corvane::DOHandle) override {}

  // Each creation is logged in call order, so comparing the whole list shows which kind was made
  // and also that a refused request never got this far.
  zyn::NetObject* Made(const char* kind) {
    made.push_back(kind);
    return reinterpret_cast<zyn::NetObject*>(&localInfo);  // a token, never used as an object
  }
  std::vector<std::string> made;
  bool character = false;
  uint32_t flagged = 0;
  bool hasPlayer = false;
  zyn::HostCandidateFacts player;
  int localInfo = 0;
  uint32_t tunedMinimum = 0;
  uint32_t tunedMaximum = 0;
};

// Stands in for the shell around the session. The sign-in and leaving answers come from fields a
// test may change in mid-run, while the limit and inactivity lookups always report that nothing
// was found.
class SignedInShell final : public zyn::NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t, zyn::GameModeLimits&) override { return false; }
  void SetGameLevelName(const char*) override {}
  void SetLevelNameBuffer(const char*) override {}
  void DrawDebugLine(const char*, int32_t, int32_t&) override {}
  bool IsUserSignedInOnline() override { return signedIn; }
  bool IsLeavingNetGame() override { return leaving; }
  void ReturnToMainMenu(int32_t kind, int32_t reason) override { returns.push_back({kind, reason}); }
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }
  bool signedIn = false;
  bool leaving = false;
  std::vector<std::pair<int32_t, int32_t>> returns;
};

/// A task that finishes after its polls.
class CountedTask final : public zyn::NetTask {
 public:
  // The log is held by reference and the name by pointer, so both must outlive the task. `polls`
  // must be at least 1, because Poll subtracts before it compares and a 0 would wrap round to the
  // largest uint32_t.
  CountedTask(std::vector<std::string>& log, const char* name, uint32_t polls) : log_(log), name_(name), polls_(polls) {}
  // Starting never finishes the task, so completion has to come from Poll even when only one poll
  // was asked for.
  uint32_t Start() override {
    log_.push_back(std::string(name_) + " start");
    return kResultRunning;
  }
  // With 2 polls the first call leaves 1 and keeps running, and the second leaves 0 and succeeds.
  uint32_t Poll() override { return --polls_ == 0 ? kResultSuccess : kResultRunning; }
  void OnCompleted(uint32_t) override { log_.push_back(std::string(name_) + " done"); }

 private:
  std::vector<std::string>& log_;
  const char* name_;
  uint32_t polls_;
};

/// A task whose result the test sets.
class FinishedTask final : public zyn::NetTask {
 public:
  explicit FinishedTask(uint32_t result) : result_(result) {}
  // The result only comes out of Start, which is why the migration test calls StepStart by hand on
  // the tasks that are meant to be finished.
  uint32_t Start() override { return result_; }

 private:
  uint32_t result_;
};

// The callback is built with this object's own address, so an EventLog must stay where it was made
// and be unsubscribed before it goes out of scope.
struct EventLog {
  void On(dtp::SessionEvent event, void* data) { events.push_back({event, data}); }
  std::vector<std::pair<dtp::SessionEvent, void*>> events;
  zyn::Callback2P<EventLog, void, dtp::SessionEvent, void*> callback{this, &EventLog::On};
};

class NetManagerTest : public ::testing::Test {
 protected:
  // Brings the world to the state most tests start from: hosting, with a session object and one
  // team of `players`. It returns void because the ASSERT macros need that, and a failed one
  // leaves this helper only, not the test that called it.
  void HostWithSession(uint8_t players) {
    ASSERT_TRUE(world.Host());
    zyn::NetSessionManagerBase& sessions = *world.manager.GetSessionManager();
    sessions.CreateSessionObject();
    ASSERT_NE(sessions.GetSessionObject(), nullptr);
    zyn::NetSessionParams& params = sessions.GetSessionParams();
    params.teamCount = 1;
    // The filled places of the team are what the host-ready test varies, 1 being too few and 2
    // enough.
    params.teams[0].filled = players;
  }

  // The order of these three members matters. The scope refers to `objects`, so it is declared
  // after it and destroyed before it, which takes the scripted objects out of the slot while they
  // still exist.
  NetManagerWorld world;
  ScriptedObjects objects;
  zyn::ScopedService<zyn::NetGameObjects> useObjects{zyn::NetGameObjectsSlot(), objects};
};

TEST(NetManagerCreateTest, CreateMakesTheManagerOnceWithItsMachinery) {
  // Create leaves an existing manager alone, so one left over from another test would make the
  // checks below look at the wrong object.
  ASSERT_EQ(zyn::NetManagerBase::GetInstance(), nullptr);
  // The services in force are remembered by address. Create has to replace all three, and deleting
  // the manager has to bring these same three back.
  zyn::InstanceNetObjects* before = &zyn::InstanceNetObjectsSlot().Get();
  zyn::HealthReplication* healthBefore = &zyn::HealthReplicationSlot().Get();
  zyn::DestructibleNetwork* destructibleBefore = &zyn::DestructibleNetworkSlot().Get();
  NetManager::Create();
  EXPECT_NE(&zyn::InstanceNetObjectsSlot().Get(), before) << "the replicated instances answer the instance layer";
  EXPECT_NE(&zyn::HealthReplicationSlot().Get(), healthBefore) << "and the health twins the health components";
  EXPECT_NE(&zyn::DestructibleNetworkSlot().Get(), destructibleBefore);
  zyn::NetManagerBase* made = zyn::NetManagerBase::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<NetManager*>(made), nullptr);
  EXPECT_NE(made->GetSessionManager(), nullptr);
  EXPECT_NE(made->GetComLayer(), nullptr);
  EXPECT_NE(made->GetPauseRelease(), nullptr);
  NetManager::Create();
  EXPECT_EQ(zyn::NetManagerBase::GetInstance(), made) << "a second creation does nothing";
  // The instance is cleared before the delete, so GetInstance cannot hand out a manager that is
  // being destroyed and the next creation test finds none.
  zyn::NetManagerBase::SetInstance(nullptr);
  delete made;
  EXPECT_EQ(&zyn::InstanceNetObjectsSlot().Get(), before) << "and no longer once it is gone";
  EXPECT_EQ(&zyn::HealthReplicationSlot().Get(), healthBefore);
  EXPECT_EQ(&zyn::DestructibleNetworkSlot().Get(), destructibleBefore);
}

/// A session manager that says when it was initialised and deleted.
class ProbeSessions final : public zyn::NetSessionManagerBase {
 public:
  // The flag lives in the test and not in the object, since it has to be read after the object is
  // gone.
  explicit ProbeSessions(bool& deleted) : deleted_(deleted) {}
  ~ProbeSessions() override { deleted_ = true; }
  // Notes the call and then passes it on, so the manager works with a session manager that is
  // really initialised.
  void Initialize() override {
    initialized = true;
    NetSessionManagerBase::Initialize();
  }
  bool initialized = false;

 private:
  bool& deleted_;
};

TEST(NetManagerCreateTest, CreateWorksWithTheGivenSessionManagerAndDeletesASurplusOne) {
  ASSERT_EQ(zyn::NetManagerBase::GetInstance(), nullptr);
  bool firstDeleted = false;
  // Ownership goes to the manager with the call to Create. The test keeps the pointer only to
  // compare it, and never deletes it.
  auto* given = new ProbeSessions(firstDeleted);
  NetManager::Create(given);
  zyn::NetManagerBase* made = zyn::NetManagerBase::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSessionManager(), given);
  EXPECT_TRUE(given->initialized);
  bool secondDeleted = false;
  // No pointer is kept to this one because Create has already deleted it by the time it returns.
  // Its flag is the only way left to see that.
  NetManager::Create(new ProbeSessions(secondDeleted));
  EXPECT_EQ(zyn::NetManagerBase::GetInstance(), made);
  EXPECT_TRUE(secondDeleted) << "the manager in force keeps its own";
  // Checked before the manager is deleted, so the later true can only come from that delete and
  // not from the second Create.
  EXPECT_FALSE(firstDeleted);
  zyn::NetManagerBase::SetInstance(nullptr);
  delete made;
  EXPECT_TRUE(firstDeleted) << "owned by the manager";
}

TEST_F(NetManagerTest, TasksRegisterWithTheManagerAndStepInItsUpdate) {
  std::vector<std::string> log;
  // The first task needs more polls than the second. If both were stepped side by side, the second
  // would be done first and the log would show it.
  auto* first = new CountedTask(log, "first", 2);
  auto* second = new CountedTask(log, "second", 1);
  // The tasks are handed over for good: the manager deletes them when they are done, so neither
  // pointer may be used after the last update.
  ASSERT_TRUE(zyn::StartTask(first));
  ASSERT_TRUE(zyn::StartTask(second));
  EXPECT_EQ(world.manager.AddTask(first, false), zyn::NetTask::kNoId) << "pending: refused";
  EXPECT_EQ(world.manager.AddTask(nullptr, false), zyn::NetTask::kNoId);
  EXPECT_EQ(world.manager.GetTaskCount(), 2u);
  char line[256];
  zyn::FormatNetSummary(line, sizeof line);
  // The comma belongs to the match: without it a count such as 20 would pass as well.
  EXPECT_NE(std::strstr(line, "tasks 2,"), nullptr) << line;

  world.manager.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"first start"})) << "the second waits for the first";
  world.manager.Update();
  world.manager.Update();
  world.manager.Update();
  // The order shows that the second task is started only after the first has completed, not just
  // after it has started.
  EXPECT_EQ(log, (std::vector<std::string>{"first start", "first done", "second start", "second done"}));
  EXPECT_EQ(world.manager.GetTaskCount(), 0u) << "done and deleted";
}

TEST_F(NetManagerTest, ReplicatedObjectsAreMadeByModeAndRole) {
  // One instance for each mode, with the index equal to the mode, so `instances[2]` below reads as
  // the instance of mode 2. The instances point into the two other arrays, which must stay in
  // place.
  zyn::ObjectNetProperties modes[4];
  zyn::ObjectData data[4];
  zyn::Instance instances[4];
  for (uint32_t mode = 0; mode < 4; ++mode) {
    modes[mode].mode = mode;
    data[mode].netProperties = &modes[mode];
    instances[mode].objectData = &data[mode];
  }
  // Has object data but is given no net properties, which is a different case from a null
  // instance. Both are refused while hosting, so it is not the missing session that refuses them.
  zyn::ObjectData bare;
  zyn::Instance withoutProperties;
  withoutProperties.objectData = &bare;

  for (zyn::Instance& instance : instances) EXPECT_EQ(world.manager.CreateInstanceNetObject(&instance, false), nullptr);
  // The empty log shows that the offline refusal comes before the game's objects are asked to make
  // anything.
  EXPECT_TRUE(objects.made.empty()) << "offline: nothing for any mode";

  HostWithSession(2);
  EXPECT_EQ(world.manager.CreateInstanceNetObject(nullptr, false), nullptr);
  EXPECT_EQ(world.manager.CreateInstanceNetObject(&withoutProperties, false), nullptr);
  // Needed before mode 0 is asked for: that object comes from the local player's record and not
  // from a creation, which is why the log further down has no entry for it.
  test::ScopedLocalPlayerRecord local(5);
  zyn::NetObject* player = world.manager.CreateInstanceNetObject(&instances[0], false);
  ASSERT_NE(player, nullptr) << "a player character's is the local player's replicated player";
  // The instance must also carry the handle of its object, as other code finds the one from the
  // other through it.
  EXPECT_EQ(instances[0].netHandle, player->PeekHandle().GetValue());
  // Mode 1 is asked with the flag set and mode 2 without it, so "instance+" followed by "instance"
  // proves that the flag is passed through unchanged.
  EXPECT_NE(world.manager.CreateInstanceNetObject(&instances[1], true), nullptr);
  EXPECT_NE(world.manager.CreateInstanceNetObject(&instances[2], false), nullptr);
  EXPECT_EQ(world.manager.CreateInstanceNetObject(&instances[3], false), nullptr);
  EXPECT_EQ(objects.made, (std::vector<std::string>{"instance+", "instance"}));

  // An attached part of a host-replicated character with an NPC component is an AI.
  zyn::Instance part;
  part.objectData = &data[2];
  part.parent = &instances[1];
  part.flags = zyn::Instance::kAttached;
  // Three creations follow that differ in one condition at a time: not a character, a character
  // under a mode 1 parent, and the same character under a mode 2 parent. Only the middle one may
  // come out as a character.
  objects.made.clear();
  world.manager.CreateInstanceNetObject(&part, false);
  objects.character = true;
  world.manager.CreateInstanceNetObject(&part, false);
  part.parent = &instances[2];
  world.manager.CreateInstanceNetObject(&part, false);
  EXPECT_EQ(objects.made, (std::vector<std::string>{"instance", "character", "instance"}));
}

TEST_F(NetManagerTest, TheSessionIsBusyWhileAPlayerHasNotRejoined) {
  EXPECT_FALSE(world.manager.IsSessionBusy()) << "offline";
  HostWithSession(2);
  EXPECT_FALSE(world.manager.IsSessionBusy());
  // From here on the scripted players answer yes to this flag alone, so a busy session also proves
  // that the manager asks for the right one.
  objects.flagged = NetManager::kFlagAwaitingRejoin;
  EXPECT_TRUE(world.manager.IsSessionBusy());
  EXPECT_FALSE(world.manager.IsHostReady()) << "busy";
  EXPECT_FALSE(world.manager.MigrateObjects(Corvane::DOCore::GetLocalStation())) << "busy: nothing moves";
  // A step reported while none is outstanding must leave the count at 0 and not wrap it round.
  world.manager.OnMigrationStepDone();
  EXPECT_EQ(world.manager.GetOutstandingMigrationSteps(), 0u) << "never below 0";
}

TEST_F(NetManagerTest, TheHostIsReadyWithTwoPlayersAndAStoreSessionSignedIn) {
  SignedInShell shell;
  // Declared after `shell`, so the slot is given back before the shell is destroyed.
  zyn::ScopedService<zyn::NetShellServices> useShell(zyn::NetShellServicesSlot(), shell);
  EXPECT_FALSE(world.manager.IsHostReady()) << "offline";
  HostWithSession(1);
  EXPECT_FALSE(world.manager.IsHostReady()) << "alone";
  // The live parameters are changed in place and the very next question must see the new value, so
  // the answer may not be kept from an earlier call.
  world.manager.GetSessionManager()->GetSessionParams().teams[0].filled = 2;
  EXPECT_TRUE(world.manager.IsHostReady());
  // Changed only after the host was found ready with two players, which leaves the missing sign-in
  // as the one reason for the refusal.
  world.manager.GetSessionManager()->GetSessionParams().linkType = zyn::NetSessionParams::kLinkStore;
  EXPECT_FALSE(world.manager.IsHostReady()) << "a store session needs the user signed in";
  shell.signedIn = true;
  EXPECT_TRUE(world.manager.IsHostReady());
}

TEST_F(NetManagerTest, MigrationResultsRaiseTheFinishedEventOrMoveTheMasters) {
  EventLog events;
  HostWithSession(2);
  zyn::NetSessionManagerBase& sessions = *world.manager.GetSessionManager();
  sessions.Subscribe(dtp::kSessionMigrationFinished, &events.callback);
  // Towards the local station every hand-over is refused: nothing stays outstanding.
  const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
  EXPECT_TRUE(world.manager.StartMigration(local, local));
  EXPECT_EQ(world.manager.GetMigrationTarget(), local);

  // This task is not stepped, so it has no final result to report. The two below are stepped
  // first.
  FinishedTask running(zyn::NetTask::kResultRunning);
  world.manager.OnMigrationTaskDone(&running);
  EXPECT_TRUE(events.events.empty()) << "no result yet: nothing";

  FinishedTask failed(zyn::NetTask::kResultFailure);
  failed.StepStart();
  world.manager.OnMigrationTaskDone(&failed);
  ASSERT_EQ(events.events.size(), 1u) << "failure: finished at once";
  // The event carries the local player's info, here the address that the scripted objects give
  // out.
  EXPECT_EQ(events.events[0].second, &objects.localInfo);

  FinishedTask succeeded(zyn::NetTask::kResultSuccess);
  succeeded.StepStart();
  world.manager.OnMigrationTaskDone(&succeeded);
  EXPECT_EQ(world.manager.GetOutstandingMigrationSteps(), 0u);
  EXPECT_EQ(events.events.size(), 2u) << "success with no step outstanding: finished at once";
  // The log is local to the test while the session manager belongs to the fixture and lives
  // longer, so the callback has to be taken off before the test returns.
  sessions.Unsubscribe(&events.callback);
}

TEST_F(NetManagerTest, StartMigrationNeedsAHostThatIsNotBusy) {
  // The handle is only compared, never followed: an idle host accepts it and remembers it as the
  // target.
  const Corvane::DOHandle some(0x12345u);
  EXPECT_FALSE(world.manager.StartMigration(some, some)) << "offline";
  HostWithSession(2);
  EXPECT_TRUE(world.manager.StartMigration(some, some)) << "the session manager's answer";
  EXPECT_EQ(world.manager.GetMigrationTarget(), some);
  objects.flagged = NetManager::kFlagAwaitingRejoin;
  EXPECT_FALSE(world.manager.StartMigration(some, some)) << "busy";
}

TEST_F(NetManagerTest, TheNextHostIsAStationWithAPlayerThatIsNotRejected) {
  HostWithSession(2);
  EXPECT_EQ(world.manager.ChooseMigrationHost(false), nullptr) << "no player for the station";
  objects.hasPlayer = true;
  // The local station is the only one that gets chosen here, so leaving it out gives no host even
  // in state 0, which is accepted otherwise. Of the states tried, 0, 5 and 7 may become host and
  // 15 may not.
  struct Case {
    uint32_t state;
    bool excludeLocal;
    bool chosen;
  } cases[] = {{0, false, true}, {5, false, true}, {7, false, true}, {15, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    objects.player.sessionState = c.state;
    Corvane::DuplicatedObject* host = world.manager.ChooseMigrationHost(c.excludeLocal);
    EXPECT_EQ(host != nullptr, c.chosen) << c.state << " " << c.excludeLocal;
    // A refusal is a valid outcome for two of the cases, so the handle is compared only when there
    // is a host.
    if (host != nullptr) {
      EXPECT_EQ(host->PeekHandle(), Corvane::DOCore::GetLocalStation());
    }
  }
}

TEST_F(NetManagerTest, StartingTheNetworkTunesTheDatasetsAndTheFlushJob) {
  using PosTemplate = Corvane::EDataSetTemplate<zyn::NetExtrapolatedPos>;
  // Policy and tolerance are static to the template and shared by the whole test program. They are
  // saved here and put back at the end, so that later tests do not run with the tuned values.
  const Corvane::ExtrapolationSendPolicy oldPolicy = PosTemplate::Policy();
  const Corvane::ExtrapolationTolerance oldTolerance = PosTemplate::Tolerance();
  ASSERT_TRUE(world.manager.StartNetwork());
  EXPECT_EQ(PosTemplate::Policy().shortestMs, 150);
  EXPECT_EQ(PosTemplate::Policy().longestMs, 1000);
  EXPECT_FLOAT_EQ(PosTemplate::Tolerance().Evaluate(0.0f), 225.0f) << "a constant 15, squared";
  // The player datasets are tuned through the game's objects, so the scripted ones show the two
  // limits, in milliseconds, as they were passed.
  EXPECT_EQ(objects.tunedMinimum, 333u);
  EXPECT_EQ(objects.tunedMaximum, 5000u);
  Corvane::ProductFacade* facade = Corvane::ProductFacade::GetInstance();
  ASSERT_NE(facade, nullptr);
  ASSERT_NE(facade->GetKitDOCore(), nullptr);
  EXPECT_TRUE(facade->GetKitDOCore()->GetProtocols().GetBundlingPolicy().IsFlushJobRunning());
  PosTemplate::Policy() = oldPolicy;
  PosTemplate::Tolerance() = oldTolerance;
}

}  // namespace
}  // namespace session_test
