// The player's animation-program natives: the table's shape, what each kind of entry pushes
// and pops, with and without a player behind the layer.
#include <gtest/gtest.h>

#include <bit>
#include <iterator>
#include <cfloat>
#include <vector>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/program/AnimProgramNatives.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/services/world/AnimTraversalTests.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/PlayerFrame.h"
#include "game/player/activities/fades/DeathFade.h"
#include "game/player/records/PlayerList.h"
#include "game/player/animation/PlayerAnimNatives.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace test_player {
namespace player_anim_natives_test {

using test::ChainSkeleton;
using test::InstanceWorld;
using test::LoadedClip;
using test::PlacedSet;
using test::RampClip;

// Checks the natives one at a time by table index: a test sets fields on the player, the layer or
// a stubbed service, runs one entry on a fresh VM and compares the words left on its stack. The
// fixture joins an instance, its record, a layered animation and a player, so layer 0 leads the
// natives to the fields the tests write. The markup tests, the services and the frame counts are
// shared beyond one test; tests that install or count something set or restore it themselves.
// Pointers to a test's locals are cleared from the player before the test ends.
constexpr uint16_t kIdle = 4102;
constexpr uint32_t kBones = 3;

packer::AnimSetSource Idle() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  return source;
}

class PlayerAnimNativesTest : public testing::Test {
 protected:
  // The clip, the set and the skeleton share one id and one bone count, so the layered instance
  // built from them below fits together. The player list is emptied first, so a player left by an
  // earlier test cannot stand in for this one, and the record is attached before the player is
  // created on the instance.
  PlayerAnimNativesTest() : idle(RampClip(kIdle, kBones, 4, 1.0f)), set(Idle()), chain(kBones) {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::InstallPlayerAnimNatives();
    hero = &world.Add(3, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    animation = zyn::CreateLayeredInstance(*hero, *set.Set(), chain.segments.data(), kBones, 3);
    player = zyn::PlayerCreation(hero);
  }
  // This body runs before the members are destroyed, so the layered instances are dropped while
  // the set, the chain and the world they were built on still exist.
  ~PlayerAnimNativesTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ClearLayeredInstances();
  }
  // Runs entry n on `layer` with the words pushed first; the words left above them.
  std::vector<uint32_t> Run(uint32_t n, const std::vector<uint32_t>& pushed, zyn::AnimLayer* layer = nullptr) {
    // Without an explicit layer the program runs on layer 0 of the hero's animation; passing a
    // bare layer is how a test takes the player away.
    zyn::AnimProgramVM vm(layer != nullptr ? layer : animation->GetLayer(0));
    // The last word of the list ends on top of the stack, so it is the first one the native pops.
    // The cast keeps the bits, which lets 0xFFFFFFFF stand for -1.
    for (const uint32_t word : pushed) vm.PushInt(static_cast<int32_t>(word));
    zyn::AnimNatives(zyn::kPlayerNatives).functions[n](vm);
    // The depth counts the pushed words the native left alone as well as its answer, so one
    // comparison checks both how many it popped and what it pushed.
    std::vector<uint32_t> left(vm.Depth());
    // Pop gives the top word first, so the vector is filled from its end and reads bottom to top.
    // Entry 2 with {7, 9} leaves two words: the answer goes to left[1], then the untouched 7 to
    // left[0].
    for (uint32_t i = vm.Depth(); i > 0; --i) left[i - 1] = vm.Pop();
    return left;
  }
  // An answer counts as true when exactly one word is left and its low byte is not 0; 0x100 reads
  // as false. No word or two words also read as false, so use Run where the stack effect itself
  // matters.
  bool Truth(uint32_t n) {
    const std::vector<uint32_t> left = Run(n, {});
    return left.size() == 1 && (left[0] & 0xFF) != 0;
  }

  LoadedClip idle;
  PlacedSet set;
  ChainSkeleton chain;
  InstanceWorld world;
  PlayerRecordBytes record;
  zyn::Instance* hero = nullptr;
  zyn::AnimComponent* animation = nullptr;
  zyn::Player* player = nullptr;
};

constexpr uint32_t kFalse = 0;
// Words are compared as raw bits, so the expected float is turned into its bit pattern,
// 0x7F7FFFFF, and not converted to an integer.
const uint32_t kLargest = std::bit_cast<uint32_t>(FLT_MAX);

TEST_F(PlayerAnimNativesTest, TheTableHoldsItsEntriesAndTheirNeutralAnswers) {
  ASSERT_NE(player, nullptr);
  // With 103 entries the last valid index is 102, which the cases below also run. Adding or
  // removing an entry has to change this number.
  EXPECT_EQ(zyn::AnimNatives(zyn::kPlayerNatives).count, 103u);
  struct Case {
    uint32_t entry;
    std::vector<uint32_t> pushed, left;
  };
  // A 7 at the bottom is a guard word: it must survive, which shows that the native takes no more
  // than its own arguments. Entry 69 with {7, 2} pops the 2 and puts its answer above the 7.
  const std::vector<Case> cases = {
      {3, {7}, {7}},           {8, {7}, {7}},           {9, {}, {kFalse}},       {10, {}, {kFalse}},
      {35, {}, {kFalse}},      {52, {}, {kFalse}},      {98, {}, {0}},           {100, {}, {kLargest}},
      {101, {}, {kLargest}},   {102, {}, {kLargest}},   {65, {}, {0xFFFFFFFF}},  {2, {7, 9}, {7, kFalse}},
      {17, {}, {kFalse}},      {69, {7, 2}, {7, kFalse}}, {71, {3}, {kFalse}},  {67, {}, {kFalse}},
      {84, {}, {kFalse}},      {76, {}, {kFalse}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.entry, c.pushed), c.left) << "entry " << c.entry;
}

TEST_F(PlayerAnimNativesTest, ALayerWithoutAPlayerPopsWhatItPopsAndAnswersNeutrally) {
  // A default-constructed layer belongs to no instance of the fixture, so the natives find no
  // player through it. They must still pop their arguments, or the program's stack would be out of
  // step afterwards.
  zyn::AnimLayer bare;
  EXPECT_EQ(Run(2, {5, 6}, &bare), (std::vector<uint32_t>{5, kFalse}));
  // Entry 73 takes two words and pushes one: the 5 stays below and the answer is 1.
  EXPECT_EQ(Run(73, {5, 1, 1}, &bare), (std::vector<uint32_t>{5, 1})) << "1 in 1: certain, with or without her";
  EXPECT_EQ(Run(18, {}, &bare), (std::vector<uint32_t>{kFalse}));
  EXPECT_EQ(Run(4, {}, &bare), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Run(12, {}, &bare), (std::vector<uint32_t>{0}));
  EXPECT_EQ(Run(99, {}, &bare), (std::vector<uint32_t>{})) << "no health record: nothing";
}

TEST_F(PlayerAnimNativesTest, TheChanceNeverDividesByAZeroRange) {
  ASSERT_NE(player, nullptr);
  // The chance is drawn anew on each run, so the three outcomes that must be certain are repeated
  // to catch one that only usually holds.
  for (int i = 0; i < 20; ++i) {
    // k is pushed first and n lies on top. A range of 0 has to be answered before any draw is made
    // from it.
    EXPECT_EQ(Run(73, {9, 0}), (std::vector<uint32_t>{kFalse})) << "n = 0";
    EXPECT_EQ(Run(73, {9, 5}), (std::vector<uint32_t>{1})) << "n = 5, k = 9: k becomes 5";
    EXPECT_EQ(Run(73, {0, 5}), (std::vector<uint32_t>{kFalse})) << "k = 0";
  }
}

TEST_F(PlayerAnimNativesTest, ScriptParametersAreStoredAndRead) {
  ASSERT_NE(player, nullptr);
  zyn::AnimLayer& layer = *animation->GetLayer(0);
  // Entry 15 pops only the 77, stores it on the layer and pushes nothing, so the 4 below it is
  // left.
  EXPECT_EQ(Run(15, {4, 77}), (std::vector<uint32_t>{4}));
  EXPECT_EQ(layer.scriptParameters.storedValue, 77);
  // An unset target reads as -1, which is 0xFFFFFFFF as an unsigned word.
  EXPECT_EQ(Run(16, {}), (std::vector<uint32_t>{0xFFFFFFFF})) << "no target";
  layer.scriptParameters.target = 2;
  EXPECT_EQ(Run(16, {}), (std::vector<uint32_t>{2}));
  layer.scriptParameters.turnAngle = 3.14159274f;
  // The angle is stored in radians but an angle of pi, half a turn, is read as 0.5. The word has
  // to be cast back bit by bit to compare it as a float.
  EXPECT_FLOAT_EQ(std::bit_cast<float>(Run(59, {})[0]), 0.5f);
  layer.scriptParameters.auxValue = -3;
  // A negative value must come through with its sign bits intact: -3 is 0xFFFFFFFD on the stack.
  EXPECT_EQ(Run(63, {}), (std::vector<uint32_t>{static_cast<uint32_t>(-3)}));
  layer.scriptParameters.SetFlag(1);
  EXPECT_TRUE(Truth(64));
  layer.programArgument = 1;
  EXPECT_TRUE(Truth(66));
  // Entries 0 and 1 act only on the player, so the hold is read from her after each: 1 after the
  // first, 0 after the second.
  Run(0, {});
  EXPECT_EQ(player->scriptHold, 1);
  Run(1, {});
  EXPECT_EQ(player->scriptHold, 0);
}

TEST_F(PlayerAnimNativesTest, KindTestsReadTheFirstTargetRecord) {
  ASSERT_NE(player, nullptr);
  // Kind 35 satisfies entry 20 but not 18, and kind 1 satisfies 18, so the entries do not merely
  // test for a nonzero kind.
  player->candidateTarget.targetKind = 35;
  EXPECT_TRUE(Truth(20));
  EXPECT_FALSE(Truth(18));
  player->candidateTarget.targetKind = 1;
  EXPECT_TRUE(Truth(18));
  // markupKind is a set of bits held in a signed word. Bit 30 answers entry 42 and bit 17 entry
  // 43; each assignment replaces the whole word, so just one bit is set at a time.
  player->candidateTarget.markupKind = static_cast<int32_t>(1u << 30);
  EXPECT_TRUE(Truth(42));
  EXPECT_FALSE(Truth(43));
  player->candidateTarget.markupKind = 1 << 17;
  EXPECT_TRUE(Truth(43));

  // 1.57: kind 39 with a markup whose owner is gone, or none at all.
  zyn::Markup markup;
  player->candidateTarget.targetKind = 39;
  player->candidateTarget.markup = &markup;
  // A zero handle means there is no owner that could have gone, so the markup still counts as
  // usable: 57 says no and 77 says yes.
  player->candidateTarget.markupOwner = {0, 0};
  EXPECT_FALSE(Truth(57)) << "a zero owner handle is live";
  EXPECT_TRUE(Truth(77));
  // The handle names a slot and a unique id that no instance here has, which is how these tests
  // make an owner that no longer exists.
  player->candidateTarget.markupOwner = {77, 12345};
  EXPECT_TRUE(Truth(57)) << "an owner that is gone";
  EXPECT_FALSE(Truth(77));
  player->candidateTarget.markup = nullptr;
  EXPECT_TRUE(Truth(57));
  // The markup is a local, while the player lasts until the fixture is torn down, so the pointer
  // must not stay in her record.
  player->candidateTarget = {};
}

TEST_F(PlayerAnimNativesTest, StickSectorsIncludeBothEnds) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->stickInput, nullptr);
  struct Case {
    float heading;
    bool sectors[4];  // entries 92, 93, 94, 95
  };
  // Both 0 and 2 pi belong to entry 94 alone, so its sector closes across the wrap. 2.356194556 is
  // 3 pi / 4, the shared end of the sectors of entries 92 and 95, and both must accept it. 1.5 and
  // 4.5 lie inside one sector each.
  const Case cases[] = {{0.0f, {false, false, true, false}},
                        {6.283185482f, {false, false, true, false}},
                        {2.356194556f, {true, false, false, true}},
                        {1.5f, {true, false, false, false}},
                        {4.5f, {false, true, false, false}}};
  for (const Case& c : cases) {
    player->stickInput->current->stickHeading = c.heading;
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(Truth(92 + s), c.sectors[s]) << c.heading << " entry " << 92 + s;
  }
}

TEST_F(PlayerAnimNativesTest, AlignmentTestsCompareHerForwardAxisWithTheMarkup) {
  ASSERT_NE(player, nullptr);
  // She faces -y. One markup runs across her, one along her forward axis.
  ::test::MarkupDataBlock acrossPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  ::test::MarkupDataBlock alongPoints({{0, 0, 0}, {0, -10, 0}, {0, -20, 0}, {0, -30, 0}});
  // The markup across her runs along +x, 90 degrees from her -y forward axis; the other runs along
  // -y, the same way she faces.
  zyn::Markup across = ::test::MarkupOver(acrossPoints, 0);
  zyn::Markup along = ::test::MarkupOver(alongPoints, 0);
  EXPECT_FALSE(Truth(14)) << "no current markup";
  EXPECT_FALSE(Truth(56));
  player->markupAttachment.current = &across;
  const struct {
    float t;
    bool aligned;
  } cases[] = {{2.5f, true}, {2.51f, false}, {0.0f, true}, {1.75f, false}};
  // The outcome does not follow the size of the parameter: 2.5 passes while the smaller 1.75
  // fails. Going by the fractions, 0 and 0.5 pass and 0.51 and 0.75 fail, so 2.5 and 2.51 pin the
  // limit at half a segment.
  for (const auto& c : cases) {
    player->markupAttachment.parameter = c.t;
    EXPECT_EQ(Truth(14), c.aligned) << "across her at " << c.t;
  }
  EXPECT_FALSE(Truth(56)) << "90 degrees off";
  player->markupAttachment.current = &along;
  // This is the parameter that failed on the markup across her. Here the segment runs along her
  // forward axis, so the answer is yes even past the half.
  player->markupAttachment.parameter = 2.51f;
  EXPECT_TRUE(Truth(14));
  EXPECT_TRUE(Truth(56));
  player->markupAttachment.owner = {77, 12345};
  EXPECT_FALSE(Truth(56)) << "an owner that is gone";
  player->markupAttachment = {};

  player->candidateTarget.markup = &along;
  // Entry 55 reads the markup and parameter of her first target, not those of her current
  // attachment, which was just emptied.
  player->candidateTarget.parameter = 1.0f;
  EXPECT_TRUE(Truth(55));
  player->candidateTarget.markup = &across;
  EXPECT_FALSE(Truth(55));
  player->candidateTarget = {};
}

TEST_F(PlayerAnimNativesTest, ReachFlagAndThresholdTestsReadHerRecordAndState) {
  ASSERT_NE(player, nullptr);
  record.Set<int16_t>(zyn::PlayerRecordField::kReachValue, 100);
  // The view is taken after the reach value is written and handed to the player, so her data
  // refers to the record that holds 100.
  player->data = zyn::PlayerRecordView(hero);
  ::test::MarkupDataBlock lowPoints({{0, 0, 50}, {10, 0, 50}});
  ::test::MarkupDataBlock highPoints({{0, 0, 150}, {10, 0, 150}});
  // The reach of 100 lies between the two heights, 50 and 150. The flags differ too, 0x10 against
  // 0x1, so entry 61 can tell a tested bit from one it ignores.
  zyn::Markup low = ::test::MarkupOver(lowPoints, 0x10);
  zyn::Markup high = ::test::MarkupOver(highPoints, 0x1);
  EXPECT_FALSE(Truth(80)) << "no current markup";
  EXPECT_FALSE(Truth(61));
  player->markupAttachment.current = &low;
  EXPECT_TRUE(Truth(80));
  EXPECT_TRUE(Truth(61)) << "flag 0x10 is one of the tested bits";
  EXPECT_TRUE(Truth(68));
  player->markupAttachment.current = &high;
  EXPECT_FALSE(Truth(80)) << "above her reach";
  EXPECT_FALSE(Truth(61));
  player->markupAttachment = {};

  // 1.72: without state-control value 198 the threshold is 0.01.
  player->capturedStickMagnitude = 0.0f;
  // The answer is yes below the threshold: 0 is under 0.01, 0.5 is not.
  EXPECT_TRUE(Truth(72));
  player->capturedStickMagnitude = 0.5f;
  EXPECT_FALSE(Truth(72));
  // 1.87 to 1.89: no inventory, or an empty current slot, holds no kind.
  for (const uint32_t entry : {87u, 88u, 89u}) EXPECT_FALSE(Truth(entry)) << entry;
  // 1.62 pushes nothing.
  EXPECT_EQ(Run(62, {4}), (std::vector<uint32_t>{4}));
}

// Stands in for the camera service with a camera that moves along x only. The other calls do
// nothing, since the test only needs a view.
class PlacedCamera final : public zyn::PlayerCameraService {
 public:
  void SetFreeMode(zyn::Instance&, bool) override {}
  void BindView(zyn::Instance&, int32_t, int32_t) override {}
  void RemoveCamera(zyn::Instance&) override {}
  bool GetView(zyn::Instance&, zyn::PlayerCameraView* out) override {
    out->world.SetIdentity();
    // Row 3 of the matrix holds the position. x is read at each call, so a test can move the
    // camera between two asks without installing it again.
    out->world.m[3][0] = x;
    return true;
  }
  float x = 0.0f;
};

TEST_F(PlayerAnimNativesTest, TheCameraSideTestAsksWhichWayTheSegmentRunsFromHerPoint) {
  ASSERT_NE(player, nullptr);
  ::test::MarkupDataBlock points({{0, 0, 0}, {10, 0, 0}});
  zyn::Markup markup = ::test::MarkupOver(points, 0);
  EXPECT_FALSE(Truth(83)) << "no camera";
  PlacedCamera camera;
  // Declared after the camera, so the service is taken out of the slot before the camera is
  // destroyed.
  zyn::ScopedService<zyn::PlayerCameraService> use(zyn::PlayerCameraServiceSlot(), camera);
  EXPECT_FALSE(Truth(83)) << "no current markup";
  player->markupAttachment.current = &markup;
  player->markupAttachment.point = {5.0f, 0.0f, 0.0f, 0.0f};
  player->markupAttachment.direction = {1.0f, 0.0f, 0.0f, 0.0f};
  // Her point is at x = 5 and the segment runs towards +x. A camera at 20 gives 20 - 5 = 15,
  // ahead; at 5 the difference is 0, which still counts as ahead; at -20 it is -25, behind.
  const struct {
    float x;
    bool ahead;
  } cases[] = {{20.0f, true}, {5.0f, true}, {-20.0f, false}};
  for (const auto& c : cases) {
    camera.x = c.x;
    EXPECT_EQ(Truth(83), c.ahead) << c.x;
  }
  player->markupAttachment = {};
}

bool AnyMarkup(const zyn::Markup&) { return true; }

TEST_F(PlayerAnimNativesTest, PoleRequestAndHeldObjectTestsReadHerTargetAndWhatSheCarries) {
  ASSERT_NE(player, nullptr);
  ::test::MarkupDataBlock polePoints({{0, 0, 0}, {0, 0, 100}});
  zyn::Markup pole = ::test::MarkupOver(polePoints, 0);
  player->candidateTarget.markup = &pole;
  // The first function answers the pole test, the second the horizontal one. They are kept outside
  // the fixture, so the test sets both back to null once it is done with them.
  zyn::SetPlayerMarkupTests(&AnyMarkup, nullptr);
  EXPECT_FALSE(Truth(44)) << "kind bit 27 clear";
  player->candidateTarget.markupKind = 1 << 27;
  EXPECT_TRUE(Truth(44));
  EXPECT_TRUE(Truth(45));
  EXPECT_FALSE(Truth(46)) << "the horizontal test accepts nothing";
  player->candidateTarget.markupOwner = {77, 12345};
  EXPECT_FALSE(Truth(44)) << "a markup whose owner is gone";
  // The owner is still the one that is gone. Entry 45 accepts bit 4 without needing the markup,
  // unlike entry 44 just above.
  player->candidateTarget.markupKind = 1 << 4;
  EXPECT_TRUE(Truth(45)) << "bit 4 alone";
  zyn::SetPlayerMarkupTests(nullptr, nullptr);

  // 1.5: markup flag 3 of her first target's markup, else her markup request.
  player->candidateTarget.markupOwner = {0, 0};
  player->markupRequest = 6;
  EXPECT_EQ(Run(5, {}), (std::vector<uint32_t>{6}));
  // Bit 3 set on the markup's own data turns the answer from the request's 6 into 1. Without a
  // target the 6 comes back, so the flag has precedence over the request.
  polePoints.Data().frameBits = 1u << 3;
  EXPECT_EQ(Run(5, {}), (std::vector<uint32_t>{1}));
  player->candidateTarget = {};
  EXPECT_EQ(Run(5, {}), (std::vector<uint32_t>{6}));

  // 1.90: her carried portable's record marks it held.
  PlayerRecordBytes crateRecord;
  zyn::Instance& crate = world.Add(41);
  crateRecord.Attach(crate);
  zyn::InventoryComponent inventory;
  player->inventory = &inventory;
  EXPECT_FALSE(Truth(90)) << "nothing carried";
  inventory.slotReferences[0] = crate.handle;
  EXPECT_FALSE(Truth(90)) << "not marked";
  // The byte at offset 324 of the carried object's record is the mark; having the object in a slot
  // is not enough.
  crateRecord.Set<uint8_t>(324, 1);
  EXPECT_TRUE(Truth(90));
  player->inventory = nullptr;
}

// Native 1.82 asks whether she moves: her motion-mode word as her movement activities write
// it (jump, dodge, death) says yes; 0 (no movement written) and 11 say no. Each ask is counted.
TEST_F(PlayerAnimNativesTest, WhetherSheMovesReadsTheMotionModeWordHerActivitiesWrite) {
  struct Case {
    const char* what;
    int32_t moveKind;
    bool moving;
  };
  const Case cases[] = {
      {"nothing written", 0, false},
      {"the still kind", 11, false},
      {"a jump rising", 1, true},
      {"a jump taking off", zyn::Player::kMotionTakeOff, true},
      {"a jump falling", zyn::Player::kMotionTakeOff | 0x12, true},
      {"a dodge", zyn::Player::kMotionDodge, true},
      {"a dodge past its apex", zyn::Player::kMotionDodgeFalling, true},
      {"dead", zyn::kDeathMotionBits, true},
  };
  // The counts are global and may hold asks from other tests, so they are zeroed before the first
  // ask.
  zyn::GetPlayerFrameCounts() = {};
  uint32_t yes = 0;
  for (const Case& c : cases) {
    player->moveKind = c.moveKind;
    EXPECT_EQ(Truth(82), c.moving) << c.what;
    yes += c.moving ? 1 : 0;
  }
  // Truth runs the native once per case, so 8 asks are counted and 6 of them answered yes. A
  // second call for the same case would break both totals.
  EXPECT_EQ(zyn::GetPlayerFrameCounts().movingAsked, std::size(cases));
  EXPECT_EQ(zyn::GetPlayerFrameCounts().movingAnswers, yes);
}

TEST_F(PlayerAnimNativesTest, PairedMarkAndDownhillReadThePairedRecordAndHerSurface) {
  ASSERT_NE(player, nullptr);
  // 1.67: the word 1 at byte 8 of the paired character's record.
  PlayerRecordBytes enemyRecord;
  zyn::Instance& enemy = world.Add(42);
  enemyRecord.Attach(enemy);
  player->pairedInstance = enemy.handle;
  EXPECT_FALSE(Truth(67)) << "not marked";
  enemyRecord.Set<int32_t>(8, 1);
  EXPECT_TRUE(Truth(67));
  // The word must be exactly 1; another nonzero value such as 2 does not count as marked.
  enemyRecord.Set<int32_t>(8, 2);
  EXPECT_FALSE(Truth(67));
  // The slot is the right one but the unique id is one too high, as it would be for a handle kept
  // after its slot was given to another instance.
  player->pairedInstance = {enemy.handle.slotIndex, enemy.handle.uniqueId + 1};
  EXPECT_FALSE(Truth(67)) << "a paired character that is gone";

  // 1.84: the downhill direction of her surface against the z axis of the bone her record names.
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(*hero);
  ASSERT_NE(transform, nullptr);
  // Three matrices make 2 the last valid index, and 2 is the bone number written to the record at
  // offset 944.
  transform->AllocateMatrices(3, true);
  record.Set<int32_t>(944, 2);
  transform->current[2].m[2][0] = 1.0f;  // the bone's z axis along +x
  transform->current[2].m[2][2] = 0.0f;
  player->surfaceNormal = {0.0f, 0.0f, 1.0f, 0.0f};
  EXPECT_FALSE(Truth(84)) << "level ground";
  // 0.6 and 0.8 make a unit normal (0.36 + 0.64 = 1). Its lean towards +x makes +x the downhill
  // side, the way the bone's z axis points; negating x turns the slope against the bone.
  player->surfaceNormal = {0.6f, 0.0f, 0.8f, 0.0f};  // falls away towards +x
  EXPECT_TRUE(Truth(84));
  player->surfaceNormal = {-0.6f, 0.0f, 0.8f, 0.0f};
  EXPECT_FALSE(Truth(84)) << "uphill";
  zyn::TransformComponentTable().Remove(transform);
}

// Stands in for the traversal service: it notes the arguments of each call and returns an answer
// the test can set, so a test sees both what was asked and what the native made of the reply.
class ScriptedTraversalTests final : public zyn::AnimTraversalTests {
 public:
  bool PoleAttach(zyn::Instance&, const zyn::Markup& pole) override {
    poles.push_back(&pole);
    return answer;
  }
  uint32_t LedgeHang(zyn::Instance&, const zyn::Markup& ledge, float parameter, const zyn::Vector3& point,
                     uint32_t flag) override {
    ledges.push_back({&ledge, parameter, point.x, flag});
    return ledgeAnswer;
  }
  bool WaterEntry(zyn::Instance&, uint32_t flag) override {
    waterFlags.push_back(flag);
    return answer;
  }
  bool TraversalMove(zyn::Instance&, int32_t moveId) override {
    moves.push_back(moveId);
    return answer;
  }
  struct Ledge {
    const zyn::Markup* markup;
    float parameter, pointX;
    uint32_t flag;
    // Compares the markup by address and the floats exactly, which suits values that are passed on
    // unchanged.
    bool operator==(const Ledge&) const = default;
  };
  bool answer = true;
  uint32_t ledgeAnswer = 0x100;  // only the low byte counts
  std::vector<const zyn::Markup*> poles;
  std::vector<Ledge> ledges;
  std::vector<uint32_t> waterFlags;
  std::vector<int32_t> moves;
};

bool NoMarkup(const zyn::Markup&) { return false; }

TEST_F(PlayerAnimNativesTest, TraversalNativesAskTheTraversalTestsWithHerRecords) {
  ASSERT_NE(player, nullptr);
  ScriptedTraversalTests tests;
  zyn::ScopedService<zyn::AnimTraversalTests> use(zyn::AnimTraversalTestsSlot(), tests);
  // 1.96 and 1.97: moves 30 and 29; 1.54: the water entry with flag 1.
  EXPECT_TRUE(Truth(96));
  EXPECT_TRUE(Truth(97));
  EXPECT_TRUE(Truth(54));
  // Each native brings its own fixed move id or flag; the program pushes none of them.
  EXPECT_EQ(tests.moves, (std::vector<int32_t>{30, 29}));
  EXPECT_EQ(tests.waterFlags, (std::vector<uint32_t>{1}));

  // 1.13: only her target that passes the horizontal-pole test is asked about.
  ::test::MarkupDataBlock points({{0, 0, 0}, {100, 0, 0}});
  zyn::Markup pole = ::test::MarkupOver(points, 0);
  EXPECT_FALSE(Truth(13)) << "no target";
  player->markup = &pole;
  zyn::SetPlayerMarkupTests(nullptr, &NoMarkup);
  EXPECT_FALSE(Truth(13)) << "not a horizontal pole";
  // The horizontal-pole test comes before the service call: a markup it refuses must not reach
  // PoleAttach, even though the stub would say yes.
  EXPECT_TRUE(tests.poles.empty());
  zyn::SetPlayerMarkupTests(nullptr, &AnyMarkup);
  EXPECT_TRUE(Truth(13));
  EXPECT_EQ(tests.poles, (std::vector<const zyn::Markup*>{&pole}));
  zyn::SetPlayerMarkupTests(nullptr, nullptr);
  player->markup = nullptr;

  // 1.41: her first target's markup, parameter and point with flag 0, while kind bit 30 is set.
  player->candidateTarget.markup = &pole;
  player->candidateTarget.parameter = 0.25f;
  player->candidateTarget.point = {7.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Truth(41)) << "kind bit 30 clear";
  player->candidateTarget.markupKind = 1 << 30;
  EXPECT_FALSE(Truth(41)) << "an answer whose low byte is 0";
  tests.ledgeAnswer = 1;
  EXPECT_TRUE(Truth(41));
  // Two asks, not three: the one made while bit 30 was clear stopped before the service, while the
  // one answered with 0x100 did reach it.
  EXPECT_EQ(tests.ledges.size(), 2u);
  EXPECT_EQ(tests.ledges[1], (ScriptedTraversalTests::Ledge{&pole, 0.25f, 7.0f, 0}));
  player->candidateTarget.markupOwner = {77, 12345};
  EXPECT_FALSE(Truth(41)) << "a markup whose owner is gone";
  player->candidateTarget = {};
}

}  // namespace player_anim_natives_test
}  // namespace test_player
