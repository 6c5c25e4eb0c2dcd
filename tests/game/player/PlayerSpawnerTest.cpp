/*
 * Tests how player characters come into the game and leave it. A request goes into the spawner's
 * queue, directly or through the staged list, waits for its due time and its objects, and is then
 * turned into a player by ProcessQueue, which binds her to a local record. Later fixtures add a
 * unit with start placements, joins on a session change, and rides along a start path. Many tests
 * use the fixture's own spawner, but the record list queues into the shared one, so tests that go
 * through it clear that queue themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitVariables.h"
#include "engine/world/streaming/StartIntro.h"
#include "game/components/SkinOverlay.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerSaveRecord.h"
#include "game/player/respawn/PlayerSpawner.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/respawn/StartPathRide.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/LocalSlotAllocator.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/input/PlayerControlInput.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/PlayerSpawnService.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/player/activities/FakeMatchServices.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace player_spawner_test {

using zyn::Instance;
using zyn::Player;
using zyn::PlayerSpawner;
using zyn::PlayerSpawnRequest;

constexpr uint32_t kHeroId = 300;
constexpr uint32_t kBowId = 301;
constexpr uint32_t kStartId = 302;  // the "player" start object
// The two cooldown values tell the birth paths apart. The unit award copies 2.5 from the player
// record, while asking the level state for a record leaves -7, so reading the variable afterwards
// shows which of them wrote last.
constexpr float kCooldown = 2.5f;
constexpr float kRestored = -7.0f;

// The shell as the spawner sees it: a clock, saved records, checkpoints, checkpoints taken.
class FakeSpawnShell final : public zyn::PlayerSpawnService {
 public:
  uint32_t GameTimeMs() override { return now; }
  // Marks the player asked for her record, so a later award shows by overwriting it.
  zyn::PlayerSaveRecord* LevelStateRecord(Player& player) override {
    zyn::VariableRef::MakeInstanceVariable(*player.instance, "projectile_celebration_cooldown").SetFloat(kRestored);
    // Counted and marked even when null is returned, so a test sees that the question was asked
    // whether or not a record exists.
    ++restores;
    return hasSavedRecord ? &saved : nullptr;
  }
  bool FindCheckpoint(const void* record, zyn::Vector3* position, zyn::Euler* rotation) override {
    // A spawn record is recognised by its address alone. Any other pointer, null included, fails
    // before the outputs are touched.
    if (record != &checkpoint) return false;
    *position = checkpoint;
    *rotation = {0, 0, 1.0f, zyn::kEulerOrderDefault};
    return true;
  }
  void TakeCheckpoint() override { ++checkpointsTaken; }
  void RecordInstance(zyn::Instance&, uint32_t) override {}
  void SaveInstance(zyn::Instance&) override {}
  const zyn::PlayerCarryRecord* LevelStateCarryRecord() override { return carry; }
  const char* StartUnitName() override { return startUnit; }
  const void* CheckpointSpawnRecord() override { return spawnRecord; }
  bool IsJoinBlocked() override { return joinBlocked; }
  bool IsTopLevelBusy() override { return busy; }
  bool RidesStartPaths() override { return rides; }

  const char* startUnit = "";
  const void* spawnRecord = nullptr;
  bool joinBlocked = false;
  bool busy = false;
  bool rides = false;
  uint32_t now = 0;
  bool hasSavedRecord = false;
  zyn::PlayerSaveRecord saved{};
  int restores = 0;
  int checkpointsTaken = 0;
  const zyn::PlayerCarryRecord* carry = nullptr;
  zyn::Vector3 checkpoint = {10, 20, 30, 0};
};

// Counts an event sent by name while it lives.
class EventCount final : public zyn::EventListener {
 public:
  // Must be built after InitEventSystem, because the base constructor registers the listener.
  // Being immediate, it has counted an event by the time the sender goes on, and tests can read
  // count right after a spawn.
  explicit EventCount(const char* name)
      : zyn::EventListener(name, static_cast<const Instance*>(nullptr), &Count, 0, 0, kRegistered | kImmediate) {}
  int count = 0;

 private:
  // The cast holds because this callback is private and is registered by the constructor above,
  // for an EventCount.
  static void Count(zyn::EventListener* listener, zyn::EventId, zyn::Msg*) { ++static_cast<EventCount*>(listener)->count; }
};

// An object filed as resident (or not yet) in the object table, carrying a player record.
class FiledObject {
 public:
  // Only prepares the data; the object table learns of the object in MakeResident. That gap lets a
  // test queue a request first and have its object load later. The record's bytes are pointed to,
  // not copied, so the record must outlive this object.
  FiledObject(uint32_t id, const test_player::PlayerRecordBytes& record) : id_(id) {
    section_.objectId = id;
    facts_.familyRecord = record.Bytes();
    facts_.familyRecordSize = zyn::kPlayerRecordSize;
  }
  ~FiledObject() { zyn::EraseObjectRecord(id_); }
  void MakeResident() {
    zyn::ObjectRecord* record = zyn::CreateObjectRecord(id_);
    record->state = zyn::kObjectResident;
    // The table entry points into this object, which is why the destructor erases the entry by id.
    record->data = &section_;
    record->facts = facts_;
    record->facts.objectId = id_;
  }

 private:
  uint32_t id_;
  zyn::ObjectSectionData section_{};
  zyn::ObjectData facts_;
};

// Base for the spawner tests: an object list and the player's record in memory, the hero's object
// already resident, and empty player lists. Since the tables behind it are shared by the process,
// the destructor clears what the constructor set up.
class PlayerSpawnerTest : public testing::Test {
 protected:
  PlayerSpawnerTest() {
    zyn::InitEventSystem();
    // The hero is the player's own model: its requests are pending without asking the loader.
    zyn::SetObjectDataFolder("data");
    // The first line is the number of entries, then one id and name per line. The bow, 301, is
    // left out on purpose of the list, and the tests that use it rely on it not being the player's
    // own model.
    const std::string list = "2\n300,veskathandry\n302,player\n";
    files_.Add("data\\objectlist.txt", std::vector<uint8_t>(list.begin(), list.end()));
    zyn::ReadObjectList();
    zyn::ClearObjectFamilies();
    zyn::RegisterObjectFamily(0, zyn::ObjectFamilyHandlers{});
    zyn::RegisterPlayerFamily();
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
    // Serials come from a counter shared by all spawners; starting it afresh lets tests expect 1
    // for the first request.
    zyn::ResetPlayerSpawnSerial();
    record_.Set<float>(zyn::PlayerRecordField::kCelebrationCooldown, kCooldown);
    hero_.MakeResident();
    // Held in an optional because members are built before this body, when the event system has
    // not been started yet.
    added_.emplace(PlayerSpawner::kPlayerAddedEvent);  // after the event system's start
  }
  ~PlayerSpawnerTest() override {
    zyn::ResetStreamUnits();
    // Instances go before the lists, families and object list that their removal may still
    // consult.
    zyn::RemoveAllInstances();
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::ClearObjectFamilies();
    zyn::FreeObjectList();
    zyn::SetObjectDataFolder("");
  }

  // Builds the usual request: the hero at a given transform, with the delay in seconds. Setting
  // hasTransform selects the transform path, as opposed to the checkpoint path that a spawnRecord
  // takes.
  static PlayerSpawnRequest At(zyn::Vector3 position, float delay = 0.0f) {
    PlayerSpawnRequest request;
    request.objectId = kHeroId;
    request.hasTransform = true;
    request.position = position;
    request.delay = delay;
    return request;
  }
  // Starts from -1, a value Enqueue does not hand out in these tests, so that a serial left
  // unwritten would be noticed.
  int32_t Enqueue(const PlayerSpawnRequest& request) {
    int32_t serial = -1;
    spawner_.Enqueue(&serial, request);
    return serial;
  }
  static bool Queued(const Instance& instance) { return (instance.flags & Instance::kQueuedForRemoval) != 0; }
  static float Cooldown(const Instance& instance) {
    return zyn::VariableRef::MakeInstanceVariable(instance, "projectile_celebration_cooldown").GetFloat();
  }

  zyn::test::MemoryFileSystem files_;
  zyn::test::ScopedTopFileSystem top_{&files_};
  ::test::InstanceWorld world_;
  FakeSpawnShell shell_;
  // The order of the members matters here: each scoped replacement follows the object it installs,
  // and record_ comes before the filed objects that point to its bytes.
  zyn::ScopedService<zyn::PlayerSpawnService> useShell_{zyn::PlayerSpawnServiceSlot(), shell_};
  test_player::PlayerRecordBytes record_;
  FiledObject hero_{kHeroId, record_};
  FiledObject bow_{kBowId, record_};  // filed resident by the tests that need it
  std::optional<EventCount> added_;
  PlayerSpawner spawner_;  // its own, so no spawned set outlives a test
};

TEST_F(PlayerSpawnerTest, ADueEntryWithATransformSpawnsAnnouncesAwardsAndTakesOneCheckpoint) {
  PlayerSpawner& spawner = spawner_;
  EXPECT_EQ(Enqueue(At({1, 2, 3, 0})), 1);
  EXPECT_EQ(Enqueue(At({4, 5, 6, 0})), 2) << "serials count up";
  const zyn::PlayerSpawnPass pass = spawner.ProcessQueue();
  EXPECT_EQ(pass.attempted, 2u);
  // The two counters differ by design: both requests were carried out, but a success is counted
  // only on the checkpoint path.
  EXPECT_EQ(pass.succeeded, 0u) << "the transform path counts no success";
  EXPECT_EQ(shell_.checkpointsTaken, 1) << "offline, a pass of transform spawns ends with one checkpoint";
  EXPECT_EQ(spawner.Queue().Count(), 0u);
  EXPECT_EQ(added_->count, 2);
  ASSERT_EQ(zyn::GetPlayerList().Count(), 2u);
  Player& first = zyn::GetPlayerList().At(0);
  EXPECT_EQ(first.instance->position.x, 1.0f);
  EXPECT_TRUE(spawner.WasSpawned(first.instance));
  EXPECT_FLOAT_EQ(Cooldown(*first.instance), kCooldown) << "the unit award ran";
  EXPECT_EQ(spawner.ProcessQueue().attempted, 0u);
  EXPECT_EQ(shell_.checkpointsTaken, 1) << "a pass that attempted nothing takes none";
}

TEST_F(PlayerSpawnerTest, AFutureEntryWaitsForItsTimeEvenWithEverythingLoaded) {
  PlayerSpawner& spawner = spawner_;
  shell_.now = 1000;
  // Queued at 1000 ms with a delay of 2 seconds, the entry is due at 3000. It is refused at 2999
  // and accepted at exactly 3000, so the due time itself counts as reached.
  Enqueue(At({}, 2.0f));
  EXPECT_EQ(spawner.Queue()[0].dueTime, 3000u);
  shell_.now = 2999;
  EXPECT_TRUE(spawner.AnyNotReady());
  EXPECT_EQ(spawner.ProcessQueue().attempted, 0u);
  EXPECT_EQ(spawner.Queue().Count(), 1u);
  shell_.now = 3000;
  EXPECT_FALSE(spawner.AnyNotReady());
  EXPECT_EQ(spawner.ProcessQueue().attempted, 1u);
  EXPECT_EQ(zyn::GetPlayerList().Count(), 1u);
  EXPECT_FALSE(spawner.AnyNotReady()) << "an empty queue is ready";
}

TEST_F(PlayerSpawnerTest, AMissingDependencyKeepsTheEntryPendingUntilItIsResident) {
  PlayerSpawner& spawner = spawner_;
  PlayerSpawnRequest request = At({});
  // The hero's object is resident, but the request also lists the bow, and every listed object has
  // to be resident before the entry is attempted. Until then it stays in the queue and is not
  // counted as an attempt.
  request.objects.Add(kBowId);
  Enqueue(request);
  EXPECT_NE(spawner.Queue()[0].flags & PlayerSpawnRequest::kPending, 0) << "its own object is resident";
  EXPECT_TRUE(spawner.AnyNotReady());
  EXPECT_EQ(spawner.ProcessQueue().attempted, 0u);
  EXPECT_EQ(spawner.Queue().Count(), 1u);
  bow_.MakeResident();
  EXPECT_EQ(spawner.ProcessQueue().attempted, 1u);
  EXPECT_EQ(zyn::GetPlayerList().Count(), 1u);
}

TEST_F(PlayerSpawnerTest, ARequestQueuedBeforeItsObjectLoadedSpawnsOnceItIsResident) {
  PlayerSpawner& spawner = spawner_;
  PlayerSpawnRequest request = At({});
  // Here the missing object is the one to be spawned. Its entry starts without the pending flag,
  // and a later pass must pick it up by itself once the object is resident.
  request.objectId = kBowId;
  Enqueue(request);
  EXPECT_EQ(spawner.Queue()[0].flags, 0) << "not resident and not the player's model";
  EXPECT_TRUE(spawner.AnyNotReady());
  EXPECT_EQ(spawner.ProcessQueue().attempted, 0u);
  bow_.MakeResident();
  EXPECT_EQ(spawner.ProcessQueue().attempted, 1u);
  EXPECT_EQ(zyn::GetPlayerList().Count(), 1u);
}

TEST_F(PlayerSpawnerTest, TheCheckpointPathCountsASuccessAndTakesNoCheckpoint) {
  PlayerSpawner& spawner = spawner_;
  PlayerSpawnRequest request;
  request.objectId = kHeroId;
  // With no transform set, the position comes from FindCheckpoint, which knows this address and
  // answers (10, 20, 30).
  request.spawnRecord = &shell_.checkpoint;
  Enqueue(request);
  const zyn::PlayerSpawnPass pass = spawner.ProcessQueue();
  EXPECT_EQ(pass.succeeded, 1u);
  EXPECT_EQ(pass.networkReady, 1u);
  EXPECT_EQ(shell_.checkpointsTaken, 0);
  EXPECT_EQ(shell_.restores, 1);
  ASSERT_EQ(zyn::GetPlayerList().Count(), 1u);
  EXPECT_EQ(zyn::GetPlayerList().At(0).instance->position.z, 30.0f);
  EXPECT_EQ(Cooldown(*zyn::GetPlayerList().At(0).instance), kRestored) << "no unit award on this path";

  // The same request now fails, yet it is used up: it counts as attempted and leaves the queue
  // instead of being retried. A checkpoint is taken this time, because the pass attempted
  // something and counted no success.
  request.spawnRecord = nullptr;  // no spawn point: the attempt fails and leaves the queue
  Enqueue(request);
  const zyn::PlayerSpawnPass failed = spawner.ProcessQueue();
  EXPECT_EQ(failed.attempted, 1u);
  EXPECT_EQ(failed.succeeded, 0u);
  EXPECT_EQ(shell_.checkpointsTaken, 1);
  EXPECT_EQ(spawner.Queue().Count(), 0u);
  EXPECT_EQ(added_->count, 1);
}

TEST_F(PlayerSpawnerTest, TheFirstSpawnRestoresFromTheLevelStateInsteadOfTheAward) {
  PlayerSpawner& spawner = spawner_;
  // The first spawn consumes this switch. She then gets the saved record in place of the unit
  // award, and the second spawn in the same pass is an ordinary one with the cooldown of 2.5.
  spawner.SetFirstSpawn(true);
  shell_.hasSavedRecord = true;
  Enqueue(At({}));
  Enqueue(At({}));
  spawner.ProcessQueue();
  EXPECT_FALSE(spawner.FirstSpawn());
  EXPECT_EQ(shell_.restores, 1) << "only the first spawn asks";
  ASSERT_EQ(zyn::GetPlayerList().Count(), 2u);
  EXPECT_EQ(Cooldown(*zyn::GetPlayerList().At(0).instance), kRestored) << "restored: no award";
  EXPECT_FLOAT_EQ(Cooldown(*zyn::GetPlayerList().At(1).instance), kCooldown);
}

TEST_F(PlayerSpawnerTest, StagedRequestsJoinTheQueueOnlyWhenReady) {
  PlayerSpawner& spawner = spawner_;
  // Two requests are staged and only the ready one moves on. The other stays staged across the
  // pass until its ready mark is set.
  spawner.Stage(At({}), false);
  spawner.Stage(At({}), true);
  EXPECT_EQ(spawner.ProcessQueue().attempted, 1u);
  EXPECT_EQ(spawner.Staged().Count(), 1u);
  spawner.Staged()[0].ready = true;
  EXPECT_EQ(spawner.ProcessQueue().attempted, 1u);
  EXPECT_EQ(spawner.Staged().Count(), 0u);
}

// A staged request naming an instance is readied by that instance's arrival, not another's.
TEST_F(PlayerSpawnerTest, ACreatedInstanceReadiesTheStagedRequestWaitingForIt) {
  PlayerSpawner& spawner = spawner_;
  Player* first = spawner.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  Player* second = spawner.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Staged in the opposite order to the births: entry 0 waits for the second player and entry 1
  // for the first. The first arrival must therefore ready entry 1, which shows that the match is
  // made by handle and not by position.
  spawner.Stage(At({}), false, zyn::HandleOf(second->instance));
  spawner.Stage(At({}), false, zyn::HandleOf(first->instance));
  // An unlikely value, so that any assignment of the views can be seen.
  int32_t views = -5;
  EXPECT_EQ(spawner.OnPlayerInstanceAdded(first->instance, &views), nullptr) << "a local player answers no player";
  EXPECT_NE(views, -5) << "the views were assigned again";
  EXPECT_FALSE(spawner.Staged()[0].ready);
  EXPECT_TRUE(spawner.Staged()[1].ready);
  // Turning the second player into a remote one changes the answer from null to the player
  // herself; the staged request is readied either way.
  second->controlKind = Player::kControlRemote;
  EXPECT_EQ(spawner.OnPlayerInstanceAdded(second->instance), second) << "a network player is answered";
  EXPECT_TRUE(spawner.Staged()[0].ready);
  EXPECT_EQ(spawner.OnPlayerInstanceAdded(nullptr), nullptr);
}

// A hosting session, and a session's network knowing one player's handle.
class HostSession final : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return true; }
};
// Knows exactly one handle, 0x51, and can switch between host and joined machine during a test.
class OneNetPlayer final : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return host; }
  bool host = true;
  bool NamesNetPlayer(uint32_t handle) override { return handle == kKnownHandle; }
  static constexpr uint32_t kKnownHandle = 0x51;
};

// A unit "harbour" whose placements hold three of the start object between others.
class StartUnitTest : public PlayerSpawnerTest {
 protected:
  StartUnitTest() {
    // Start objects stand at placements 0, 2 and 3, so start indices 0, 1 and 2 mean those
    // placements. With x set to ten times the placement number, their positions are 0, 20 and 30,
    // and an x tells at once which placement was used.
    const uint32_t objects[kIntros] = {kStartId, kHeroId, kStartId, kStartId, 0};
    for (uint32_t i = 0; i < kIntros; ++i) {
      intros_[i] = {};
      intros_[i].objectId = static_cast<uint16_t>(objects[i]);
      intros_[i].position[0] = static_cast<float>(10 * i);
      intros_[i].rotation[0] = 0.5f;
      intros_[i].rotation[2] = static_cast<float>(i);
      list_[i] = &intros_[i];
    }
    // The unit is put together by hand: contents and settings hang off the unit data, which slot 3
    // of the stream units refers to. All of it belongs to the fixture.
    contents_.introCount = kIntros;
    contents_.intros = list_;
    variables_.startIntroIndex = zyn::kNoDefaultStartIntro;
    settings_.variables = &variables_;
    data_.contents = &contents_;
    data_.settings = &settings_;
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[3];
    unit.unitId = kUnit;
    unit.state = zyn::StreamUnit::kLoaded;
    std::snprintf(unit.name, sizeof unit.name, "%s", "harbour");
    unit.unitData = &data_;
    // Spelled with a capital while the unit's name has none, so the look-up must ignore case to
    // find it.
    shell_.startUnit = "Harbour";
  }
  struct Start {
    bool found;
    int32_t unitId, objectId;
    zyn::Vector3 position;
    zyn::Euler rotation;
  };
  // The result starts zeroed, which lets tests tell an id of -1 written on failure from one that
  // was not written.
  Start Find(int32_t index) {
    Start start{};
    start.found = spawner_.FindStartPoint(index, &start.unitId, &start.objectId, &start.position, &start.rotation);
    return start;
  }

  static constexpr uint32_t kIntros = 5;
  static constexpr int32_t kUnit = 7;
  zyn::IntroRecord intros_[kIntros];
  zyn::Ptr32<zyn::IntroRecord> list_[kIntros];
  zyn::UnitContents contents_{};
  zyn::UnitVariableRecord variables_{};
  zyn::UnitSettings settings_{};
  zyn::UnitData data_{};
};

TEST_F(StartUnitTest, EachStartPlacementIsAnEntryInPlacementOrder) {
  const struct {
    int32_t index;
    float x;  // of the placement it starts at
  } cases[] = {{0, 0.0f}, {1, 20.0f}, {2, 30.0f}};
  for (const auto& c : cases) {
    const Start start = Find(c.index);
    ASSERT_TRUE(start.found) << c.index;
    EXPECT_EQ(start.unitId, kUnit);
    EXPECT_EQ(start.objectId, static_cast<int32_t>(kHeroId)) << "the entry names her own model";
    EXPECT_EQ(start.position.x, c.x) << c.index;
    EXPECT_EQ(start.rotation.x, 0.5f) << "the full rotation";
  }
}

TEST_F(StartUnitTest, AnIndexPastTheTableOrAMissingUnitFailsWithBothIdsNone) {
  // Three start points exist, so 3 is the first index past the end; 99 and -1 cover the far side
  // and the negative one.
  for (int32_t index : {3, 99, -1}) {
    const Start start = Find(index);
    EXPECT_FALSE(start.found) << index;
    EXPECT_EQ(start.unitId, -1);
    EXPECT_EQ(start.objectId, -1);
  }
  shell_.startUnit = "lighthouse";
  EXPECT_FALSE(Find(0).found);
  shell_.startUnit = "harbour";
  // The name matches again, so the loading state alone causes the refusal.
  zyn::GetStreamUnits()[3].state = zyn::StreamUnit::kLoading;
  EXPECT_FALSE(Find(0).found) << "a unit still loading has no placements to start at";
}

TEST_F(StartUnitTest, AYawOnlyPlacementGivesOnlyItsHeading) {
  // Placement 2 is start index 1. Its rotation is (0.5, 0, 2), and with this bit set only the 2 in
  // z is kept.
  intros_[2].introFlags = 0x80;
  const Start start = Find(1);
  ASSERT_TRUE(start.found);
  EXPECT_EQ(start.rotation.x, 0.0f);
  EXPECT_EQ(start.rotation.y, 0.0f);
  EXPECT_EQ(start.rotation.z, 2.0f);
}

TEST_F(StartUnitTest, TheSelectorWrapsOverTheCandidatesAndOfflineTheDefaultStartWins) {
  const zyn::StreamUnit* unit = &zyn::GetStreamUnits()[3];
  // 7 modulo 3 is 1, which picks the second of placements 0, 2 and 3.
  EXPECT_EQ(zyn::ChoosePlayerStart(unit, 7, 0), &intros_[2]) << "three candidates, selector 7: the second";
  EXPECT_EQ(zyn::ChoosePlayerStart(nullptr, 0, 0), nullptr);
  // Placement 4 holds object 0, not the start object, so it can only be chosen through the default
  // index. Once set, it wins whatever the selector says.
  variables_.startIntroIndex = 4;
  EXPECT_EQ(zyn::ChoosePlayerStart(unit, 7, 0), &intros_[4]) << "offline the default start is the only candidate";
  // The table of start points follows the same default: index 2 now leads to placement 4, at x 40,
  // not to placement 3.
  const Start start = Find(2);
  EXPECT_EQ(start.position.x, 40.0f);
  variables_.startIntroIndex = zyn::kNoDefaultStartIntro;
  for (uint32_t i = 0; i < kIntros; ++i) intros_[i].objectId = static_cast<uint16_t>(kHeroId);
  EXPECT_EQ(zyn::ChoosePlayerStart(unit, 0, 0), nullptr) << "no start placement";
}

// Records without a player queue their character at their start index's point; a held
// checkpoint spawn record takes the place of the transform.
TEST_F(StartUnitTest, UnboundLocalRecordsQueueTheirCharacterAtTheirStartPoint) {
  // A list of the test's own, so the shared one stays out of it; the requests still arrive at the
  // shared spawner, which is why that queue is cleared and examined below.
  zyn::PlayerInfoList infos;
  zyn::PlayerInfo* records[3] = {};
  for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(infos.AcquireLocal(i, &records[i]), zyn::PlayerInfoList::kAcquired);
  records[0]->startIndex = 2;
  records[1]->startIndex = 9;  // no such start point: nothing queued
  records[2]->startIndex = 1;
  Player* bound = spawner_.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, kUnit, 0);
  ASSERT_NE(bound, nullptr);
  records[2]->player = bound;  // bound: not spawned again
  PlayerSpawner& shared = zyn::GetPlayerSpawner();
  shared.Clear();
  infos.SpawnUnbound();
  // Of the three records, the first is queued, the second names no start point and the third
  // already has a player. Start index 2 is placement 3, hence the x of 30.
  ASSERT_EQ(shared.Queue().Count(), 1u);
  const PlayerSpawnRequest& queued = shared.Queue()[0];
  EXPECT_EQ(queued.objectId, kHeroId);
  EXPECT_EQ(queued.unitId, kUnit);
  EXPECT_EQ(queued.position.x, 30.0f);
  EXPECT_TRUE(queued.hasTransform);
  // Only its address is used, as a checkpoint record that is not null. The request carries it
  // along with no transform, so the spawn will ask the shell for the position.
  const int marker = 0;
  shell_.spawnRecord = &marker;
  records[0]->SpawnAtStart(records[0]->slot);
  ASSERT_EQ(shared.Queue().Count(), 2u);
  EXPECT_FALSE(shared.Queue()[1].hasTransform);
  EXPECT_EQ(shared.Queue()[1].spawnRecord, &marker);
  records[2]->player = nullptr;
  shared.Clear();
}

// A session change joins this machine's player, whose character is queued at her start
// point; later ones spawn only the records still without a character. A character made
// otherwise (placed by its unit) takes the waiting record and is not spawned again.
TEST_F(StartUnitTest, ASessionChangeJoinsAndQueuesHerAtHerStartThenSpawnsOnlyUnboundRecords) {
  zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
  PlayerSpawner& shared = zyn::GetPlayerSpawner();
  shared.Clear();
  // With no record yet, this one call does both steps: it joins the local player and queues her
  // character.
  infos.OnSessionChange();
  ASSERT_EQ(infos.Local().Count(), 1u);
  ASSERT_EQ(shared.Queue().Count(), 1u) << "joining queues her character";
  EXPECT_EQ(shared.Queue()[0].objectId, kHeroId);
  EXPECT_EQ(shared.Queue()[0].unitId, kUnit);
  EXPECT_EQ(shared.Queue()[0].position.x, 0.0f) << "start index 0";
  EXPECT_EQ(shared.Queue()[0].spawnWord, 0) << "slot 0";
  // A request already waiting does not stop another from being queued. What counts is whether the
  // record has a player, and she has none until a spawn is processed.
  infos.OnSessionChange();
  EXPECT_EQ(shared.Queue().Count(), 2u) << "the record still has no character";
  shared.Clear();
  // Spawn looks for a local record still without a player and binds to it. The next session change
  // then finds nothing to queue.
  Player* hero = spawner_.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, kUnit, 0);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(infos.Local()[0]->player, hero) << "bound to the waiting record";
  infos.OnSessionChange();
  EXPECT_EQ(shared.Queue().Count(), 0u) << "every record has its character";

  // The reverse order: with no record waiting, the birth itself makes one. It must not queue a
  // second character, as a join does.
  infos.ReleaseAll();
  zyn::GetPlayerList().Clear();
  Player* placed = spawner_.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, kUnit, 0);
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(infos.Local().Count(), 1u) << "a character made first takes this machine's slot";
  EXPECT_EQ(infos.Local()[0]->player, placed);
  EXPECT_EQ(shared.Queue().Count(), 0u) << "and no second character is queued for her";
  shared.Clear();
}

// The level-start wait counts the real players and knows when none can come: a level whose
// start unit has no start placement queues nobody offline, so the wait must not go on.
TEST_F(StartUnitTest, TheLevelStepsExpectAPlayerOnlyWhileOneIsQueued) {
  zyn::PlayerLevelSteps& steps = zyn::GetPlayerLevelSteps();
  PlayerSpawner& shared = zyn::GetPlayerSpawner();
  shared.Clear();
  zyn::GetPlayerInfoList().ReleaseAll();
  // Renaming every placement to the hero's object leaves the unit loaded but without a start
  // point, so the join has nothing to queue.
  for (uint32_t i = 0; i < kIntros; ++i) intros_[i].objectId = static_cast<uint16_t>(kHeroId);  // no start point
  steps.OnSessionChange();
  EXPECT_EQ(steps.PlayerCount(), 0u);
  EXPECT_FALSE(steps.IsPlayerExpected()) << "no start point: nobody will come";

  zyn::GetPlayerInfoList().ReleaseAll();
  intros_[0].objectId = static_cast<uint16_t>(kStartId);
  steps.OnSessionChange();
  // Expected and present are separate answers: a queued request makes a player expected while the
  // count stays at 0 until she is born.
  EXPECT_TRUE(steps.IsPlayerExpected()) << "her character is queued at the start point";
  EXPECT_EQ(steps.PlayerCount(), 0u) << "not spawned yet";
  shared.Clear();
  zyn::GetPlayerInfoList().ReleaseAll();
}

// The game as far as the join asks it: the top-level state.
class TopState final : public zyn::LeastProfileServices {
 public:
  int32_t GetTopStateNumber() override { return topState; }
  int32_t topState = 0;
};

// Nothing joins or spawns while the top-level state machine is busy or online; no local
// player joins while the join-blocked flag is set or in the main-menu state (3), and the slot
// stays free for a later join.
TEST_F(StartUnitTest, ASessionChangeOrJoinIsHeldBackByTheShellsFlagsAndTheMainMenuState) {
  zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
  PlayerSpawner& shared = zyn::GetPlayerSpawner();
  shared.Clear();
  shell_.busy = true;
  infos.OnSessionChange();
  EXPECT_EQ(infos.Local().Count(), 0u) << "busy";
  shell_.busy = false;
  HostSession host;
  {
    // Lives for this block only, so the checks after it run offline again and each refusal keeps
    // its own cause.
    zyn::ScopedService<zyn::PlayerNetwork> online(zyn::PlayerNetworkSlot(), host);
    infos.OnSessionChange();
    EXPECT_EQ(infos.Local().Count(), 0u) << "online";
  }
  shell_.joinBlocked = true;
  infos.JoinLocal(0);
  EXPECT_EQ(infos.Local().Count(), 0u) << "join blocked";
  shell_.joinBlocked = false;
  TopState game;
  zyn::ScopedService<zyn::ProfileServices> use(zyn::ProfileServicesSlot(), game);
  // The state is read at the time of the join. With 3 the join is refused, and with 1 the same
  // service lets it through.
  game.topState = 3;
  infos.JoinLocal(0);
  EXPECT_EQ(infos.Local().Count(), 0u) << "main menu";
  EXPECT_EQ(zyn::LocalSlotAllocator::Get().Free().Count(), 1u) << "the slot stays free";
  EXPECT_EQ(shared.Queue().Count(), 0u);
  game.topState = 1;
  // The argument is the start index, not the slot. She still takes the one free slot, and the two
  // numbers travel separately in the request: the index as a position, the slot as spawnWord.
  infos.JoinLocal(2);
  ASSERT_EQ(infos.Local().Count(), 1u);
  ASSERT_EQ(shared.Queue().Count(), 1u);
  EXPECT_EQ(shared.Queue()[0].position.x, 30.0f) << "start index 2: the third start placement";
  EXPECT_EQ(shared.Queue()[0].spawnWord, infos.Local()[0]->slot) << "the spawn carries her slot, not the start index";
  shared.Clear();
}

// The spline layer's side: which instance rides which placement's path. Boarding puts the
// rider at the path's start (the x of its placement plus 100).
class RiderLog final : public zyn::InstanceSplineParts {
 public:
  // Boarding moves the rider, as noted above: from a placement at x 20 she lands at 120. The jump
  // lets tests tell a fresh ride from one resumed at a saved place.
  void CreateAtBirth(Instance& instance, const zyn::IntroRecord& placement) override {
    instance.spline = &instance;  // any non-null word stands for the component
    instance.position = {placement.position[0] + kPathStartOffset, 0, 0, 0};
    boarded.push_back({instance.uniqueId, placement.uniqueId});
  }
  void Update(Instance&) override {}
  void Destroy(Instance& instance) override {
    // Logs only an instance that was riding, so the removal of ordinary instances leaves no trace
    // in the list.
    if (instance.spline != nullptr) left.push_back(instance.uniqueId);
    instance.spline = nullptr;
  }
  static constexpr float kPathStartOffset = 100.0f;
  std::vector<std::pair<uint32_t, uint32_t>> boarded;  // rider, placement
  std::vector<uint32_t> left;
};

// The path as a track: where the rider was moved to along it.
class ProjectionLog final : public zyn::UberTrackParts {
 public:
  void Evaluate(Instance&) override {}
  bool AtStart(const Instance&) override { return false; }
  bool AtEnd(const Instance&) override { return false; }
  // Answers that there is a position channel, so the path counts as something a rider can be moved
  // along.
  bool HasPositionChannel(const Instance&) override { return true; }
  bool HasRotationChannel(const Instance&) override { return false; }
  zyn::Vector3 Position(const Instance&) override { return {}; }
  zyn::Vector3 Tangent(const Instance&) override { return {}; }
  zyn::Quaternion Rotation(const Instance&) override { return {0, 0, 0, 1}; }
  void Advance(Instance&, float) override {}
  // Records the point and leaves the instance where it is, so a position checked afterwards was
  // set by the code under test.
  void MoveToProjection(Instance& instance, const zyn::Vector3& point) override {
    projected.push_back({instance.uniqueId, point.x});
  }
  void SetLoopMode(Instance&, uint8_t) override {}
  std::vector<std::pair<uint32_t, float>> projected;  // rider, x of the point
};

class StartPathTest : public StartUnitTest {
 protected:
  StartPathTest() {
    // The placement and the start object's own instance share the unique id 4501. That id is how
    // the ride's present holder can be found from the placement.
    intros_[2].uniqueId = kRiddenStart;  // start index 1
    intros_[2].birthFlags = zyn::kIntroFollowsSpline;
    // The start object's own instance, born riding its placement's path.
    placed_ = &world_.Add(kRiddenStart);
    placed_->spline = placed_;
  }
  // The stand-in components go before the instances do.
  ~StartPathTest() override {
    // Each spline word points at the instance itself, not at a real component. This body runs
    // before the base destructor removes the instances, so none of them still carries the word by
    // then.
    for (Instance& instance : zyn::UsedInstances()) instance.spline = nullptr;
  }
  // Joins this machine's player at the start index and spawns her there (through the test's
  // own spawner, so no spawned set outlives the test).
  Player* JoinAndSpawn(uint8_t startIndex) {
    // Returns null unless the join queued exactly one request and the spawn left exactly one
    // player. The request is copied into the test's spawner before the shared queue is cleared,
    // since clearing it would drop the original.
    PlayerSpawner& shared = zyn::GetPlayerSpawner();
    shared.Clear();
    zyn::GetPlayerInfoList().JoinLocal(startIndex);
    if (shared.Queue().Count() != 1) return nullptr;
    Enqueue(shared.Queue()[0]);
    shared.Clear();
    spawner_.ProcessQueue();
    return zyn::GetPlayerList().Count() == 1 ? &zyn::GetPlayerList().At(0) : nullptr;
  }

  static constexpr uint32_t kRiddenStart = 4501;
  Instance* placed_ = nullptr;
  RiderLog riders_;
  zyn::ScopedService<zyn::InstanceSplineParts> useRiders_{zyn::InstanceSplinePartsSlot(), riders_};
  ProjectionLog track_;
  zyn::ScopedService<zyn::UberTrackParts> useTrack_{zyn::UberTrackPartsSlot(), track_};
};

// Only while the shell asks for start-path rides (the benchmark), a local player born at a start
// point whose placement has a path takes it over from the start object's own instance; a start
// point without a path, or a run that is no benchmark, leaves every ride as it was.
TEST_F(StartPathTest, HerBirthAtAStartPointWithAPathTakesItsRideOnlyWhenTheShellAsks) {
  // Each of the two conditions, the shell's wish and a start with a path, is taken away once; only
  // the row with both expects the ride to change hands.
  const struct {
    const char* name;
    bool rides;
    uint8_t startIndex;
    bool takesRide;
  } cases[] = {
      {"benchmark, the start with a path", true, 1, true},
      {"no benchmark", false, 1, false},
      {"benchmark, a start without a path", true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell_.rides = c.rides;
    riders_.boarded.clear();
    riders_.left.clear();
    // An earlier round may have taken the ride away, so the start object gets it back before each
    // join.
    placed_->spline = placed_;
    Player* hero = JoinAndSpawn(c.startIndex);
    ASSERT_NE(hero, nullptr);
    const uint32_t her = hero->instance->uniqueId;
    if (c.takesRide) {
      EXPECT_EQ(riders_.left, std::vector<uint32_t>{kRiddenStart}) << "the start object stops riding";
      ASSERT_EQ(riders_.boarded.size(), 1u);
      EXPECT_EQ(riders_.boarded[0], std::make_pair(her, kRiddenStart)) << "she rides its path";
      // Placement x 20 plus the offset of 100: she ends at 120, not at the start point itself.
      EXPECT_EQ(hero->instance->position.x, 20.0f + RiderLog::kPathStartOffset) << "at the path's start";
    } else {
      EXPECT_TRUE(riders_.boarded.empty());
      EXPECT_TRUE(riders_.left.empty());
      EXPECT_EQ(hero->instance->position.x, c.startIndex == 1 ? 20.0f : 0.0f) << "at her start point";
    }
    // Frees the slot and the list, otherwise the next round's join and its count of one player
    // would fail.
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::GetPlayerList().Clear();
  }
}

// A restore brings her back as a moved instance, without her ride: while the shell asks for
// rides she takes her start point's path up again from where she was saved, and stays there;
// a player already riding, or a restore outside the benchmark, is left alone.
TEST_F(StartPathTest, ARestoreTakesHerRideUpAgainFromWhereSheWasSaved) {
  // Spawned while the shell asks for no rides, so she starts out at x 20 without one.
  Player* hero = JoinAndSpawn(1);
  ASSERT_NE(hero, nullptr);
  Instance& her = *hero->instance;
  zyn::PlayerLevelSteps& steps = zyn::GetPlayerLevelSteps();

  steps.PlaceFromSavedData();
  EXPECT_TRUE(riders_.boarded.empty()) << "no benchmark: no ride";

  shell_.rides = true;
  // Differs from both the start point, 20, and the path's start, 120, so the final x shows where
  // she was really put.
  constexpr float kSavedX = 57.0f;
  her.position = {kSavedX, 3, 0, 0};
  placed_->spline = placed_;  // its rebirth gave the start object its ride again
  steps.PlaceFromSavedData();
  ASSERT_EQ(riders_.boarded.size(), 1u);
  EXPECT_EQ(riders_.boarded[0], std::make_pair(her.uniqueId, kRiddenStart));
  EXPECT_EQ(riders_.left, std::vector<uint32_t>{kRiddenStart});
  // The point handed to the track is the saved x. It must be taken before boarding, which moves
  // her to 120, and her position must be put back afterwards.
  EXPECT_EQ(track_.projected, (std::vector<std::pair<uint32_t, float>>{{her.uniqueId, kSavedX}}))
      << "on the path where she was saved";
  EXPECT_EQ(her.position.x, kSavedX) << "not moved to the path's start";
  // The previous position is set as well, so the step to 120 and back does not look like movement
  // in that frame.
  EXPECT_EQ(her.previousPosition.x, kSavedX);

  // She has a ride now, so a repeated call must not board her a second time.
  steps.PlaceFromSavedData();
  EXPECT_EQ(riders_.boarded.size(), 1u) << "already riding";
}

TEST_F(PlayerSpawnerTest, ARequestWithoutObjectIsNotQueued) {
  PlayerSpawnRequest request;
  // Without an object id there is nothing to load or spawn; serial 0 tells the caller that the
  // request was refused.
  EXPECT_EQ(Enqueue(request), 0);
  EXPECT_EQ(spawner_.Queue().Count(), 0u);
}

// Births that hand every instance a game record with an overlay already worn, as one left
// over from an earlier life would be.
zyn::SkinOverlay g_wornOverlay;
constexpr uint32_t kMudKey = 9;
constexpr int32_t kTorso = 4;

TEST_F(PlayerSpawnerTest, ASpawnedCharacterStartsWithACleanSkinOverlay) {
  const uint32_t keys[zyn::SkinOverlay::kLayers] = {kMudKey, 0, 0, 0};
  g_wornOverlay.SetKeys(keys);
  // Gives the overlay something to lose: 40 on the torso in layer 0. If this failed, the zero
  // checked at the end would prove nothing.
  ASSERT_TRUE(g_wornOverlay.SetAmount(kMudKey, kTorso, 40.0f));
  zyn::ObjectRegistry& registry = zyn::GetObjectRegistry();
  const zyn::ObjectRegistryHook previous = registry.postBirthHook;
  registry.postBirthHook = [](Instance* instance, void*) {
    auto* game = new zyn::GameInstanceData();
    game->skinOverlay = &g_wornOverlay;
    instance->gameData = game;
  };
  Player* player = spawner_.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  // Put back before the first assertion that can leave the test, so a failure does not pass the
  // hook on to later tests.
  registry.postBirthHook = previous;
  ASSERT_NE(player, nullptr);
  zyn::GameInstanceData* game = zyn::FindGameInstanceData(*player->instance);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(g_wornOverlay.Amount(kTorso, 0), 0.0f);
  // The hook allocated this record, so the test detaches it from the instance before deleting it;
  // later teardown then finds no pointer to it.
  player->instance->gameData = nullptr;
  delete game;
}

TEST_F(PlayerSpawnerTest, InASessionOnlyAHandleNamingANetworkPlayerIsAdopted) {
  OneNetPlayer network;
  zyn::ScopedService<zyn::PlayerNetwork> players(zyn::PlayerNetworkSlot(), network);
  const zyn::Euler still = {0, 0, 0, zyn::kEulerOrderDefault};
  // The handle 0x52 is not the one the network knows. The refusal has to come before the birth, or
  // an instance without an owner would stay behind.
  EXPECT_EQ(spawner_.Spawn(0x52, {}, still, kHeroId, 1, 0), nullptr);
  EXPECT_EQ(zyn::GetPlayerList().Count(), 0u) << "nothing born";
  Player* adopted = spawner_.Spawn(OneNetPlayer::kKnownHandle, {}, still, kHeroId, 1, 0);
  ASSERT_NE(adopted, nullptr);
  EXPECT_EQ(adopted->instance->netHandle, OneNetPlayer::kKnownHandle);
  EXPECT_TRUE(spawner_.WasSpawned(adopted->instance));
}

// On the host a newborn character's health timer runs for the protection the rules grant her,
// and is cleared when they grant none; elsewhere the rules are not asked. A replica's control
// input is stepped in update slot 0, mode 2; a local character's keeps what it was made with.
TEST_F(PlayerSpawnerTest, OnTheHostANewbornIsProtectedAsTheRulesGrantAndAReplicaStepsInSlot0Mode2) {
  OneNetPlayer network;
  zyn::ScopedService<zyn::PlayerNetwork> players(zyn::PlayerNetworkSlot(), network);
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  test_activities::FakeMatchServices rules;
  // Captured by reference, so raising it to 60 later gives the second newborn a running timer
  // before the rules answer.
  float leftOver = 0.0f;  // a timer the born instance's health already runs
  rules.beforeProtection = [&leftOver](Instance& born) {
    zyn::HealthComponent* health = zyn::CreateHealthComponent(born, nullptr);
    if (leftOver != 0.0f) health->StartTimer(leftOver);
  };
  const zyn::Euler still = {0, 0, 0, zyn::kEulerOrderDefault};

  rules.grantsProtection = true;
  rules.protectionSeconds = 5.0f;
  Player* replica = spawner_.Spawn(OneNetPlayer::kKnownHandle, {}, still, kHeroId, 1, 0);
  ASSERT_NE(replica, nullptr);
  ASSERT_EQ(rules.protectionAsked.size(), 1u);
  EXPECT_EQ(rules.protectionAsked[0], replica->instance);
  const zyn::HealthComponent* health = zyn::FindHealthComponent(replica->instance);
  ASSERT_NE(health, nullptr);
  EXPECT_TRUE(health->TimerRunning()) << "protected";
  // The grant of 5 seconds is kept in milliseconds.
  EXPECT_EQ(health->offlineTimerDuration, 5000);
  ASSERT_EQ(replica->controlKind, Player::kControlRemote);
  ASSERT_NE(replica->controlInput, nullptr);
  EXPECT_EQ(replica->controlInput->UpdateSlot(), zyn::ControlInput::kReplicaSlot);
  EXPECT_EQ(replica->controlInput->UpdateMode(), zyn::ControlInput::kReplicaMode);

  rules.grantsProtection = false;
  // A refusal must do more than not start a timer: it has to stop the 60 seconds already running.
  leftOver = 60.0f;
  Player* local = spawner_.Spawn(0, {}, still, kHeroId, 1, 0);
  ASSERT_NE(local, nullptr);
  ASSERT_EQ(local->controlKind, Player::kControlLocal);
  EXPECT_FALSE(zyn::FindHealthComponent(local->instance)->TimerRunning()) << "not granted: no protection at all";
  EXPECT_EQ(local->controlInput->UpdateMode(), 0) << "only a replica's mode is set";

  network.host = false;  // joined
  // The count of questions stays at 2 after this third birth, since this machine is no longer the
  // host.
  ASSERT_NE(spawner_.Spawn(0, {}, still, kHeroId, 1, 0), nullptr);
  EXPECT_EQ(rules.protectionAsked.size(), 2u) << "only the host asks the rules";
  // The component array is shared by the process, so the components made here are taken out by
  // hand.
  zyn::HealthComponentArray().RemoveAll();
}

TEST_F(PlayerSpawnerTest, ReleaseQueuesTheInstanceAndReturnsItsRecordToThePool) {
  PlayerSpawner& spawner = spawner_;
  zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
  zyn::PlayerInfo* info = nullptr;
  // Acquired before the spawn, so that the newborn binds to this record instead of causing a new
  // one.
  ASSERT_EQ(infos.AcquireLocal(0, &info), 0u);
  Player* player = spawner.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(info->player, player) << "the local record is bound";
  EXPECT_EQ(zyn::GetPlayerList().spawnWord, 0);
  Instance* instance = player->instance;
  spawner.ReleaseInstance(instance);
  EXPECT_TRUE(Queued(*instance));
  EXPECT_FALSE(spawner.WasSpawned(instance));
  EXPECT_EQ(infos.Local().Count(), 0u) << "offline the record leaves";
  // A null instance is accepted and ignored.
  spawner.ReleaseInstance(nullptr);
}

TEST_F(PlayerSpawnerTest, ReleasingADyingInstanceOnlyTakesItOutOfTheSpawnedSet) {
  PlayerSpawner& spawner = spawner_;
  zyn::PlayerInfo* info = nullptr;
  ASSERT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
  Player* player = spawner.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  ASSERT_NE(player, nullptr);
  // Already queued for removal, the instance needs no further release. It leaves the spawned set,
  // but the local record is not given back, unlike in a normal release.
  zyn::QueueInstanceRemoval(*player->instance);
  spawner.ReleaseInstance(player->instance);
  EXPECT_FALSE(spawner.WasSpawned(player->instance));
  EXPECT_EQ(zyn::GetPlayerInfoList().Local().Count(), 1u) << "the record stays";
}

TEST_F(PlayerSpawnerTest, AReplacementReleasesTheOldInstanceNowOrWhenItSpawns) {
  PlayerSpawner& spawner = spawner_;
  int32_t id = -1;
  // With no old instance the whole replacement is dropped: the id is set to 0 and the new request
  // is not queued either.
  spawner.QueueReplacement(&id, nullptr, At({}));
  EXPECT_EQ(id, 0) << "nothing to replace";
  EXPECT_EQ(spawner.Queue().Count(), 0u);

  Player* now = spawner.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  Player* later = spawner.Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  ASSERT_NE(now, nullptr);
  ASSERT_NE(later, nullptr);
  // The old character goes at once although the new one is due only in a second, so for that time
  // there is none. The waiting request below closes the gap by keeping the old one until its
  // replacement is born.
  spawner.QueueReplacement(&id, now->instance, At({}, 1.0f));
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(Queued(*now->instance)) << "no wait: released at once";

  PlayerSpawnRequest waiting = At({}, 1.0f);
  waiting.waitForSpawn = true;
  spawner.QueueReplacement(&id, later->instance, waiting);
  EXPECT_EQ(id, 2);
  Instance* old = later->instance;
  EXPECT_FALSE(Queued(*old));
  EXPECT_EQ(spawner.Queue().Count(), 2u);
  // Both requests carry a delay of 1 second from time 0, so both fall due in this pass.
  shell_.now = 1000;
  EXPECT_EQ(spawner.ProcessQueue().attempted, 2u);
  EXPECT_TRUE(Queued(*old)) << "released when its replacement spawned";
}

TEST_F(PlayerSpawnerTest, ReleasingALocalRecordReleasesItsPlayersInstanceAndPoolsTheRecordOnce) {
  zyn::PlayerInfoList& infos = zyn::GetPlayerInfoList();
  zyn::PlayerInfo* info = nullptr;
  ASSERT_EQ(infos.AcquireLocal(0, &info), 0u);
  const uint32_t pooled = infos.Pool().Count();
  // Born through the shared spawner because releasing a record goes to that one; the fixture's own
  // spawner would not show the change.
  Player* player = zyn::GetPlayerSpawner().Spawn(0, {}, {0, 0, 0, zyn::kEulerOrderDefault}, kHeroId, 1, 0);
  ASSERT_NE(player, nullptr);
  Instance* instance = player->instance;
  // Releasing the record releases her instance, and that in turn comes back to release the record.
  // The second round must find nothing to do, or the pool would grow by two.
  infos.Release(info);
  EXPECT_TRUE(Queued(*instance));
  EXPECT_FALSE(zyn::GetPlayerSpawner().WasSpawned(instance));
  EXPECT_EQ(infos.Local().Count(), 0u);
  EXPECT_EQ(infos.Pool().Count(), pooled + 1) << "back in the pool once, though its release came round twice";
}

// Recreation asks the shared spawner for each local record's character, in list order, from
// its creation fields; a record without an object id asks for nothing.
TEST_F(PlayerSpawnerTest, RecreatingAllQueuesTheLocalRecordsCharactersInOrder) {
  zyn::PlayerInfoList infos;
  zyn::PlayerInfo* records[3] = {};
  const int32_t units[3] = {5, 6, 7};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(infos.AcquireLocal(i, &records[i]), zyn::PlayerInfoList::kAcquired);
    // The middle record gets object id 0 and must be passed over without upsetting the order of
    // the others: units 5 and 7 are queued, 6 is missing.
    records[i]->creationObjectId = i == 1 ? 0 : static_cast<int32_t>(kHeroId);
    records[i]->creationUnitId = units[i];
    records[i]->creationPosition = {static_cast<float>(i), 0, 0, 0};
  }
  PlayerSpawner& shared = zyn::GetPlayerSpawner();
  shared.Clear();
  infos.RecreateAll();
  ASSERT_EQ(shared.Queue().Count(), 2u);
  EXPECT_EQ(shared.Queue()[0].unitId, 5);
  EXPECT_EQ(shared.Queue()[1].unitId, 7);
  EXPECT_EQ(shared.Queue()[1].position.x, 2.0f);
  EXPECT_TRUE(shared.Queue()[0].hasTransform);
  EXPECT_EQ(shared.Queue()[0].objectId, kHeroId);
  // Recreation only queues requests; the record gets its player when a later pass spawns her.
  EXPECT_EQ(records[0]->player, nullptr);
  shared.Clear();
}

}  // namespace player_spawner_test
