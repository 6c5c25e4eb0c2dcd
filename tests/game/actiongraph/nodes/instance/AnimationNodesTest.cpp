// Animation nodes: a played animation reports its end once (played once, or at the first wrap
// when looped), a command of none plays nothing, stop empties the layer, a node in player
// mode hands the command to the player and tells her, and parameter vectors are copied at
// full weight and blended lane by lane below it.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimChannel.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/BoneGroupTable.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace animation_nodes {

using zyn::AGValue;

constexpr uint32_t kMillId = 33;
constexpr uint16_t kTurn = 7312;
constexpr uint16_t kIdle = 7313;
constexpr uint32_t kBones = 2;

// kIdle is both the default and the sole request's animation, so finding kTurn on the layer means
// that the node's command put it there.
packer::AnimSetSource MillSet() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}, {kTurn, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayHold)};
  return source;
}

/// The 32-bit word of a play-by-id command, as a float the record references.
float PlayCommand(uint16_t second) { return std::bit_cast<float>(static_cast<uint32_t>(second) << 16); }

// The layered instance is created from pointers into set_ and chain_, so those members must
// outlive it. The destructor body clears the instances before any member is destroyed.
class AnimationNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  AnimationNodesTest()
      : turn_(test::RampClip(kTurn, kBones, 4, 1.0f)), idle_(test::RampClip(kIdle, kBones, 2, 0.0f)), set_(MillSet()),
        chain_(kBones) {
    mill = &world.Add(kMillId);
    // An EXPECT is used because a fatal gtest assertion cannot appear in a constructor.
    EXPECT_NE(zyn::CreateLayeredInstance(*mill, *set_.Set(), chain_.segments.data(), kBones), nullptr);
  }
  ~AnimationNodesTest() override { zyn::ClearLayeredInstances(); }
  static Record Play(uint16_t second, bool loop) {
    // The command sits in the record as float bits, not as a number: 7312 is 0x1C90, so the word
    // at offset 12 is 0x1C900000. Byte 4 selects looping, and Size(20) leaves byte 18, the player
    // mode, at zero.
    return Record().U32(0, kMillId).U8(4, loop ? 1 : 0).Floats(12, {PlayCommand(second)}).Size(20);
  }
  // The animation moves first and the graph runs second, so a node can notice an ended clip in the
  // same step.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      zyn::StepLayeredInstances(1.0f);
      Frame();
    }
  }
  // Requires that the mill still has its layered instance, as the lookup is dereferenced without a
  // check.
  zyn::AnimLayer& Layer() const { return *zyn::FindLayeredInstance(*mill)->GetLayer(0); }

  test::InstanceWorld world;
  zyn::Instance* mill = nullptr;
  test::LoadedClip turn_;

 private:
  test::LoadedClip idle_;
  test::PlacedSet set_;
  test::ChainSkeleton chain_;
};

TEST_F(AnimationNodesTest, APlayedAnimationReportsItsEndOnce) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    Rebuild(152, Play(kTurn, loop), 8, 1);
    Write(2, AGValue::Signal());
    Drain();
    // The drain alone is enough to start the clip; no animation step has run yet.
    EXPECT_EQ(Layer().GetChannel(0)->clip, turn_.Clip());
    // Twelve steps give a looped clip of four frames time to wrap more than once, so the single
    // output also shows that later wraps stay silent.
    Step(12);
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{0}) << "four frames end (or wrap) within twelve";
  }
}

TEST_F(AnimationNodesTest, ACommandOfNonePlaysNothing) {
  // 0xFFFF in the upper half is the command of none. The resulting word 0xFFFF0000 is a NaN when
  // read as a float, so the value has to travel by its bits and could not be recognised by a float
  // comparison.
  Rebuild(152, Play(0xFFFF, false), 8, 1);
  // The layer is not expected to be empty: what played before must still be there after the
  // command.
  const zyn::AnimClip* before = Layer().GetChannel(0)->clip;
  Write(2, AGValue::Signal());
  Drain();
  Step(6);
  EXPECT_EQ(Layer().GetChannel(0)->clip, before);
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(AnimationNodesTest, StopEmptiesTheLayer) {
  Rebuild(152, Play(kTurn, false), 8, 1);
  Write(2, AGValue::Signal());
  Drain();
  // Input 3 arrives before the clip has advanced at all, so the end report is still pending when
  // the layer is emptied, and it must never come.
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Layer().ChannelCount(), 0u);
  Step(3);
  EXPECT_TRUE(Outputs().empty()) << "a layer without channels reports nothing";
}

TEST_F(AnimationNodesTest, InPlayerModeThePlayerIsHandedTheCommand) {
  zyn::InitEventSystem();
  // The player list is global and outlives the fixture's world. It is cleared here to start from
  // nothing, and again at the end so that no player made from this mill remains.
  zyn::GetPlayerList().Clear();
  mill->flags |= zyn::Instance::kPlayerFlag;
  zyn::Player* player = zyn::GetPlayerList().CreatePlayer(*mill);
  const zyn::AnimClip* before = Layer().GetChannel(0)->clip;
  // Byte 18 switches the node to player mode; the rest of the record is the same as for direct
  // play.
  Rebuild(152, Play(kTurn, false).U8(18, 1), 8, 1);
  Write(2, AGValue::Signal());
  Drain();
  // The upper half of the command word arrives in the second entry of the request.
  EXPECT_EQ(player->animationRequest[1], kTurn);
  EXPECT_EQ(Layer().GetChannel(0)->clip, before) << "her state control plays it, not the node";
  zyn::GetPlayerList().Clear();
}

TEST_F(AnimationNodesTest, ParameterVectorsAreCopiedAtFullWeightAndBlendedBelowIt) {
  zyn::DrawableTable().Construct("DrawableArray");
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*mill);
  ASSERT_NE(drawable, nullptr);
  drawable->paramVectors = std::make_unique<zyn::Vector4[]>(2);
  drawable->paramVectorCount = 2;
  // Shared part of both cases: the target vector at offset 12. Each case adds the weight at offset
  // 28 and one flag per lane in bytes 34 to 37.
  const Record blend = Record().U32(0, kMillId).F32(12, 4.0f).F32(16, 4.0f).F32(20, 4.0f).F32(24, 4.0f).Size(38);
  struct Case {
    Record record;
    zyn::Vector4 expected;
  };
  // With weight 1 the lanes become 4 outright. With weight 0.5, x and w go halfway, 2 + (4 - 2) *
  // 0.5 = 3, while y and z are not selected and stay at 2.
  const std::vector<Case> cases = {
      {Record(blend).F32(28, 1.0f).U8(34, 1).U8(35, 1).U8(36, 1).U8(37, 1), {4.0f, 4.0f, 4.0f, 4.0f}},
      {Record(blend).F32(28, 0.5f).U8(34, 1).U8(37, 1), {3.0f, 2.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    // The blend starts from what is already stored, so the vectors are reset or the second case
    // would start from the first one's 4.
    for (uint32_t i = 0; i < 2; ++i) drawable->paramVectors[i] = {2.0f, 2.0f, 2.0f, 2.0f};
    Rebuild(99, c.record, 14, 0);
    Write(8, AGValue::Signal());
    Drain();
    // The second vector is read to show that the write reaches beyond the first bone.
    const zyn::Vector4& v = drawable->paramVectors[1];
    EXPECT_EQ((std::vector<float>{v.x, v.y, v.z, v.w}),
              (std::vector<float>{c.expected.x, c.expected.y, c.expected.z, c.expected.w}));
  }
  // The drawable table is global too, so it is constructed anew instead of being left with a
  // drawable of an instance that is about to go.
  zyn::DrawableTable().Construct("DrawableArray");
}

// Bone sets of one object and one game bone group, each a run ended by negative bones.
class ScriptedBoneGroups final : public zyn::BoneGroupTable {
 public:
  // Set 1 is the one this object has. The null for other numbers is what leads the node to take
  // every bone in the last step of the test.
  const zyn::BoneRange* ObjectBoneSet(const zyn::Instance&, int32_t number) override {
    return number == 1 ? objectSet : nullptr;
  }
  const zyn::BoneRange* GameBoneGroup(int32_t number) override { return number == 0 ? gameGroup : nullptr; }

  // Bones 1-2 at half weight, bone 4 whole; a range weighted 0 and one that runs backwards
  // are skipped.
  zyn::BoneRange objectSet[5] = {{0.5f, 1, 2}, {0.0f, 0, 5}, {1.0f, 3, 2}, {1.0f, 4, 4}, {1.0f, -1, -1}};
  zyn::BoneRange gameGroup[2] = {{1.0f, 0, 0}, {1.0f, -1, -1}};
};

TEST_F(AnimationNodesTest, BoneSetsBlendTheirRangesByFactorAndANumberOutOfRangeTakesEveryBone) {
  // Declared before the scoped service so that it is destroyed after it; the slot never refers to
  // a dead table.
  ScriptedBoneGroups groups;
  zyn::ScopedService<zyn::BoneGroupTable> useGroups(zyn::BoneGroupTableSlot(), groups);
  zyn::DrawableTable().Construct("DrawableArray");
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*mill);
  ASSERT_NE(drawable, nullptr);
  constexpr uint32_t kVectors = 6;
  drawable->paramVectors = std::make_unique<zyn::Vector4[]>(kVectors);
  drawable->paramVectorCount = kVectors;
  auto xs = [&] {
    std::vector<float> x;
    for (uint32_t i = 0; i < kVectors; ++i) x.push_back(drawable->paramVectors[i].x);
    return x;
  };
  for (uint32_t i = 0; i < kVectors; ++i) drawable->paramVectors[i] = {2.0f, 2.0f, 2.0f, 2.0f};
  // Object set 1 at offset 4 and game group 0 at offset 8 are both named in one record, and the
  // input fired decides which is used: 8 for the object's set, 9 for the game's group.
  Rebuild(99, Record().U32(0, kMillId).I32(4, 1).I32(8, 0).F32(12, 4.0f).F32(28, 1.0f).U8(34, 1).Size(38), 14, 0);
  Write(8, AGValue::Signal());
  Drain();
  // Bones 1 and 2 blend at the range's 0.5 to 2 + (4 - 2) * 0.5 = 3, bone 4 is copied to 4, and
  // bones 0, 3 and 5 lie in no range that counts.
  EXPECT_EQ(xs(), (std::vector<float>{2.0f, 3.0f, 3.0f, 2.0f, 4.0f, 2.0f}));
  EXPECT_EQ(drawable->paramVectors[4].y, 2.0f) << "only lane x is selected";
  Write(9, AGValue::Signal());
  Drain();
  // The vectors are not reset between the two inputs, so bone 0 joins the results of the first
  // blend.
  EXPECT_EQ(xs(), (std::vector<float>{4.0f, 3.0f, 3.0f, 2.0f, 4.0f, 2.0f})) << "the game's group";
  // Input 1 replaces the record's set number. Set 7 returns null, so all six vectors reach 4 at
  // full weight, including those the sets left alone.
  Write(1, AGValue::Int(7));
  Write(8, AGValue::Signal());
  Drain();
  EXPECT_EQ(xs(), std::vector<float>(kVectors, 4.0f)) << "a set the object does not have";
  zyn::DrawableTable().Construct("DrawableArray");
}

}  // namespace animation_nodes
}  // namespace nodetest
