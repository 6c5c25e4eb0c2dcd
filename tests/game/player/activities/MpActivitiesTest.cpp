// The multiplayer states around the death fade: spawning on a friend (events on change only,
// the friend choice, the pending spawn), the kill report and forced death on the host, the
// downed point to look at, the reviver, the respawn, the carry links, the follow object, the
// execution reset and the death trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/fades/DeathFade.h"
#include "game/player/activities/movement/IncapacitatedTilt.h"
#include "game/player/activities/MpActivities.h"
#include "game/player/activities/fades/RespawnFade.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/network/PlayerMpServices.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeMatchServices.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"
#include "tests/game/player/SessionNetwork.h"

namespace mp_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakeFade;
using test_activities::FakeMatchServices;
using test_activities::FakePhysicsWorld;
using test_activities::Role;

// A recording multiplayer layer: what it answers is set by the test, what it is told is kept.
class FakeMp final : public zyn::PlayerMpServices {
 public:
  // Looks the player up by address, and the first pair wins. A pair with a null second member
  // gives the same answer as no pair, which lets a test state explicitly that a net player names
  // nobody.
  zyn::Instance* NetTargetInstance(zyn::Instance& player) override {
    for (const auto& t : targets)
      if (t.first == &player) return t.second;
    return nullptr;
  }
  bool CanSpawnOnFriend(zyn::Instance&, zyn::Instance&) override { return canSpawn; }
  void RequestSpawnOn(zyn::Instance&, zyn::Instance* f) override { spawnRequests.push_back(f); }
  void SetSpawnMenuOpen(zyn::Instance&, bool open) override { spawnMenu.push_back(open); }
  void NotifyIncapacitated(zyn::Instance&) override { calls.emplace_back("net incapacitated"); }
  void SetReviver(zyn::Instance&, uint32_t handle) override { revivers.push_back(handle); }
  // The object id is written apart from the returned handle, so a test can pair a valid handle
  // with an object id of 0.
  uint32_t NetObjectHandle(zyn::Instance&, uint32_t* objectId) override {
    *objectId = reviverObjectId;
    return reviverHandle;
  }
  void SignalNetError(uint32_t code) override { errors.push_back(code); }
  void SetCarriedPlayer(zyn::Instance&, zyn::Instance* carried) override { carriedStored.push_back(carried); }
  zyn::Instance* CarriedPlayer(zyn::Instance&) override { return carried; }
  void ClearCarryHandlesNaming(zyn::Instance&) override { calls.emplace_back("clear carry handles"); }
  void ReleaseCarried(zyn::Instance&, zyn::Instance& c) override { released.push_back(&c); }
  void ClearExecution(zyn::Instance&) override { calls.emplace_back("clear execution"); }
  // The position is written even when the answer is false. A caller has to go by the return value,
  // since the output alone does not tell whether a position exists.
  bool FollowNetPosition(zyn::Instance&, zyn::Vector3* out) override {
    *out = netPosition;
    return hasNetPosition;
  }
  bool PlayerInfo(zyn::Instance&, zyn::PlayerMpInfo* out) override {
    *out = info;
    return hasInfo;
  }
  int32_t GameMode() override { return gameMode; }
  bool IsReferencedPlayerMode() override { return sharedSpawn; }
  zyn::Instance* ReferencedPlayer() override { return referenced; }
  void RequestRulesRespawn(zyn::Instance&) override { calls.emplace_back("rules respawn"); }
  void NotifyPlayerIncapacitated(zyn::Instance&) override { calls.emplace_back("rules incapacitated"); }
  // Folds the host flag into the logged text, so that one list shows both the order of the notices
  // and the side they were sent for.
  void NotifyPlayerDowned(zyn::Instance&, zyn::Instance* by, bool host) override {
    downedBy = by;
    calls.emplace_back(host ? "downed on host" : "downed");
  }
  bool AllowsDownedRule(zyn::Instance&) override { return allowsDowned; }
  void ApplyDownedRule(zyn::Instance&) override { calls.emplace_back("downed rule"); }
  void NotifyPlayerDown(zyn::Instance&, bool host) override { calls.emplace_back(host ? "down on host" : "down"); }
  void ReapplyRulesValue(zyn::Instance&) override { calls.emplace_back("reapply rules"); }
  void ResetRulesComponent(zyn::Instance&) override { calls.emplace_back("reset rules"); }
  bool RulesLives(zyn::Instance&, int32_t* out) override {
    *out = lives;
    return hasRules;
  }
  // Credits and kills share one list with the killer's id in the text, so a test checks who was
  // named and that the credit comes before the kill.
  void NotifyKillCredit(zyn::Instance& killer, zyn::Instance&, const zyn::PlayerLastDamage&) override {
    kills.push_back("credit " + std::to_string(killer.uniqueId));
  }
  void NotifyKill(zyn::Instance& killer, zyn::Instance&, const zyn::PlayerLastDamage&) override {
    kills.push_back("kill " + std::to_string(killer.uniqueId));
  }
  bool LastDamage(zyn::Instance&, zyn::PlayerLastDamage* out) override {
    *out = damage;
    return hasDamage;
  }
  void SetCameraOwnerName(zyn::Instance&, const char* utf8) override { names.emplace_back(utf8); }
  void ShowCameraButtons(zyn::Instance&, bool on) override { buttons.push_back(on); }
  // Layer 1 has its own switch and other layer numbers read layerThree, so a test can show one
  // layer without the other.
  bool IsMenuLayerShown(zyn::Instance&, int32_t layer) override { return layer == 1 ? layerOne : layerThree; }
  bool IsAnyMenuStateOpen() override { return menuOpen; }
  // Answers for state 73 alone, the state that the spawn button pushes. Asking about another id
  // gives false even while menuOpen is set.
  bool IsMenuStateOpen(int32_t id) override { return menuOpen && id == 73; }
  void PushMenuState(int32_t id) override { pushed.push_back(id); }
  // Ignores the first argument and reacts to button 531 only, so spawnButton has no effect on a
  // handler that asks for another button.
  bool IsButtonDown(int32_t, int32_t button) override { return button == 531 && spawnButton; }
  void RefreshHudForProfile(zyn::Instance&) override { calls.emplace_back("hud refresh"); }
  void NotifyMenuManager(zyn::Instance&) override { calls.emplace_back("menu manager"); }
  void DisableCollisionPrimsExcept(zyn::Instance&, int32_t surface) override { keptSurface = surface; }
  void KillChildProjectiles(zyn::Instance&) override { calls.emplace_back("kill projectiles"); }
  void RemoveChildrenExceptHeldItems(zyn::Instance&) override { calls.emplace_back("remove children"); }
  bool HasCamera(zyn::Instance&) override { return camera; }
  bool IsCameraFollowing(zyn::Instance&) override { return following; }
  // Feeds the new value back into IsCameraFollowing as well as logging it, so a later query sees
  // what a handler has just set.
  void SetCameraFollowing(zyn::Instance&, bool on) override {
    following = on;
    follows.push_back(on);
  }
  void SignalScript(zyn::Instance&) override { calls.emplace_back("script"); }
  void RefreshRenderCommands(zyn::Instance&, int32_t kind) override { renderKinds.push_back(kind); }
  // Without a record the output is left untouched. With one it is the instance's position plus
  // spawnOffset, so a friend at y 200 and an offset of 50 give 250.
  bool FirstSpawnRecord(zyn::Instance& instance, zyn::Vector3* out) override {
    if (!spawnRecord) return false;
    *out = zyn::activity::AddScaled(instance.position, spawnOffset, 1.0f);
    return true;
  }

  // Declared ahead of useRole_, which refers to it. Members are built in declaration order and
  // destroyed in reverse, so the role outlives the service that points at it.
  test::NetworkRole role;  ///< whether she has a network player: `role.netPlayers`
  bool canSpawn = false, hasNetPosition = false, hasInfo = false, sharedSpawn = false;
  bool allowsDowned = false, hasDamage = false, layerOne = false, layerThree = false, menuOpen = false;
  bool spawnButton = false, camera = false, following = false, spawnRecord = false, hasRules = false;
  int32_t lives = 1;
  int32_t gameMode = 3;
  std::vector<std::pair<zyn::Instance*, zyn::Instance*>> targets;  ///< player -> what her net player names
  uint32_t reviverHandle = 0, reviverObjectId = 0;
  zyn::Instance* carried = nullptr;
  zyn::Instance* referenced = nullptr;
  zyn::Instance* downedBy = nullptr;
  zyn::Vector3 netPosition = {}, spawnOffset = {};
  zyn::PlayerMpInfo info;
  zyn::PlayerLastDamage damage;
  int32_t keptSurface = -1;
  std::vector<zyn::Instance*> spawnRequests, carriedStored, released;
  std::vector<bool> spawnMenu, buttons, follows;
  std::vector<uint32_t> revivers, errors;
  std::vector<std::string> calls, kills, names;
  std::vector<int32_t> pushed, renderKinds;

 private:
  // Both services last as long as the fake itself. They come after the data members, so they are
  // destroyed before the lists and flags that the overrides use.
  zyn::ScopedService<zyn::PlayerMpServices> use_{zyn::PlayerMpServicesSlot(), *this};
  zyn::ScopedService<zyn::PlayerNetwork> useRole_{zyn::PlayerNetworkSlot(), role};
};

// The named events her instance hears, by name.
struct Heard {
  // The event callbacks are plain functions without a context argument, so the log is a
  // function-local static. It outlives a single test, and the MpRig constructor empties it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static void Enabled(zyn::EventListener*, zyn::EventId, zyn::Msg*) { Log().emplace_back("enabled"); }
  static void Disabled(zyn::EventListener*, zyn::EventId, zyn::Msg*) { Log().emplace_back("disabled"); }
  static void PointAt(zyn::EventListener*, zyn::EventId, zyn::Msg*) { Log().emplace_back("point at"); }
};

// The tests read the log straight after calling a handler, with no event pump in between, and
// therefore listen in immediate mode.
constexpr uint8_t kListen = zyn::EventListener::kRegistered | zyn::EventListener::kImmediate;

// The rig with the multiplayer layer, listeners on her instance and other players to choose.
class MpRig {
 public:
  MpRig()
      : enabled_("mp_spawn_on_friend_enabled", rig.hero, &Heard::Enabled, 0, 0, kListen),
        disabled_("mp_spawn_on_friend_disabled", rig.hero, &Heard::Disabled, 0, 0, kListen),
        pointAt_("Incapacitated_point_at", rig.hero, &Heard::PointAt, 0, 0, kListen) {
    // Drops what an earlier test or an earlier pass of a loop has logged. Without this, the exact
    // comparisons of the log would depend on the order of the tests.
    Heard::Log().clear();
    rig.hero->flags |= zyn::Instance::kPlayerFlag;
  }
  ~MpRig() {
    // The player list is global and outlives the rig. The destructor body runs before the members
    // are destroyed, so the instances still exist while they are taken off the list; left in
    // place, they would show up as friends in the next test.
    for (zyn::Instance* other : others) zyn::GetPlayerList().Remove(other);
  }

  /// Another player: a remote copy of her alliance unless told otherwise.
  zyn::Player& AddPlayer(uint32_t id, const zyn::Vector3& at, int32_t alliance = 0) {
    zyn::Instance& instance = rig.p.rig.world.Add(id);
    instance.flags |= zyn::Instance::kPlayerFlag;
    instance.position = at;
    // Remembered here so that the destructor can unlist it. A player created by another route
    // would stay in the global list.
    others.push_back(&instance);
    zyn::Player& other = *zyn::GetPlayerList().CreatePlayer(instance);
    // Remote control and a matching alliance make the new player eligible as a friend by default.
    // Tests change the returned player to take one of these conditions away.
    other.controlKind = zyn::Player::kControlRemote;
    other.alliance = alliance;
    return other;
  }
  void Online(bool host) {
    // The role has separate offline and host flags. Online(false) is therefore a connected client,
    // which differs from the state before the call, where handlers take their offline path.
    mp.role.offline = false;
    mp.role.host = host;
  }
  void Press(int32_t action, bool down) {
    zyn::PlayerControlRecord r;
    r.flags = down ? zyn::PlayerControlRecord::kDown : 0;
    // Replaces the whole record, so a call with down = false also wipes an earlier press of that
    // action.
    rig.controls.records[action] = r;
  }

  // Stands before the listeners because their initialisers use rig.hero. It is also destroyed
  // after them, so the listeners go while the instance they hang on still exists.
  ActivityRig rig;
  FakeMp mp;
  FakeMatchServices match;
  FakePhysicsWorld physics;
  std::vector<zyn::Instance*> others;  ///< the other players' instances, listed until the rig goes

 private:
  zyn::EventListener enabled_, disabled_, pointAt_;
};

TEST(MpActivities, EntriesBindTheirHandlers) {
  struct Row {
    uint32_t controller;
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  // Covers two controllers. Entry 360 has the same exit handler in both, and CarryRelease serves
  // two entries of controller 1 in different roles: the enter of 242 and the exit of 243.
  const Row rows[] = {
      {0, 99, Role::kUpdate, &zyn::FollowPosition_Update}, {0, 99, Role::kExit, &zyn::FollowPosition_Exit},
      {0, 234, Role::kEnter, &zyn::Incapacitated_Enter}, {0, 234, Role::kUpdate, &zyn::Incapacitated_Update},
      {0, 234, Role::kExit, &zyn::Incapacitated_Exit}, {0, 235, Role::kEnter, &zyn::Reviver_Enter},
      {0, 236, Role::kEnter, &zyn::Downed_Enter}, {0, 236, Role::kExit, &zyn::Downed_Exit},
      {0, 238, Role::kEnter, &zyn::DeathPending_Enter}, {0, 238, Role::kUpdate, &zyn::DeathPending_Update},
      {0, 238, Role::kExit, &zyn::DeathPending_Exit}, {0, 239, Role::kEnter, &zyn::Respawn_Enter},
      {0, 240, Role::kEnter, &zyn::RespawnFadeIn_Enter}, {0, 240, Role::kExit, &zyn::RespawnFollowReset_Exit},
      {0, 244, Role::kEnter, &zyn::NetSpawnTransform_Enter}, {0, 356, Role::kEnter, &zyn::SpawnOnFriend_Enter},
      {0, 356, Role::kUpdate, &zyn::SpawnOnFriend_Update}, {0, 356, Role::kExit, &zyn::SpawnOnFriend_Exit},
      {0, 357, Role::kEnter, &zyn::KillReport_Enter}, {0, 363, Role::kUpdate, &zyn::ForcedDeath_Update},
      {0, 360, Role::kExit, &zyn::ExecutionReset_Exit}, {1, 360, Role::kExit, &zyn::ExecutionReset_Exit},
      {1, 241, Role::kEnter, &zyn::CarryLink_Enter}, {1, 242, Role::kEnter, &zyn::CarryRelease},
      {1, 243, Role::kExit, &zyn::CarryRelease},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BoundHandler(r.controller, r.entry, r.role), r.handler) << r.controller << " " << r.entry;
  }
}

TEST(MpActivities, SpawnOnFriendNoticeIsSentOnChangeOrWhenForced) {
  MpRig m;
  zyn::Player& f = m.AddPlayer(501, {});
  m.rig.player->mp.friendHandle = zyn::HandleOf(f.instance);
  zyn::PlayerMp::UpdateSpawnOnFriendNotice(*m.rig.player, false);  // not allowed, as announced
  EXPECT_TRUE(Heard::Log().empty());
  // Forced, the notice goes out although the state has not changed, which gives the first
  // "disabled" in the log.
  zyn::PlayerMp::UpdateSpawnOnFriendNotice(*m.rig.player, true);
  m.mp.canSpawn = true;
  zyn::PlayerMp::UpdateSpawnOnFriendNotice(*m.rig.player, false);
  // Repeats the call with nothing changed. Together with the line above it may add one "enabled"
  // and no more.
  zyn::PlayerMp::UpdateSpawnOnFriendNotice(*m.rig.player, false);
  EXPECT_EQ(m.rig.player->mp.spawnOnFriend, 1);
  // A friend whose instance is gone is never allowed.
  m.rig.player->mp.friendHandle = {0, 0};
  // canSpawn is still true here, so the closing "disabled" comes from the cleared handle and not
  // from the answer of the multiplayer layer.
  zyn::PlayerMp::UpdateSpawnOnFriendNotice(*m.rig.player, false);
  EXPECT_EQ(Heard::Log(), (std::vector<std::string>{"disabled", "enabled", "disabled"}));
  EXPECT_EQ(m.rig.player->mp.spawnOnFriend, 0);
}

TEST(MpActivities, SpawnEnterTakesTheChosenFriendAndPendsForEntry668) {
  MpRig m;
  zyn::Player& f = m.AddPlayer(501, {});
  m.mp.targets.push_back({m.rig.hero, f.instance});
  m.mp.camera = true;
  // Set beforehand so that the check for 0 below shows a real reset by the enter handler.
  m.rig.player->mp.cameraMoved = 1;
  // Entry 668 is a delay in milliseconds added to the play time: 1000 + 2000 gives the deadline of
  // 3000 checked below.
  m.rig.SetInt(668, 2000);
  m.rig.clock.playMs = 1000;
  zyn::SpawnOnFriend_Enter(m.rig.sc);
  EXPECT_EQ(m.mp.keptSurface, 9);
  EXPECT_EQ(m.rig.player->mp.friendHandle, zyn::HandleOf(f.instance));
  EXPECT_EQ(m.mp.names, (std::vector<std::string>{""}));  // no player info
  EXPECT_EQ(m.rig.player->mp.spawnPending, 1);
  EXPECT_EQ(m.rig.player->mp.spawnDeadlineMs, 3000u);
  // While the spawn is pending, the camera buttons and the friend notice are held back. They
  // follow when the delay ends, as the pending test shows.
  EXPECT_TRUE(m.mp.buttons.empty());
  EXPECT_TRUE(Heard::Log().empty());
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"kill projectiles"}));
  EXPECT_EQ(m.mp.follows, (std::vector<bool>{true}));
  EXPECT_EQ(m.rig.player->mp.cameraMoved, 0);
  EXPECT_EQ(m.rig.p.rig.neighbours.markers, (std::vector<int32_t>{7}));

  // Without a delay nothing pends: the camera buttons and the forced notice at once.
  m.rig.ClearValue(668);
  // The same rig enters again and the lists keep growing. The button and notice lists were empty
  // after the first enter, so their single entries belong to this one.
  zyn::SpawnOnFriend_Enter(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.spawnPending, 0);
  EXPECT_EQ(m.mp.buttons, (std::vector<bool>{true}));
  EXPECT_EQ(Heard::Log(), (std::vector<std::string>{"disabled"}));
}

TEST(MpActivities, ARemoteCopyKeepsItsFriendOnEnterAndStopsEarlyInUpdate) {
  MpRig m;
  zyn::Player& f = m.AddPlayer(501, {});
  m.rig.player->controlKind = zyn::Player::kControlRemote;
  m.rig.player->mp.friendHandle = zyn::HandleOf(f.instance);
  // Names nobody on purpose. If the enter handler took the net target for a remote copy too, the
  // friend set above would be replaced by an unset handle.
  m.mp.targets.push_back({m.rig.hero, nullptr});
  zyn::SpawnOnFriend_Enter(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.friendHandle, zyn::HandleOf(f.instance));
  EXPECT_TRUE(m.mp.calls.empty());
  m.mp.following = true;
  // The camera state is primed so that an early return leaves a trace: cameraMoved keeps its 1 and
  // no change of following is logged.
  m.rig.player->mp.cameraMoved = 1;
  zyn::SpawnOnFriend_Update(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.cameraMoved, 1);
  EXPECT_TRUE(m.mp.follows.empty());
}

TEST(MpActivities, PendingSpawnEndsAtItsDeadlineOrWhenTheFriendIsDown) {
  for (const bool down : {false, true}) {
    MpRig m;
    zyn::Player& f = m.AddPlayer(501, {});
    m.rig.player->mp.friendHandle = zyn::HandleOf(f.instance);
    m.rig.player->mp.spawnPending = 1;
    // The friend counts as announced while canSpawn is false. The notice sent when the delay runs
    // out therefore has a change to report and logs "disabled".
    m.rig.player->mp.spawnOnFriend = 1;
    m.rig.player->mp.spawnDeadlineMs = 5000;
    // The two passes separate the two ways to end. With the friend down, the clock is 1000 ms
    // short of the deadline, so only the friend's state can end it; otherwise the clock stands
    // exactly on the deadline.
    m.rig.clock.playMs = down ? 4000 : 5000;
    f.deathPending = down ? 1 : 0;
    zyn::SpawnOnFriend_Update(m.rig.sc);
    EXPECT_EQ(m.rig.player->mp.spawnPending, down ? 0 : 1) << down;
    if (down) continue;
    EXPECT_TRUE(m.mp.buttons.empty());
    // The comparison is strict: at 5000 the spawn is still pending and at 5001 it ends, with the
    // buttons shown and the notice sent in the same update.
    m.rig.clock.playMs = 5001;
    zyn::SpawnOnFriend_Update(m.rig.sc);
    EXPECT_EQ(m.rig.player->mp.spawnPending, 0);
    EXPECT_EQ(m.mp.buttons, (std::vector<bool>{true}));
    EXPECT_EQ(m.rig.player->mp.spawnOnFriend, 0);
    EXPECT_EQ(Heard::Log(), (std::vector<std::string>{"disabled"}));
  }
}

TEST(MpActivities, FriendChoiceStepsThroughFriendlyRemotePlayers) {
  struct Case {
    const char* what;
    int current;  ///< index among a, b, c; -1 none
    bool previous, next;
    int expected;
  };
  // Indexes refer to a, b, c in the order they were added. Next goes from 2 to 0 and previous from
  // 0 to 2; with nobody chosen the first is taken without a button.
  const Case cases[] = {
      {"none chosen: the first", -1, false, false, 0},
      {"next after the first", 0, false, true, 1},
      {"next wraps", 2, false, true, 0},
      {"previous wraps", 0, true, false, 2},
      {"previous", 2, true, false, 1},
  };
  for (const Case& c : cases) {
    MpRig m;
    // A braced list is evaluated from left to right, so 501, 502 and 503 are created in that order
    // and the indexes match the order of the steps.
    zyn::Player* list[3] = {&m.AddPlayer(501, {}), &m.AddPlayer(502, {}), &m.AddPlayer(503, {})};
    // The four ineligible players stand behind c in the order of creation, each failing one
    // condition. Accepting one of them would show in the wrapping cases, which would stop there
    // instead of at a or c.
    m.AddPlayer(504, {}, 7);                                                 // another alliance
    m.AddPlayer(505, {}).controlKind = zyn::Player::kControlLocal;           // not a remote copy
    m.AddPlayer(506, {}).deathFlag = 1;                                      // dead
    m.AddPlayer(507, {}).instance->flags |= 0x4;                             // being removed
    // With -1 the handle stays unset, which is the starting state for the first choice.
    if (c.current >= 0) m.rig.player->mp.friendHandle = zyn::HandleOf(list[c.current]->instance);
    m.Press(494, c.previous);
    m.Press(495, c.next);
    zyn::SpawnOnFriend_Update(m.rig.sc);
    EXPECT_EQ(m.rig.player->mp.friendHandle, zyn::HandleOf(list[c.expected]->instance)) << c.what;
  }
}

TEST(MpActivities, ReferencedPlayerCountsAsFriendlyInAnyAlliance) {
  MpRig m;
  zyn::Player& other = m.AddPlayer(501, {}, 7);
  zyn::SpawnOnFriend_Update(m.rig.sc);
  // Another alliance alone leaves the handle unset. Naming the same player as the referenced one
  // is the single change before the second update, so it must be what makes her eligible.
  EXPECT_FALSE(m.rig.player->mp.friendHandle.IsSet());
  m.mp.referenced = other.instance;
  zyn::SpawnOnFriend_Update(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.friendHandle, zyn::HandleOf(other.instance));
}

TEST(MpActivities, SpawnMovesHerToTheFriendsSpawnRecordOrToTheFriend) {
  for (const bool record : {false, true}) {
    MpRig m;
    zyn::Player& f = m.AddPlayer(501, {100.0f, 200.0f, 0.0f, 0.0f});
    f.instance->rotation.z = 1.0f;
    m.mp.spawnRecord = record;
    m.mp.spawnOffset = {0.0f, 50.0f, 0.0f, 0.0f};
    m.mp.following = true;
    m.rig.player->mp.friendHandle = zyn::HandleOf(f.instance);
    // Taken before the update, because the handler may overwrite the rotation.
    const float startYaw = m.rig.hero->rotation.z;
    zyn::SpawnOnFriend_Update(m.rig.sc);
    // With a record she lands at 200 + 50 = 250 and keeps her own yaw. Without one she takes both
    // the friend's position at 200 and the friend's yaw of 1.
    const float y = record ? 250.0f : 200.0f;
    EXPECT_NEAR(m.rig.hero->position.x, 100.0f, 1e-3f) << record;
    EXPECT_NEAR(m.rig.hero->position.y, y, 1e-3f) << record;
    EXPECT_EQ(m.rig.player->mp.cameraMoved, 1);
    EXPECT_NEAR(m.rig.hero->rotation.z, record ? startYaw : 1.0f, 1e-4f) << record;
  }
}

TEST(MpActivities, SpectateAndConfirmDriveTheSpawnRequest) {
  struct Case {
    bool spectate, confirm, canSpawn, shared;
    std::vector<bool> requestsFriend;  ///< true: names the friend, false: cleared
  };
  // Confirm wins when both actions are down: the fourth row gives one cleared request and none for
  // the friend. Spectate also needs canSpawn, so the second row requests nothing.
  const Case cases[] = {
      {true, false, true, true, {true}},
      {true, false, false, true, {}},
      {false, true, true, true, {false}},
      {true, true, true, true, {false}},
      {true, true, true, false, {}},  // without the shared-spawn flag neither is read
  };
  for (const Case& c : cases) {
    MpRig m;
    zyn::Player& f = m.AddPlayer(501, {});
    m.rig.player->mp.friendHandle = zyn::HandleOf(f.instance);
    // Layer three stays shown in all five rows, so the differences between them come from the
    // buttons, canSpawn and the shared flag.
    m.mp.layerThree = true;
    m.mp.sharedSpawn = c.shared;
    m.mp.canSpawn = c.canSpawn;
    m.Press(496, c.spectate);
    m.Press(497, c.confirm);
    zyn::SpawnOnFriend_Update(m.rig.sc);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(m.mp.spawnRequests.size(), c.requestsFriend.size());
    for (size_t i = 0; i < c.requestsFriend.size(); ++i) {
      // A null entry is a request that clears the spawn target, which differs from making no
      // request at all.
      EXPECT_EQ(m.mp.spawnRequests[i], c.requestsFriend[i] ? f.instance : nullptr);
    }
  }
}

TEST(MpActivities, SpawnUpdateRunsOnlyInGameModeThreeAndOpensTheSpawnMenu) {
  MpRig m;
  m.mp.gameMode = 2;
  // The button is already down in mode two, so the empty push list shows that the mode check holds
  // the menu back and not a missing press.
  m.mp.spawnButton = true;
  zyn::SpawnOnFriend_Update(m.rig.sc);
  EXPECT_TRUE(m.mp.pushed.empty());
  m.mp.gameMode = 3;
  m.mp.role.netPlayers = true;
  m.mp.layerOne = true;
  zyn::SpawnOnFriend_Update(m.rig.sc);
  EXPECT_EQ(m.mp.pushed, (std::vector<int32_t>{73}));
  // The fake does not open the menu when a state is pushed, so the test does it by hand. The
  // button is still down, and the open menu is what prevents a second push.
  m.mp.menuOpen = true;
  zyn::SpawnOnFriend_Update(m.rig.sc);
  EXPECT_EQ(m.mp.pushed.size(), 1u);
  // One report for each of the two updates in mode three: closed in the one that pushed the state,
  // open in the one after.
  EXPECT_EQ(m.mp.spawnMenu, (std::vector<bool>{false, true}));
}

TEST(MpActivities, HostHandsADeadPlayerWithoutRespawnFlagToTheRules) {
  struct Case {
    bool host;
    int32_t value;
    bool flag17;
    int32_t health;
    bool respawn;
  };
  // The first row meets all four conditions and the others break one each: not the host, a value
  // of 1, flag17 set, and health of 1.
  const Case cases[] = {{true, 0, false, 0, true}, {false, 0, false, 0, false}, {true, 1, false, 0, false},
                        {true, 0, true, 0, false}, {true, 0, false, 1, false}};
  for (const Case& c : cases) {
    MpRig m;
    m.Online(c.host);
    m.mp.hasInfo = true;
    m.mp.info.values[1] = c.value;
    m.mp.info.flag17 = c.flag17;
    m.rig.p.rig.ownerSide.health.current = c.health;
    zyn::SpawnOnFriend_Update(m.rig.sc);
    // The respawn request has to be the first call. The check for an empty list comes first
    // because four of the rows may log nothing, and reading element 0 would then be out of range.
    const bool asked = !m.mp.calls.empty() && m.mp.calls[0] == "rules respawn";
    EXPECT_EQ(asked, c.respawn) << c.host << c.value << c.flag17 << c.health;
  }
}

TEST(MpActivities, SpawnExitRefreshesRenderCommandsAndTheLocalHud) {
  MpRig m;
  zyn::SpawnOnFriend_Exit(m.rig.sc);
  EXPECT_EQ(m.mp.renderKinds, (std::vector<int32_t>{9}));
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"hud refresh", "menu manager"}));
  m.rig.player->controlKind = zyn::Player::kControlRemote;
  zyn::SpawnOnFriend_Exit(m.rig.sc);
  // The lists are cumulative. The render refresh runs for the remote copy too and grows to 2,
  // while the two interface calls stay at the count of the local exit.
  EXPECT_EQ(m.mp.renderKinds.size(), 2u);
  EXPECT_EQ(m.mp.calls.size(), 2u);
}

TEST(MpActivities, KillReportCreditsAPlayerForDamageTypes40And41OnTheHost) {
  struct Case {
    bool host;
    int32_t type;
    bool second;  ///< the credit goes to the second responsible handle
    bool playerFlag;
    std::vector<std::string> kills;
  };
  // The second row fills both handles and expects 502, so the second responsible takes precedence
  // over the first. The last three rows each break one condition: the type, the host, the player
  // flag.
  const Case cases[] = {
      {true, 40, false, true, {"credit 501", "kill 501"}}, {true, 41, true, true, {"credit 502", "kill 502"}},
      {true, 39, false, true, {}}, {false, 40, false, true, {}}, {true, 40, false, false, {}},
  };
  for (const Case& c : cases) {
    MpRig m;
    m.Online(c.host);
    zyn::Instance& a = m.rig.p.rig.world.Add(501);
    zyn::Instance& b = m.rig.p.rig.world.Add(502);
    // Both instances get the flag or neither does, so the last row tests the flag itself and not
    // which of the two was picked.
    if (c.playerFlag) {
      a.flags |= zyn::Instance::kPlayerFlag;
      b.flags |= zyn::Instance::kPlayerFlag;
    }
    m.mp.hasDamage = true;
    m.mp.damage.damageType = c.type;
    m.mp.damage.responsible = zyn::HandleOf(&a);
    if (c.second) m.mp.damage.secondResponsible = zyn::HandleOf(&b);
    zyn::KillReport_Enter(m.rig.sc);
    EXPECT_EQ(m.mp.kills, c.kills) << c.type;
  }
}

TEST(MpActivities, ForcedDeathOnTheHostDealsAHundredTimesTheMaximum) {
  MpRig m;
  // Not on the host yet: this call must leave the damage list empty, so the single entry found
  // later comes from the second call.
  zyn::ForcedDeath_Update(m.rig.sc);
  EXPECT_TRUE(m.rig.p.rig.ownerSide.health.damage.empty());
  m.Online(true);
  // A maximum other than 100 makes the product telling: 80 x 100 = 8000.
  m.rig.p.rig.ownerSide.health.maximum = 80;
  zyn::ForcedDeath_Update(m.rig.sc);
  ASSERT_EQ(m.rig.p.rig.ownerSide.health.damage.size(), 1u);
  EXPECT_EQ(m.rig.p.rig.ownerSide.health.damage[0].amount, 8000.0f);
  EXPECT_EQ(m.rig.p.rig.ownerSide.health.damage[0].type, 5);
  EXPECT_EQ(m.rig.p.rig.ownerSide.health.damage[0].kind, 0x12);
}

TEST(MpActivities, DownedPlayerLooksAsideFromHerBlamer) {
  MpRig m;
  // She has a network player but is still offline. The notices depend on the first condition, the
  // marker and the point on being online.
  m.mp.role.netPlayers = true;
  zyn::Incapacitated_Enter(m.rig.sc);  // offline: the notices and the script only
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"net incapacitated", "rules incapacitated", "script"}));
  EXPECT_TRUE(Heard::Log().empty());

  m.Online(false);
  m.rig.hero->position = {10.0f, 20.0f, 30.0f, 0.0f};
  zyn::Instance& blamer = m.rig.p.rig.world.Add(501);
  // The offset P from her to the blamer is (0, 100, 0) and becomes (1, 100, 0). Her position plus
  // P is then (11, 120, 30), the origin subtracted below.
  blamer.position = {10.0f, 120.0f, 30.0f, 0.0f};  // P.x = 0 is taken as 1
  m.mp.targets.push_back({m.rig.hero, &blamer});
  zyn::Incapacitated_Enter(m.rig.sc);
  EXPECT_EQ(m.rig.p.rig.neighbours.markers, (std::vector<int32_t>{5}));
  EXPECT_TRUE(zyn::activity::OwnerBool(*m.rig.hero, "inc_blame_instance"));
  const zyn::Vector3 point = {zyn::activity::OwnerFloat(*m.rig.hero, "inc_point_at_x"),
                              zyn::activity::OwnerFloat(*m.rig.hero, "inc_point_at_y"),
                              zyn::activity::OwnerFloat(*m.rig.hero, "inc_point_at_z"), 0.0f};
  // point - (owner + P) lies along N = (-100, 1, 1) normalised, 300 to 600 long.
  const zyn::Vector3 aside = {point.x - 11.0f, point.y - 120.0f, point.z - 30.0f, 0.0f};
  // The length may lie anywhere between 300 and 600, so the test bounds it with a small float
  // tolerance and checks the direction separately by dividing it out.
  const float r = aside.Length();
  EXPECT_GE(r, 299.99f);
  EXPECT_LE(r, 600.01f);
  // Turning P = (1, 100) by a quarter gives (-100, 1), and with a z of 1 the length is the root of
  // 10000 + 1 + 1 = 10002.
  EXPECT_NEAR(aside.x / r, -100.0f / std::sqrt(10002.0f), 1e-4f);
  EXPECT_NEAR(aside.y / r, 1.0f / std::sqrt(10002.0f), 1e-4f);
  EXPECT_EQ(Heard::Log(), (std::vector<std::string>{"point at"}));

  // Without a blamer the flag goes back to false, yet the event is sent again: the log grows from
  // one entry to two.
  m.mp.targets.clear();
  zyn::Incapacitated_Enter(m.rig.sc);
  EXPECT_FALSE(zyn::activity::OwnerBool(*m.rig.hero, "inc_blame_instance"));
  EXPECT_EQ(Heard::Log().size(), 2u);
}

TEST(MpActivities, DownedExitKeepsAnEarlierRevivePosition) {
  MpRig m;
  m.rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
  // The revive position is still zero, so the exit stores where she is now. A later exit finds it
  // set and leaves it alone, which is why y stays 2 and does not become 8.
  zyn::Incapacitated_Exit(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.revivePosition.y, 2.0f);
  EXPECT_TRUE(m.rig.p.rig.neighbours.markers.empty());  // offline
  m.rig.hero->position = {7.0f, 8.0f, 9.0f, 0.0f};
  m.Online(false);
  zyn::Incapacitated_Exit(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.revivePosition.y, 2.0f);
  // The marker is set on the online exit only, so the single 0 belongs to the second call.
  EXPECT_EQ(m.rig.p.rig.neighbours.markers, (std::vector<int32_t>{0}));
}

TEST(MpActivities, ReviverIsThePlayerWhoseNetPlayerNamesHer) {
  struct Case {
    bool match;
    uint32_t objectId;
    uint32_t stored;
    size_t errors;
  };
  // Both failures store 0, but they differ in the error: a match whose object id is 0 signals one,
  // while finding no reviver does not.
  const Case cases[] = {{true, 5, 0x77, 0}, {true, 0, 0, 1}, {false, 5, 0, 0}};
  for (const Case& c : cases) {
    MpRig m;
    m.mp.role.netPlayers = true;
    zyn::Player& r = m.AddPlayer(501, {});
    // The pair runs from the other player to her, the reverse of the blamer lookup: the handler
    // has to search the other players for the one that names her.
    if (c.match) m.mp.targets.push_back({r.instance, m.rig.hero});
    m.mp.reviverHandle = 0x77;
    m.mp.reviverObjectId = c.objectId;
    zyn::Reviver_Enter(m.rig.sc);
    // One store is expected in all three cases, so a failed search also overwrites an earlier
    // reviver with 0.
    EXPECT_EQ(m.mp.revivers, (std::vector<uint32_t>{c.stored}));
    EXPECT_EQ(m.mp.errors.size(), c.errors);
  }
}

TEST(MpActivities, DownedAndDeathPendingTellTheRules) {
  MpRig m;
  zyn::Instance& by = m.rig.p.rig.world.Add(501);
  m.mp.targets.push_back({m.rig.hero, &by});
  zyn::Downed_Enter(m.rig.sc);  // no network object
  EXPECT_TRUE(m.mp.calls.empty());
  m.mp.role.netPlayers = true;
  // Allowed from here on, although the next call is not on the host. The log shows "downed rule"
  // once, after "downed on host", so the rule is applied by the host alone.
  m.mp.allowsDowned = true;
  zyn::Downed_Enter(m.rig.sc);
  m.Online(true);
  zyn::Downed_Enter(m.rig.sc);
  EXPECT_EQ(m.mp.downedBy, &by);
  zyn::Downed_Exit(m.rig.sc);
  // Leaving the downed state clears the reviver by storing handle 0.
  EXPECT_EQ(m.mp.revivers, (std::vector<uint32_t>{0}));
  zyn::DeathPending_Enter(m.rig.sc);
  EXPECT_EQ(m.rig.player->deathPending, 1);
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"downed", "downed on host", "downed rule", "down on host"}));
}

TEST(MpActivities, DeathPendingOpensTheSpawnMenuForALocalPlayerWithInfo) {
  MpRig m;
  m.mp.spawnButton = true;
  // The button is down throughout. This call lacks the player info and the next one is for a
  // remote copy, so neither may push the menu state.
  zyn::DeathPending_Update(m.rig.sc);  // no player info
  m.mp.hasInfo = true;
  m.rig.player->controlKind = zyn::Player::kControlRemote;
  zyn::DeathPending_Update(m.rig.sc);
  EXPECT_TRUE(m.mp.pushed.empty());
  m.rig.player->controlKind = zyn::Player::kControlLocal;
  zyn::DeathPending_Update(m.rig.sc);
  EXPECT_EQ(m.mp.pushed, (std::vector<int32_t>{73}));
}

TEST(MpActivities, DeathPendingExitResetsTheDeathSoTheNextOneFadesAgain) {
  MpRig m;
  m.Online(true);
  zyn::DeathFade_Enter(m.rig.sc);
  // Runs before the fade's own exit. It has to clear the death flag and the motion bits itself,
  // otherwise the second enter would find her already dead.
  zyn::DeathPending_Exit(m.rig.sc);
  EXPECT_EQ(m.rig.player->deathFlag, 0);
  EXPECT_EQ(m.rig.player->moveKind & zyn::kDeathMotionBits, 0);
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"remove children", "reapply rules"}));
  zyn::DeathFade_Exit(m.rig.sc);
  zyn::DeathFade_Enter(m.rig.sc);
  // Shows that the second death starts like the first: the flag is set again and a third fade is
  // requested.
  EXPECT_EQ(m.rig.player->deathFlag, 1);
  EXPECT_EQ(m.match.fades.size(), 3u);  // fade, lift, fade again
}

TEST(MpActivities, RespawnOfflineLiftsHerAboveHerSpawnPoint) {
  MpRig m;
  m.rig.player->startPosition = {5.0f, 6.0f, 7.0f, 0.0f};
  m.rig.player->mp.revivePosition = {1.0f, 1.0f, 1.0f, 0.0f};
  // A placed follow object and a step count of 4 are left over on purpose, so that the resets
  // checked below have something to clear.
  m.rig.player->mp.follow.SetPosition({3.0f, 0.0f, 0.0f, 0.0f});
  m.rig.player->mp.followSteps = 4;
  zyn::Respawn_Enter(m.rig.sc);
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"reset rules"}));
  // The spawn point's z of 7 is raised by 50 to 57. Both fall heights and the grab link's point
  // have to take the same height, or they would still describe the place she left.
  EXPECT_EQ(m.rig.hero->position.z, 57.0f);
  EXPECT_EQ(m.rig.player->fallHeights[0], 57.0f);
  EXPECT_EQ(m.rig.player->fallHeights[1], 57.0f);
  EXPECT_EQ(m.rig.player->locomotion.grabLink.point.z, 57.0f);
  EXPECT_TRUE(m.rig.player->mp.revivePosition.IsZero());
  EXPECT_FALSE(m.rig.player->mp.follow.placed);
  EXPECT_EQ(m.rig.player->mp.followSteps, 0u);
  EXPECT_TRUE(m.match.calls.empty());

  // With a network player the respawn also reaches the match services. The spawn transform entry
  // makes the same call, hence "spawn" twice.
  m.mp.role.netPlayers = true;
  zyn::Respawn_Enter(m.rig.sc);
  zyn::NetSpawnTransform_Enter(m.rig.sc);
  EXPECT_EQ(m.match.calls, (std::vector<std::string>{"spawn", "spawn"}));
}

TEST(MpActivities, FadeInExitResetsFollowCarryAndOpacity) {
  MpRig m;
  // Records the opacities that are handed out, so the test can check the value given to her
  // instance.
  FakeFade fade;
  m.rig.player->mp.follow.SetPosition({3.0f, 0.0f, 0.0f, 0.0f});
  m.rig.player->mp.carriedObject = 9;
  m.rig.player->fadeOpacity = 0.25f;
  zyn::RespawnFollowReset_Exit(m.rig.sc);
  EXPECT_FALSE(m.rig.player->mp.follow.placed);
  EXPECT_EQ(m.rig.player->mp.carriedObject, 0u);
  // Stops the test before element 0 is read from an empty list.
  ASSERT_FALSE(fade.given.empty());
  EXPECT_EQ(fade.given[0], std::make_pair(m.rig.hero, 1.0f));
}

TEST(MpActivities, CarryLinksStoreAndReleaseTheCarriedPlayer) {
  MpRig m;
  zyn::Player& carried = m.AddPlayer(501, {});
  // The fake returns this fixed answer and does not change it when a carried player is stored, so
  // later calls see the same player.
  m.mp.carried = carried.instance;
  zyn::CarryLink_Enter(m.rig.sc);  // no network object
  EXPECT_TRUE(m.mp.carriedStored.empty());
  m.mp.role.netPlayers = true;
  zyn::CarryLink_Enter(m.rig.sc);
  EXPECT_EQ(m.mp.carriedStored, (std::vector<zyn::Instance*>{carried.instance}));

  m.Online(true);
  // On the host a local player does three things here: clears the handles that name her, stores
  // null as the carried player, and releases the one she carried.
  zyn::CarryRelease(m.rig.sc);
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"clear carry handles"}));
  EXPECT_EQ(m.mp.carriedStored.back(), nullptr);
  EXPECT_EQ(m.mp.released, (std::vector<zyn::Instance*>{carried.instance}));

  // A remote copy clears the handles on the host but releases nothing itself.
  m.rig.player->controlKind = zyn::Player::kControlRemote;
  zyn::CarryRelease(m.rig.sc);
  zyn::CarryLink_Enter(m.rig.sc);
  // The second "clear carry handles" is the remote copy's only trace. The released count stays at
  // 1, and the stored list keeps its two entries, the player and the null.
  EXPECT_EQ(m.mp.calls.size(), 2u);
  EXPECT_EQ(m.mp.released.size(), 1u);
  EXPECT_EQ(m.mp.carriedStored.size(), 2u);
}

TEST(MpActivities, FollowObjectTracksHerFromTheThirdStepPast75Units) {
  MpRig m;
  zyn::PlayerFollow& follow = m.rig.player->mp.follow;
  m.rig.hero->position = {10.0f, 0.0f, 0.0f, 0.0f};
  zyn::FollowPosition_Update(m.rig.sc);
  zyn::FollowPosition_Update(m.rig.sc);
  // Two updates only count steps. The third places the object at her position, x = 10.
  EXPECT_FALSE(follow.placed);
  zyn::FollowPosition_Update(m.rig.sc);
  EXPECT_EQ(follow.position.x, 10.0f);
  // The distance is 85 - 10 = 75, exactly the limit, and the comparison is strict, so the object
  // does not move.
  m.rig.hero->position = {85.0f, 0.0f, 0.0f, 0.0f};  // 75 away: stays
  zyn::FollowPosition_Update(m.rig.sc);
  EXPECT_EQ(follow.position.x, 10.0f);
  // A remote copy follows the extrapolated network position.
  m.rig.player->controlKind = zyn::Player::kControlRemote;
  m.mp.hasNetPosition = true;
  m.mp.netPosition = {300.0f, 0.0f, 0.0f, 0.0f};
  // From 10 to 300 is well past the limit, so the object jumps to the network position and not to
  // her own x of 85.
  zyn::FollowPosition_Update(m.rig.sc);
  EXPECT_EQ(follow.position.x, 300.0f);
  zyn::FollowPosition_Exit(m.rig.sc);
  EXPECT_EQ(m.rig.player->mp.followSteps, 0u);
}

TEST(MpActivities, ExecutionResetClearsTheNetMoveAndTheGrabTarget) {
  MpRig m;
  // Her own handle serves as the target; what matters is that it is set, so that the check below
  // shows it being cleared.
  m.rig.player->combat->SetGrabTarget(zyn::HandleOf(m.rig.hero));
  zyn::ExecutionReset_Exit(m.rig.sc);  // no network object
  EXPECT_TRUE(m.mp.calls.empty());
  // The grab target is cleared without a network player as well. The execution call needs one, as
  // the second exit shows.
  EXPECT_FALSE(m.rig.player->combat->grabTarget.IsSet());
  m.mp.role.netPlayers = true;
  zyn::ExecutionReset_Exit(m.rig.sc);
  EXPECT_EQ(m.mp.calls, (std::vector<std::string>{"clear execution"}));
}

TEST(MpActivities, DeathTriggerEntersTheFadeThenUpdatesIt) {
  MpRig m;
  // The trigger is given an instance and not a state controller, so the rig's controller has to be
  // reachable through slot 0 for the fade data to be found.
  m.rig.p.rig.ownerSide.controllers[0] = m.rig.sc;
  m.rig.sc->work.deathFade.instant = 1;
  m.rig.clock.playMs = 1000;
  zyn::PlayerMp::OnDeathTrigger(*m.rig.hero);
  EXPECT_EQ(m.rig.player->deathFlag, 1);
  EXPECT_EQ(m.rig.sc->work.deathFade.active, 1);
  // The second trigger comes 3001 ms after the first. The fade is active by now, so the call
  // advances it instead of entering again, and one respawn request results.
  m.rig.clock.playMs = 4001;
  zyn::PlayerMp::OnDeathTrigger(*m.rig.hero);
  EXPECT_EQ(m.match.respawnRequests, 1);
  EXPECT_EQ(m.match.calls, (std::vector<std::string>{"death", "items"}));
}

TEST(MpActivities, TheRulesDeathTriggerFiresForAGameInstanceOutOfLives) {
  MpRig m;
  m.rig.p.rig.ownerSide.controllers[0] = m.rig.sc;
  m.rig.clock.playMs = 1000;
  const zyn::ObjectData* kept = m.rig.hero->objectData;
  // Works on a copy, so that changing the flag does not alter object data that other instances may
  // share. Without object data a default one is used.
  zyn::ObjectData data = kept != nullptr ? *kept : zyn::ObjectData{};
  data.flagWord &= ~zyn::ObjectData::kInstanceObjectFlag;
  m.rig.hero->objectData = &data;
  struct Case {
    bool gameInstance, rules;
    int32_t lives;
    bool fires;
  };
  // Without the object flag, without a rules component or with a life left: no death.
  for (const Case& c : {Case{false, true, 0, false}, Case{true, false, 0, false}, Case{true, true, 1, false},
                        Case{true, true, 0, true}, Case{true, true, -2, true}}) {
    // The hero points at this copy, so writing the flag word here takes effect for the next
    // trigger without setting the pointer again.
    data.flagWord = c.gameInstance ? zyn::ObjectData::kInstanceObjectFlag : 0u;
    m.mp.hasRules = c.rules;
    m.mp.lives = c.lives;
    // All five cases share one rig. The death flag and the active fade are reset each time, or a
    // case that fired would carry over into the next one.
    m.rig.player->deathFlag = 0;
    m.rig.sc->work.deathFade.active = 0;
    zyn::PlayerMp::StepDeathTrigger(*m.rig.hero);
    EXPECT_EQ(m.rig.sc->work.deathFade.active, c.fires ? 1 : 0) << c.gameInstance << c.rules << c.lives;
    EXPECT_EQ(m.rig.player->deathFlag, c.fires ? 1 : 0);
  }
  // The copy is a local and is destroyed before the rig, which was declared earlier. Putting the
  // old pointer back keeps the hero from pointing at dead data while the rig is torn down.
  m.rig.hero->objectData = kept;
}

}  // namespace mp_activities_test
