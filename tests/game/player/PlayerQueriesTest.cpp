// The player's answers that read her matrices, her record, her position history, her proxy's
// contacts and the level state's save record; and the world flag that silences instances
// without a player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "engine/world/WorldFlags.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/ProxyComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/PlayerOperations.h"
#include "game/player/records/PlayerSaveRecord.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/presentation/PlayerAppearanceService.h"
#include "game/player/services/PlayerSpawnService.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace player_queries_test {

using zyn::Instance;
using zyn::Vector3;

// Stands in for the level state. The keeps switch decides whether a save record is handed out at
// all, and the two counters tell a recorded instance from a saved one.
class LevelStateShell final : public zyn::PlayerSpawnService {
 public:
  uint32_t GameTimeMs() override { return 0; }
  bool FindCheckpoint(const void*, Vector3*, zyn::Euler*) override { return false; }
  void TakeCheckpoint() override {}
  zyn::PlayerSaveRecord* LevelStateRecord(zyn::Player&) override { return keeps ? &record : nullptr; }
  void RecordInstance(Instance&, uint32_t) override { ++recorded; }
  void SaveInstance(Instance&) override { ++saved; }
  const zyn::PlayerCarryRecord* LevelStateCarryRecord() override { return carry; }
  const char* StartUnitName() override { return ""; }
  const void* CheckpointSpawnRecord() override { return nullptr; }
  bool IsJoinBlocked() override { return false; }
  bool IsTopLevelBusy() override { return false; }
  bool RidesStartPaths() override { return false; }

  bool keeps = true;
  zyn::PlayerSaveRecord record{};
  int recorded = 0;
  int saved = 0;
  // Taken over when a player is created, so a test that wants it used must set it before
  // PlayerCreation.
  const zyn::PlayerCarryRecord* carry = nullptr;
};

struct AppliedAppearance {
  int32_t index;
  std::string name;
  zyn::AppearanceFlags flags;
};

class RecordingAppearance final : public zyn::PlayerAppearanceService {
 public:
  void ApplyAppearance(Instance&, int32_t index, const char* name, zyn::AppearanceFlags flags) override {
    // A null name is stored as an empty string, since a std::string must not be built from a null
    // pointer.
    applied.push_back({index, name != nullptr ? name : "", flags});
  }
  std::vector<AppliedAppearance> applied;
};

// Gives each test a hero who is already a player. The scoped services are members, so they are
// installed before the constructor body runs and PlayerCreation already meets the shell and the
// appearance log.
class PlayerQueriesTest : public testing::Test {
 protected:
  PlayerQueriesTest() {
    zyn::InitEventSystem();
    // The player list is shared by the whole process, so whatever an earlier test left is dropped
    // before the hero joins it.
    zyn::GetPlayerList().Clear();
    hero = &world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    // Bone 2 and size 12.7 are the values the bone matrix and size queries are expected to pick
    // up.
    record.Set<int32_t>(zyn::PlayerRecordField::kQueryBone, 2);
    record.Set<float>(zyn::PlayerRecordField::kSizeValue, 12.7f);
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
  }
  ~PlayerQueriesTest() override {
    // The lists and world flags outlive the fixture, so they are emptied here, while the hero's
    // instance still exists: world is destroyed only after this body.
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::GetPlayerList().Clear();
    zyn::GetWorldFlags().globalFlags = 0;
  }

  InstanceWorld world;
  test_player::PlayerRecordBytes record;
  LevelStateShell shell;
  // Declared after shell and so destroyed before it; the same order holds for the appearance pair
  // below.
  zyn::ScopedService<zyn::PlayerSpawnService> useShell{zyn::PlayerSpawnServiceSlot(), shell};
  RecordingAppearance appearance;
  zyn::ScopedService<zyn::PlayerAppearanceService> useAppearance{zyn::PlayerAppearanceServiceSlot(), appearance};
  Instance* hero = nullptr;
  zyn::Player* player = nullptr;
};

TEST_F(PlayerQueriesTest, TheBoneMatrixIsCopiedOnlyOnceThePoseIsNotTheIdentity) {
  ASSERT_NE(player, nullptr);
  zyn::TransformComponentTable().Construct("TransformComponentArray");  // outlives earlier tests' worlds
  EXPECT_EQ(Instance::Query(hero, 11), 0u) << "no matrices";
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(*hero);
  ASSERT_NE(transform, nullptr);
  transform->AllocateMatrices(3, true);
  EXPECT_EQ(Instance::Query(hero, 11), 0u) << "the first matrix is the identity";
  // Matrix 0 decides whether there is a pose to report and matrix 2 is the one reported. Moving
  // the first off the identity opens the query, and the 40 in z identifies the third.
  transform->current[0].BuildTranslation(Vector3{1, 0, 0, 0});
  transform->current[2].BuildTranslation(Vector3{0, 0, 40, 0});
  const auto* copy = reinterpret_cast<const zyn::Matrix*>(Instance::Query(hero, 11));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &transform->current[2]) << "a copy";
  EXPECT_EQ(copy->m[3][2], 40.0f) << "the bone the record names";
  zyn::TransformComponentTable().Remove(transform);  // the table outlives the fixture's world
}

TEST_F(PlayerQueriesTest, HerCinematicActorFollowsHerVariant) {
  ASSERT_NE(player, nullptr);
  // Written after the player was made, so AssignCineActor has to read the variant from the record
  // at the time of the call.
  record.Set<uint8_t>(zyn::PlayerRecordField::kVariant, 1);
  EXPECT_TRUE(player->AssignCineActor(1));
  EXPECT_EQ(player->cineActor.actorId, -3);
  EXPECT_EQ(player->cineActor.slot, 2);
  EXPECT_FALSE(player->AssignCineActor(5));
  EXPECT_EQ(player->cineActor.actorId, -3) << "no row: unchanged";
}

TEST_F(PlayerQueriesTest, AStaleHandleLeavesTheVelocityAsItWas) {
  Vector3 velocity{7, 7, 7, 0};
  zyn::InstanceHandle stale = hero->handle;
  // The instance is the same, but the uniqueId no longer matches, so the 7s must survive the call.
  stale.uniqueId += 1;
  zyn::GetVelocityOfHandle(&velocity, stale);
  EXPECT_EQ(velocity.x, 7.0f);
  zyn::GetVelocityOfHandle(&velocity, hero->handle);
  EXPECT_NE(velocity.x, 7.0f) << "a live instance's velocity is written";
}

// The float 12.7 comes back as the integer 12, not rounded to 13.
TEST_F(PlayerQueriesTest, TheSizeValueIsTruncated) { EXPECT_EQ(Instance::Query(hero, 117), 12u); }

TEST_F(PlayerQueriesTest, PastPositionsAreReadBackRelativeToTheInstance) {
  ASSERT_NE(player, nullptr);
  // With every stored position at the origin and the hero at (10, 0, 5), whichever sample is
  // picked gives origin minus hero, (-10, 0, -5). The test therefore does not depend on how far
  // back the query looks.
  player->history.Fill(Vector3{0, 0, 0, 0});
  hero->position = Vector3{10, 0, 5, 0};
  const auto* lagged = reinterpret_cast<const float*>(Instance::Query(hero, 230));
  ASSERT_NE(lagged, nullptr);
  EXPECT_EQ(lagged[0], -10.0f);
  EXPECT_EQ(lagged[2], -5.0f);
  const float outside[2] = {-3.0f, 7.0f};  // clamped into [0, 1]
  const auto* picked = reinterpret_cast<const float*>(Instance::QueryWithData(hero, 230, outside));
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked[0], -10.0f);
}

TEST_F(PlayerQueriesTest, AMarkerNoModelHasAnswersZeroAndLeavesTheArgument) {
  // The position starts at -1 so that a write on failure would show; the zero return is what tells
  // the caller that the marker was missing.
  zyn::MarkerPositionQuery missing{Vector3{-1, -1, -1, 0}, 7};
  EXPECT_EQ(Instance::QueryWithData(hero, 231, &missing), 0u);
  EXPECT_EQ(missing.position.x, -1.0f);
  EXPECT_EQ(Instance::Query(hero, 226), 0u) << "no ragdoll";
  EXPECT_EQ(Instance::Query(hero, 257), 0u) << "no proxy";
  // Unlike the marker query, this one overwrites its argument: the 2 in y becomes 0, and the
  // return value is 0 as well.
  Vector3 inputs{1, 2, 3, 0};
  EXPECT_EQ(Instance::QueryWithData(hero, 402, &inputs), 0u);
  EXPECT_EQ(inputs.y, 0.0f) << "no state control names a layer: zero";
}

TEST_F(PlayerQueriesTest, TheDeepestContactWithTheBodyOrItsOwnerIsRoundedUp) {
  zyn::PhysicsBody* crateBody = reinterpret_cast<zyn::PhysicsBody*>(&shell);  // only compared
  zyn::PhysicsShape onCrate{};
  onCrate.body = crateBody;
  zyn::PhysicsShape owned{};
  zyn::ShapeUserRecord ownedBy{hero, nullptr, nullptr, nullptr};
  owned.user = &ownedBy;
  zyn::PhysicsShape elsewhere{};
  zyn::ProxyComponent proxy;
  // A negative separation is an overlap. The crate has one contact 2.25 deep and one gap of 1, an
  // unrelated shape is 9 deep, and the hero's shape is 4.5 deep. Asking for the crate ignores the
  // 9 and rounds 2.25 up to 3; asking for the hero finds the fourth contact through its user
  // record and gives 5.
  proxy.contacts[0].other = &onCrate;
  proxy.contacts[0].separation = -2.25f;
  proxy.contacts[1].other = &elsewhere;
  proxy.contacts[1].separation = -9.0f;
  proxy.contacts[2].other = &onCrate;
  proxy.contacts[2].separation = 1.0f;
  proxy.contacts[3].other = &owned;
  proxy.contacts[3].separation = -4.5f;
  proxy.lastContacts = 4;
  EXPECT_EQ(zyn::ProxyContactDepth(proxy, crateBody), 3u);
  EXPECT_EQ(zyn::ProxyContactDepth(proxy, hero), 5u) << "the shape's owner instance";
  EXPECT_EQ(zyn::ProxyContactDepth(proxy, &proxy), 0u) << "no matching contact";
  // Both crate contacts are now gaps, 0.5 and 1, so there is no overlap to report and the unsigned
  // answer stays at 0.
  proxy.contacts[0].separation = 0.5f;
  proxy.lastContacts = 3;
  EXPECT_EQ(zyn::ProxyContactDepth(proxy, crateBody), 0u) << "none is positive";
}

TEST_F(PlayerQueriesTest, TheSaveRecordGoesToTheLevelStateAndComesBackWithTheStatistics) {
  ASSERT_NE(player, nullptr);
  // Her start-up bound her to this machine's record.
  zyn::PlayerInfo* info = zyn::GetPlayerInfoList().FindByPlayer(player);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->slot, 0);
  // This statistic makes the whole round trip: out through query 23, wiped from the live record,
  // and back through the message.
  info->SetStat(0xBEEF, 41);
  // The answer is 0 even on success; the work is in the side effects, which fill the level state's
  // record and have the instance recorded and saved.
  EXPECT_EQ(Instance::Query(hero, 23), 0u);
  EXPECT_EQ(shell.recorded, 1);
  EXPECT_EQ(shell.saved, 1);
  EXPECT_EQ(shell.record.stats.stats[0].key, 0xBEEFu);

  // Wiping the live statistics first proves that the 41 read below came from the saved copy.
  info->ResetStats(false, true, false);
  zyn::PlayerSaveRecord saved = shell.record;
  zyn::Instance::SendMessage(hero, zyn::MakeEventId("evControlSaveData"), &saved);
  EXPECT_EQ(info->GetStat(0xBEEF), 41);
  EXPECT_EQ(shell.recorded, 2) << "the level state records her after a restore";

  saved.appearanceIndex = 3;
  // All 32 bytes are filled without a terminator, so a plain C-string read would run past the
  // field.
  std::memset(saved.appearanceName, 'k', sizeof(saved.appearanceName));  // unterminated
  info->ResetStats(false, true, false);
  zyn::LoadFromSaveRecord(*player, saved);
  ASSERT_EQ(appearance.applied.size(), 1u);
  EXPECT_EQ(appearance.applied[0].index, 3);
  EXPECT_EQ(appearance.applied[0].name, std::string(32, 'k')) << "cut at the field's end";
  EXPECT_EQ(appearance.applied[0].flags.second, 1u);
  EXPECT_EQ(info->GetStat(0xBEEF), 41) << "then the message reads the rest";

  zyn::Instance::SendMessage(hero, zyn::MakeEventId("evControlSaveData"), nullptr);
  ASSERT_EQ(appearance.applied.size(), 2u) << "null data: the unit award, with the default appearance";
  EXPECT_EQ(appearance.applied[1].index, 0);
  EXPECT_EQ(appearance.applied[1].flags.second, 0u);
  EXPECT_EQ(appearance.applied[1].flags.third, 1u);

  // The query answers 0 here too, so only the unchanged save counter shows that nothing was
  // written.
  shell.keeps = false;
  EXPECT_EQ(Instance::Query(hero, 23), 0u);
  EXPECT_EQ(shell.saved, 1) << "nothing to write without a record";
}

TEST_F(PlayerQueriesTest, TheWorldFlagSilencesInstancesWithoutAPlayerOnly) {
  // Has the same message and query handlers as the hero but no PlayerCreation, so being a player
  // is the only thing that sets the two apart under the flag.
  Instance& crate = world.Add(8, &zyn::PlayerMessage, &zyn::PlayerQuery);
  EXPECT_NE(zyn::PlayerQuery(&crate, 1), 0u);
  zyn::GetWorldFlags().globalFlags = zyn::kWorldFlagNonPlayersAnswerZero;
  EXPECT_EQ(zyn::PlayerQuery(&crate, 1), 0u);
  EXPECT_EQ(Instance::Query(hero, 1), 1u) << "a player still answers";
}

TEST_F(PlayerQueriesTest, TheCarryRecordComesFromTheLevelStateOrNamesTheUnitAndGoesToTheCheckpoint) {
  ASSERT_NE(player, nullptr);
  const auto* carry = reinterpret_cast<const zyn::PlayerCarryRecord*>(Instance::Query(hero, 103));
  // The query hands out the address of the player's own record, so the pointer is good only as
  // long as she is.
  ASSERT_EQ(carry, &player->carry);
  EXPECT_EQ(carry->unitName[0], '\0') << "her unit is not loaded: no name";
  EXPECT_EQ(carry->introId, 0u);

  zyn::PlayerCarryRecord kept{};
  std::memset(kept.unitName, 'x', sizeof(kept.unitName));  // unterminated in the level state
  kept.introId = 77;
  shell.carry = &kept;
  Instance& second = world.Add(9, &zyn::PlayerMessage, &zyn::PlayerQuery);
  record.Attach(second);
  zyn::Player* other = zyn::PlayerCreation(&second);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->carry.introId, 77u);
  // The source had an 'x' in its last byte, so this terminator was put there during the take-over.
  EXPECT_EQ(other->carry.unitName[zyn::PlayerCarryRecord::kNameBytes - 1], '\0') << "always terminated";

  player->carry.introId = 5;
  zyn::PlayerCarryRecord checkpoint{};
  // Two players are listed by now, with introId 5 and 77; getting 5 shows that the earlier one in
  // the list is used.
  zyn::GetPlayerList().SaveFirstPlayerCarryRecord(&checkpoint);
  EXPECT_EQ(checkpoint.introId, 5u) << "the first player's";
}

}  // namespace player_queries_test
}  // namespace test
