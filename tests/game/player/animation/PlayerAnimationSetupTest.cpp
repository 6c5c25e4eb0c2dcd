// The player's animation set-up: her base layer's controllers made active, her limb locks
// made once from her definitions into their slots, and her two-sided carry record.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/Ptr32.h"
#include "engine/core/events/EventSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test_player {
namespace player_animation_setup_test {

using test::ChainSkeleton;
using test::InstanceWorld;
using test::LoadedClip;
using test::PlacedSet;
using test::RampClip;

constexpr uint16_t kIdle = 4102;
// Valid bone indexes run from 0 to 12, so the twelve bones the fixture writes into her record (1
// to 12) just fit.
constexpr uint32_t kBones = 13;
// Her record with room for two limb-lock definitions packed after it.
constexpr uint32_t kDefinitionsAt = zyn::kPlayerRecordSize;
// Room for exactly two definitions matters to the refusal test: a count of 3 runs past the end,
// and so does one definition that starts 4 bytes into the second place.
constexpr uint32_t kRecordWithDefinitions = kDefinitionsAt + 2 * sizeof(zyn::PlayerLimbLockDefinition);

packer::AnimSetSource Idle() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  return source;
}

// Everything not set here stays zero, including disengageId and endBone. A chain of -1 stands for
// no chain; a real index such as 3 costs the definition its lock, because she has no chains.
zyn::PlayerLimbLockDefinition Definition(uint32_t kind, uint32_t callbackKind, uint16_t id) {
  zyn::PlayerLimbLockDefinition definition = {};
  definition.kind = kind;
  definition.callbackKind = callbackKind;
  definition.settings.chain = -1;
  definition.settings.engageId = id;
  definition.settings.flags = zyn::kLimbLockUsable;
  return definition;
}

// Members are built in declaration order and destroyed in reverse, after the destructor body has
// run. The player list and the layered instances are therefore cleared while the skeleton, world
// and record they were built on still exist. Keep anything the instances depend on as a member
// here, not as a local of the constructor.
class PlayerAnimationSetupTest : public testing::Test {
 protected:
  PlayerAnimationSetupTest() : idle(RampClip(kIdle, kBones, 4, 1.0f)), set(Idle()), chain(kBones) {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = &world.Add(3, &zyn::PlayerMessage, &zyn::PlayerQuery);
    // The record is attached before PlayerCreation runs but its bone fields are filled only
    // afterwards. Whatever creation reads from it is still empty, which is why some tests drop the
    // carry record or load the definitions again by hand.
    record.Attach(*hero);
    animation = zyn::CreateLayeredInstance(*hero, *set.Set(), chain.segments.data(), kBones, 3);
    player = zyn::PlayerCreation(hero);
    // Her nine controlled bones 1-9 and her three callback bones 10-12, in the set-up's order.
    const uint32_t offsets[] = {940, 944, 1008, 1000, 996, 992, 1040, 1076, 1016, 1084, 980, 960};
    // Each offset receives its position plus one: 940 holds bone 1, 944 holds bone 2, and so on up
    // to 960 with bone 12. Reordering the offsets would change which bone each expectation refers
    // to.
    for (uint32_t n = 0; n < std::size(offsets); ++n) record.Set<int32_t>(offsets[n], static_cast<int32_t>(n + 1));
  }
  ~PlayerAnimationSetupTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ClearLayeredInstances();
  }
  zyn::AnimLayer& Layer0() { return *animation->GetLayer(0); }
  // Hands over the vector's own storage together with the address range it must lie in. The locks
  // keep pointing at these settings, so the vector must not grow or be replaced once this has been
  // called; a test that wants other values edits them first.
  void GiveDefinitions() {
    player->limbLockDefinitions = {definitions.data(), static_cast<uint16_t>(definitions.size()),
                                   {reinterpret_cast<uintptr_t>(definitions.data()),
                                    reinterpret_cast<uintptr_t>(definitions.data() + definitions.size())}};
  }

  LoadedClip idle;
  PlacedSet set;
  ChainSkeleton chain;
  InstanceWorld world;
  PlayerRecordBytes record{kRecordWithDefinitions};
  zyn::Instance* hero = nullptr;
  zyn::AnimComponent* animation = nullptr;
  zyn::Player* player = nullptr;
  // The order differs on purpose from that of cachedLimbLocks, which runs id 42, id 43, kind 6,
  // kind 7. Slots 1 and 2 therefore trade places there, and copying the locks across by index
  // would fail the test.
  std::vector<zyn::PlayerLimbLockDefinition> definitions = {
      Definition(0, 1, 42), Definition(6, 5, 59), Definition(0, 10, 43), Definition(7, 0, 60), Definition(3, 9, 12)};
};

TEST_F(PlayerAnimationSetupTest, EachBoneGetsItsControllersActive) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(zyn::AddBoneController(&Layer0(), 3, 8));
  zyn::DeactivateBoneController(&Layer0(), 3, 8);  // an idle one is activated, not added again
  player->twoSidedCarry.reset();                    // her start-up made it with her record still empty
  player->SetupAnimation();
  struct Expected {
    uint32_t bone;
    std::vector<uint8_t> kinds;
  };
  const std::vector<Expected> expected = {
      {1, {38, 100, 32, 34, 8, 14}}, {2, {38, 14, 10, 128}}, {3, {14, 8}}, {4, {14}}, {5, {14, 8}}, {6, {14, 8}},
      {7, {8, 76}}, {8, {8, 76}}, {9, {10}}, {10, {128}}, {11, {128}}, {12, {128}}};
  for (const Expected& e : expected) {
    // The unary plus promotes the uint8_t to int, so a failure message prints the kind as a number
    // and not as a character.
    for (const uint8_t kind : e.kinds) EXPECT_TRUE(zyn::IsBoneControllerActive(&Layer0(), e.bone, kind)) << e.bone << " " << +kind;
  }
  // Bones 3, 5 and 6 carry kind 8 next to kind 14, but bone 4 has kind 14 alone.
  EXPECT_FALSE(zyn::BoneControllerExists(&Layer0(), 4, 8));
  record.Set<int32_t>(940, 99);  // a bone past her skeleton gets nothing
  player->SetupAnimation();
  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAnimationSetupTest, LimbLocksFillTheirSlotsOnceAndKindTenLocksUnaskedWithTheirTarget) {
  ASSERT_NE(player, nullptr);
  GiveDefinitions();
  player->SetupAnimation();
  // This has to be an ASSERT: the lines below index limbLocks up to slot 4, and a failed ASSERT
  // leaves the test before they run.
  ASSERT_EQ(player->limbLockCount, definitions.size());
  zyn::GenericLimbLockController* const* first = player->limbLocks;
  const zyn::CarryRecord* carry = player->twoSidedCarry.get();
  ASSERT_NE(carry, nullptr);
  EXPECT_EQ(player->cachedLimbLocks[0], player->limbLocks[0]) << "id 42";
  EXPECT_EQ(player->cachedLimbLocks[1], player->limbLocks[2]) << "id 43";
  EXPECT_EQ(player->cachedLimbLocks[2], player->limbLocks[1]) << "kind 6";
  EXPECT_EQ(player->cachedLimbLocks[3], player->limbLocks[3]) << "kind 7";
  for (uint32_t i = 0; i < definitions.size(); ++i) {
    ASSERT_NE(player->limbLocks[i], nullptr) << i;
    EXPECT_EQ(player->limbLocks[i]->Settings(), &definitions[i].settings) << i;
    // Of the five definitions only slot 2 has callback kind 10, so it is the one lock expected to
    // have no engage filter.
    EXPECT_EQ(player->limbLocks[i]->HasEngageFilter(), definitions[i].callbackKind != 10) << i;
  }
  // The locks of callback kinds 5 and 10 ask their target callbacks.
  const auto& targets = player->limbLockStore.targets;
  // The entries follow definition order: slot 1 (callback kind 5) first, then slot 2 (callback
  // kind 10). Callback kinds 0, 1 and 9 add none.
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0]->lock, player->limbLocks[1]);
  EXPECT_EQ(targets[1]->lock, player->limbLocks[2]);
  EXPECT_EQ(targets[1]->kind, 10u);

  player->SetupAnimation();  // made once
  EXPECT_EQ(player->limbLocks, first);
  EXPECT_EQ(player->limbLockCount, definitions.size());
  EXPECT_EQ(player->twoSidedCarry.get(), carry);
  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAnimationSetupTest, DefinitionsThatDoNotFitHerDataMakeNoLock) {
  ASSERT_NE(player, nullptr);
  // The pointer and count are good, but the range 0 to 16 does not contain the array, so the whole
  // set is refused and no slots are made. Nothing having been made, the later call in this test
  // can still build the locks.
  player->limbLockDefinitions = {definitions.data(), 5, {0, 16}};  // outside the data it names
  player->SetupAnimation();
  EXPECT_EQ(player->limbLocks, nullptr);
  EXPECT_EQ(player->limbLockCount, 0u);
  definitions[1].settings.chain = 3;  // she has no chains
  definitions[2].settings.endBone = 500;
  GiveDefinitions();
  player->SetupAnimation();
  // A bad single definition is handled differently from a bad array: the count stays 5 and only
  // the failing slots are null. Code that walks limbLocks has to expect null entries.
  ASSERT_EQ(player->limbLockCount, definitions.size());
  EXPECT_NE(player->limbLocks[0], nullptr);
  EXPECT_EQ(player->limbLocks[1], nullptr);
  EXPECT_EQ(player->limbLocks[2], nullptr);
  EXPECT_EQ(player->cachedLimbLocks[1], nullptr);
  EXPECT_EQ(player->cachedLimbLocks[2], nullptr);

  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAnimationSetupTest, HerObjectDataGivesHerLimbLocksAndTheSetUpMakesThemOnce) {
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->limbLockDefinitions.items, nullptr) << "her record named none at her creation";
  *record.At<zyn::PlayerLimbLockDefinition>(kDefinitionsAt) = Definition(0, 0, 77);
  record.Set<uint16_t>(zyn::PlayerRecordField::kLimbLockCount, 1);
  record.Set<uint32_t>(zyn::PlayerRecordField::kLimbLockDefinitions,
                       zyn::Ptr32<const zyn::PlayerLimbLockDefinition>(record.At<zyn::PlayerLimbLockDefinition>(kDefinitionsAt)).Word());
  // Her record named no definitions at creation, so the fields written above take effect only
  // through this explicit load, which must come before the set-up.
  player->LoadLimbLockDefinitions();
  player->SetupAnimation();
  ASSERT_EQ(player->limbLockCount, 1u);
  ASSERT_NE(player->limbLocks[0], nullptr);
  EXPECT_EQ(player->limbLocks[0]->Settings(), &record.At<zyn::PlayerLimbLockDefinition>(kDefinitionsAt)->settings);
  EXPECT_TRUE(player->limbLocks[0]->HasEngageFilter());
  zyn::GenericLimbLockController* const made = player->limbLocks[0];
  player->SetupAnimation();
  EXPECT_EQ(player->limbLockCount, 1u);
  EXPECT_EQ(player->limbLocks[0], made);
  // Counting the store catches a second lock that was made but never put into a slot, which the
  // pointer comparison above would miss.
  EXPECT_EQ(player->limbLockStore.locks.size(), 1u);
  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAnimationSetupTest, LimbLockDefinitionsThatLeaveHerObjectDataAreRefused) {
  ASSERT_NE(player, nullptr);
  const uint32_t inside =
      zyn::Ptr32<const zyn::PlayerLimbLockDefinition>(record.At<zyn::PlayerLimbLockDefinition>(kDefinitionsAt)).Word();
  struct Case {
    const char* what;
    uint16_t count;
    uint32_t word;
  };
  const Case cases[] = {
      {"a count past her record", 3, inside},
      {"the largest count", 0xFFFF, inside},
      {"an array outside it", 1, 16},
      {"an array straddling its end", 1, inside + static_cast<uint32_t>(sizeof(zyn::PlayerLimbLockDefinition)) + 4},
      {"no array", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.Set<uint16_t>(zyn::PlayerRecordField::kLimbLockCount, c.count);
    record.Set<uint32_t>(zyn::PlayerRecordField::kLimbLockDefinitions, c.word);
    player->LoadLimbLockDefinitions();
    EXPECT_EQ(player->limbLockDefinitions.items, nullptr);
    EXPECT_EQ(player->limbLockDefinitions.count, 0u);
    // Locks are made once and then kept, so a row wrongly accepted here would also make the rows
    // after it fail; look at the first failing trace.
    player->SetupAnimation();
    EXPECT_EQ(player->limbLocks, nullptr);
    EXPECT_EQ(player->limbLockCount, 0u);
  }
  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAnimationSetupTest, TheCarryRecordTakesHerHeadAndClearsItsFlags) {
  ASSERT_NE(player, nullptr);
  // Dropping the record from creation makes the set-up build a new one from the filled bone
  // fields; the value 2 expected below is the number stored at offset 944.
  player->twoSidedCarry.reset();
  player->SetupAnimation();
  ASSERT_NE(player->twoSidedCarry, nullptr);
  EXPECT_EQ(player->twoSidedCarry->owner, hero);
  EXPECT_EQ(player->twoSidedCarry->value, 2);
  EXPECT_EQ(player->twoSidedCarry->flags[0], 0u) << "a set first flag clears the first three";
  EXPECT_EQ(player->twoSidedCarry->reach, 100.0f);
  zyn::CarryRecord record;
  record.Init(hero, 7, 1);
  EXPECT_EQ(record.flags[0], 1u);
  const struct {
    bool first, second;
    uint8_t side;
  } sides[] = {{true, false, 1}, {false, true, 2}, {true, true, 0}, {false, false, 0}};
  // One record serves all rows, so the third row also shows that side falls back from 2 to 0 when
  // both inputs are set.
  for (const auto& s : sides) {
    record.SetSide(s.first, s.second);
    EXPECT_EQ(record.side, s.side);
  }
  zyn::ClearBoneControllers(&Layer0());
}

TEST_F(PlayerAnimationSetupTest, LimbOpAlarmsSwitchTheLocksTheirIdsNameAndMirroredLayersTheOtherSide) {
  ASSERT_NE(player, nullptr);
  GiveDefinitions();
  player->SetupAnimation();
  ASSERT_EQ(player->limbLockCount, definitions.size());
  EXPECT_EQ(player->CountLimbLocks(43, true), 0u) << "no lock is enabled yet";
  EXPECT_EQ(player->CountLimbLocks(43, false), 1u);
  for (uint32_t i = 0; i < player->limbLockCount; ++i) player->limbLocks[i]->Enable();
  EXPECT_EQ(player->CountLimbLocks(43, true), 1u);
  EXPECT_EQ(player->CountLimbLocks(99, true), 0u);
  const auto alarm = [this](uint16_t opcode) {
    // The opcode is stored low byte first, so 42 becomes 2A 00, followed by two zero bytes.
    uint8_t bytes[4] = {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8), 0, 0};
    player->HandleAnimAlarm(Layer0(), {0, zyn::kAlarmInstruction, 2, bytes, 4});
  };
  Layer0().flags = 0x30;  // mirrored: 42 names the other hand's lock
  // With the mirrored flags 42 engages slot 2, whose id is 43. Slot 0 staying disengaged also
  // shows that Enable alone does not engage a lock.
  alarm(42);
  EXPECT_FALSE(player->limbLocks[0]->IsEngaged());
  EXPECT_TRUE(player->limbLocks[2]->IsEngaged());
  Layer0().flags = 0;
  alarm(42);
  EXPECT_TRUE(player->limbLocks[0]->IsEngaged());
  alarm(44);  // no lock answers: nothing
  EXPECT_TRUE(player->limbLocks[0]->IsEngaged());
}

TEST_F(PlayerAnimationSetupTest, FindLimbLockGivesTheFirstLockWhoseOwnIdIsAsked) {
  ASSERT_NE(player, nullptr);
  definitions[3].settings.disengageId = 61;
  definitions[4].settings.disengageId = 59;  // the lock of slot 1 engages with 59 and comes first
  GiveDefinitions();
  player->SetupAnimation();
  ASSERT_EQ(player->limbLockCount, definitions.size());
  player->limbLocks[3]->Enable();
  // Only slot 3 is enabled, so 43 is found in slot 2 until activeOnly is set, while 61 is found
  // both ways through its disengageId. For 59 both slot 1 and slot 4 match, and the lower slot
  // wins.
  const struct {
    uint32_t id;
    bool activeOnly;
    int slot;  // -1: none
  } cases[] = {{43, false, 2}, {43, true, -1}, {61, false, 3}, {61, true, 3}, {59, false, 1}, {99, false, -1}};
  for (const auto& c : cases) {
    zyn::GenericLimbLockController* expected = c.slot < 0 ? nullptr : player->limbLocks[c.slot];
    EXPECT_EQ(player->FindLimbLock(c.id, c.activeOnly), expected) << c.id << " " << c.activeOnly;
  }
}

}  // namespace player_animation_setup_test
}  // namespace test_player
