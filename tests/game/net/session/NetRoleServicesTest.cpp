// The network manager's answers to the lower layers: the gameplay components' neighbour, the
// health components' role and clock, the player's session, the pending births' role and the
// effects' network game, single player and with a manager in each role, and the component
// callbacks the neighbour queues.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/NetInstanceCallback.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/net/session/GameBirthQueueNetwork.h"
#include "game/net/session/GameEffectsNetwork.h"
#include "game/net/session/GameHealthNetwork.h"
#include "game/net/session/GameNetworkNeighbour.h"
#include "game/net/session/GamePlayerSessionService.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetRoleServices.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "net/objects/builtin/Session.h"

namespace session_test {
namespace {

using zyn::BirthNetworkRole;

// Replaces the session clock with a plain number, so a test can compare exact milliseconds and
// move time by assignment.
class ClockedSessions final : public zyn::NetSessionManagerBase {
 public:
  uint64_t GetSessionTime() override { return nowMs; }
  uint64_t nowMs = 0;
};

/// A manager whose layer state, role and session clock the test sets; offline until told.
class RoleManager final : public zyn::NetManagerBase {
 public:
  // The instance in force is saved in the initializer list, before SetInstance(this) replaces it.
  // Saving it in the body after that call would make the manager restore itself.
  RoleManager() : previous_(GetInstance()) {
    SetSessionManager(sessions_ = new ClockedSessions);
    SetInstance(this);
  }
  // Puts the earlier instance back, so managers must end in the reverse order of their making, as
  // locals do. The single-player test relies on this when it asserts that no manager is present.
  ~RoleManager() override { SetInstance(previous_); }
  void Set(bool layerActive, uint32_t localRole) {
    online = layerActive;
    role = localRole;
  }
  ClockedSessions& Sessions() { return *sessions_; }

  bool online = false;
  uint32_t role = Corvane::Session::kRoleNone;

 protected:
  // This answer and the role below are read from the public fields on every call, so Set() takes
  // effect at the next question without any session being started.
  bool IsComLayerActive() const override { return online; }
  uint32_t GetLocalRole() const override { return role; }

 private:
  ClockedSessions* sessions_ = nullptr;
  zyn::NetManagerBase* previous_;
};

/// The hook of a component's end, for the length of a test.
class ScopedGoneHook {
 public:
  // The hook is one setting for the whole process. The destructor clears it to null instead of
  // restoring an earlier one, so two of these objects must not overlap.
  ScopedGoneHook() { zyn::SetNetCallbackGoneHook(&zyn::DropNetCallbackPairs); }
  ~ScopedGoneHook() { zyn::SetNetCallbackGoneHook(nullptr); }
  // Copying is ruled out because the copy's destructor would clear the hook while the original
  // still counts on it.
  ScopedGoneHook(const ScopedGoneHook&) = delete;
  ScopedGoneHook& operator=(const ScopedGoneHook&) = delete;
};

// Counts the requests to create a replicated object, which shows whether a queued callback has
// really run and how often.
class CountingComponent final : public zyn::ISavableComponent {
 public:
  void CreateNetObject() override { ++created; }
  int created = 0;
};

// One snapshot of every service's answers. Ask() and the expected tables fill it by position, and
// seven of the ten fields are bools, so a reordered field would compile and silently compare the
// wrong answers.
struct Answers {
  bool inSession;
  bool neighbourHost;
  bool ownedHere;
  bool networkGame;
  bool healthHost;
  uint64_t clockMs;
  bool playerOffline;
  bool playerHost;
  bool effectsOffline;
  BirthNetworkRole birthRole;
};

// The five services are built anew for each question, so no answer can be carried over in a
// service object from an earlier role. The instance matters to IsOwnedHere alone; the other
// answers concern the whole machine.
Answers Ask(zyn::Instance& replicated) {
  zyn::GameNetworkNeighbour neighbour;
  zyn::GameHealthNetwork health;
  zyn::GamePlayerSessionService player;
  zyn::GameEffectsNetwork effects;
  zyn::GameBirthQueueNetwork births;
  return {neighbour.InSession(), neighbour.IsHost(),       neighbour.IsOwnedHere(replicated),
          health.InNetworkGame(), health.IsSessionHost(), health.NetworkTimeMs(),
          player.IsOffline(),     player.IsHost(),        effects.IsOffline(),
          births.GetRole()};
}

// Compares field by field instead of as a whole, so a failure names the answer that differs, and
// the text in when names the situation.
void Expect(const Answers& got, const Answers& want, const char* when) {
  EXPECT_EQ(got.inSession, want.inSession) << when;
  EXPECT_EQ(got.neighbourHost, want.neighbourHost) << when;
  EXPECT_EQ(got.ownedHere, want.ownedHere) << when;
  EXPECT_EQ(got.networkGame, want.networkGame) << when;
  EXPECT_EQ(got.healthHost, want.healthHost) << when;
  EXPECT_EQ(got.clockMs, want.clockMs) << when;
  EXPECT_EQ(got.playerOffline, want.playerOffline) << when;
  EXPECT_EQ(got.playerHost, want.playerHost) << when;
  EXPECT_EQ(got.effectsOffline, want.effectsOffline) << when;
  EXPECT_EQ(got.birthRole, want.birthRole) << when;
}

TEST(NetRoleServicesTest, SinglePlayerIsOfflineWithOrWithoutAManager) {
  zyn::Instance replicated;
  replicated.netHandle = 0x401;  // resolves nowhere: still this machine's offline
  // A manager left behind by another test would make the first half meaningless, so its absence is
  // asserted before the question is put.
  ASSERT_EQ(zyn::NetManagerBase::GetInstance(), nullptr);
  const Answers offline = {false, false, true, false, false, 0, true, false, true, BirthNetworkRole::kOffline};
  Expect(Ask(replicated), offline, "before the game made a manager");
  RoleManager manager;
  // The clock is set to 9000 although the expected time stays 0: while the layer is down, the
  // health service must not let the manager's session clock show through.
  manager.Sessions().nowMs = 9000;
  Expect(Ask(replicated), offline, "a manager whose layer is not started");
}

TEST(NetRoleServicesTest, TheRoleAndTheSessionClockFollowTheManager) {
  zyn::Instance own;  // no replicated object: decided here in every role
  zyn::Instance replicated;
  replicated.netHandle = 0x401;  // not resolved here: another station masters it
  RoleManager manager;
  manager.Sessions().nowMs = 123456;
  struct Case {
    const char* what;
    uint32_t role;
    Answers want;
  };
  // The layer is up in all three rows and the role alone changes. The host questions are true in
  // the first row alone, the clock reads 123456 throughout, and being online without a session
  // still counts as a network game but gives the births kNoSession.
  const Case cases[] = {
      {"host", Corvane::Session::kRoleMaster,
       {true, true, false, true, true, 123456, false, true, false, BirthNetworkRole::kHost}},
      {"client", Corvane::Session::kRoleDuplica,
       {true, false, false, true, false, 123456, false, false, false, BirthNetworkRole::kClient}},
      {"online without a session", Corvane::Session::kRoleNone,
       {true, false, false, true, false, 123456, false, false, false, BirthNetworkRole::kNoSession}},
  };
  for (const Case& c : cases) {
    manager.Set(true, c.role);
    Expect(Ask(replicated), c.want, c.what);
    // The instance without a net handle is the counterpart of the replicated one: in the same
    // three roles it stays owned here, while the other is answered false.
    EXPECT_TRUE(zyn::GameNetworkNeighbour().IsOwnedHere(own)) << c.what;
  }
  manager.Sessions().nowMs = 123500;
  EXPECT_EQ(zyn::GameHealthNetwork().NetworkTimeMs(), 123500u) << "the clock is read at each ask";
}

TEST(NetRoleServicesTest, QueuedComponentsWaitForTheirInstanceUntilTheyGo) {
  // Declared first so that it ends last. Locals are destroyed in reverse order, so the hook is
  // still set when the components below end, and the manager has by then given its place back.
  ScopedGoneHook hook;
  zyn::GameNetworkNeighbour neighbour;
  zyn::Instance owner;
  CountingComponent staying;
  {
    zyn::Instance offline;
    CountingComponent component;
    // The call must pass quietly when there is no manager. Both locals end with the block, so
    // nothing could be left pointing at them.
    neighbour.QueueInstanceCallback(offline, component);  // no manager: nothing to queue in
  }
  RoleManager manager;
  neighbour.QueueInstanceCallback(owner, staying);
  EXPECT_EQ(manager.GetInstanceCallbackCount(), 0u) << "offline the manager keeps nothing";

  manager.Set(true, Corvane::Session::kRoleMaster);
  neighbour.QueueInstanceCallback(owner, staying);
  {
    CountingComponent going;
    neighbour.QueueInstanceCallback(owner, going);
    neighbour.QueueInstanceCallback(owner, going);
    // One pair for the staying component and two for the other: queueing the same pair twice keeps
    // both entries, giving 3.
    EXPECT_EQ(manager.GetInstanceCallbackCount(), 3u);
  }
  // The inner component ended with its block, and the hook took out both of its entries: 3 - 2 =
  // 1. Left in the queue, they would point at a destroyed object.
  EXPECT_EQ(manager.GetInstanceCallbackCount(), 1u) << "a component's end drops each of its pairs";

  // The callback is run by hand through its base type instead of by the manager. A count of 1
  // afterwards also shows that queueing alone had created nothing.
  static_cast<zyn::NetInstanceCallback&>(staying).Run(owner);
  EXPECT_EQ(staying.created, 1) << "a component's callback creates its replicated object";
}

TEST(NetRoleServicesTest, TheInstallerPutsTheAnswersInForce) {
  // The slots are shared by the whole process, so what they hold is noted before the installer
  // replaces it and is put back at the end, or later tests would run on the game's services.
  zyn::NetworkNeighbour& neighbourBefore = zyn::NetworkNeighbourSlot().Get();
  zyn::HealthNetwork& healthBefore = zyn::HealthNetworkSlot().Get();
  zyn::PlayerSessionService& playerBefore = zyn::PlayerSessionServiceSlot().Get();
  zyn::BirthQueueNetwork& birthsBefore = zyn::BirthQueueNetworkSlot().Get();
  zyn::EffectsNetwork& effectsBefore = zyn::EffectsNetworkSlot().Get();
  zyn::InstallNetRoleServices();
  EXPECT_FALSE(zyn::NetworkNeighbourSlot().OnLeastDefault());
  EXPECT_FALSE(zyn::HealthNetworkSlot().OnLeastDefault());
  EXPECT_FALSE(zyn::PlayerSessionServiceSlot().OnLeastDefault());
  EXPECT_FALSE(zyn::BirthQueueNetworkSlot().OnLeastDefault());
  EXPECT_FALSE(zyn::EffectsNetworkSlot().OnLeastDefault());
  // The manager is made after the installation, and its role changes once more below. The
  // installed services must follow both without being installed again.
  RoleManager manager;
  manager.Set(true, Corvane::Session::kRoleDuplica);
  EXPECT_TRUE(zyn::GetNetworkNeighbour().InSession());
  EXPECT_FALSE(zyn::HealthNetworkSlot().Get().IsSessionHost()) << "a client";
  // This object is not one of the five installed services. Its answers change with the manager
  // because it passes the question on through the session service's slot.
  zyn::LeastPlayerNetwork players;
  EXPECT_FALSE(players.IsOffline()) << "the least player network asks the player's session";
  manager.Set(true, Corvane::Session::kRoleMaster);
  EXPECT_TRUE(players.IsHost());
  // The rest of the process runs on what it had.
  zyn::SetNetCallbackGoneHook(nullptr);
  zyn::NetworkNeighbourSlot().Install(neighbourBefore);
  zyn::HealthNetworkSlot().Install(healthBefore);
  zyn::PlayerSessionServiceSlot().Install(playerBefore);
  zyn::BirthQueueNetworkSlot().Install(birthsBefore);
  zyn::EffectsNetworkSlot().Install(effectsBefore);
}

}  // namespace
}  // namespace session_test
