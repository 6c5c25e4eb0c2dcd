// The family routines' keyframe player over the layered player: creation with its layers from
// the object's set and skeleton, the first layer's handler reaching the family handler with the
// instance (commands, and channel 0's loop), the request byte, plays by animation-list row, and
// the first layer's change of model.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/families/LayeredFamilyAnimPlayer.h"
#include "game/physics/FamilyState.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace layered_family_anim_player_test {

// Runs the family routines' keyframe player on real layered animation components, made for a small
// resident object with three bones, three listed animations and two loaded clips. Calls go in
// through the player's interface, and their results are mostly read from the layers and channels
// underneath. Commands come back out through the first layer's handler to a free function, which
// records them in a global list. Clips, object and animation set have to be in place before a
// player is created, so the fixture prepares them first and clears the layered instances before it
// forgets the set.
constexpr uint32_t kMillId = 215;
constexpr uint16_t kTurn = 7311;
constexpr uint16_t kLift = 7312;
// No clip is loaded for this id, so the object's row 2 exists but has nothing to play.
constexpr uint16_t kNotLoaded = 7313;

struct Heard {
  Instance* instance;
  uint32_t commandClass;
  uint32_t word;
  const FragmentCommandHead* entry;
};
// Global because the handler is a plain function with no context of its own; the fixture empties
// it before each test.
std::vector<Heard> g_heard;

uint32_t Hear(Instance& instance, uint32_t commandClass, uint32_t word, const FragmentCommandHead* entry) {
  g_heard.push_back({&instance, commandClass, word, entry});
  return word;
}

packer::ObjectContents Mill() {
  packer::ObjectContents mill;
  mill.objectId = kMillId;
  mill.models.push_back({});
  // The bones form a chain through their parent indices -1, 0 and 1. The range checks further down
  // count on there being three.
  mill.models[0].bones = {{{0, 0, 0, 0}, -1}, {{0, 6, 0.5f, 0}, 0}, {{0, 2, 0, 0}, 1}};
  mill.animations = {kLift, kTurn, kNotLoaded};  // the object's own list: row 0 lifts, row 1 turns
  packer::LayeredAnimContents layered;
  // The set leads with the turn while the object's own list leads with the lift. A lift found on a
  // channel therefore proves that the row was looked up in the object's list and not in the set.
  layered.set.defaultAnimationId = kTurn;
  layered.set.animations = {{kTurn, -1}, {kLift, -1}};
  layered.set.requests = {packer::AnimRequestSource::Row({kTurn}, kAnimPlayLoop)};
  mill.layered = layered;
  return mill;
}

struct LayeredFamilyPlayerFixture : testing::Test {
  LayeredFamilyPlayerFixture()
      : turn(::test::RampClip(kTurn, 3, 4, 1.0f)), lift(::test::RampClip(kLift, 3, 2, 1.0f)), contents(Mill()),
        resident(contents) {
    resident.ListAnimations();
    CheckObjectAnimSet(*FindObjectRecord(kMillId));
    // Having an object is what sets the mill apart from the bare instances in the tests, for which
    // no player can be made.
    mill.objectData = &resident.facts();
    g_heard.clear();
  }
  ~LayeredFamilyPlayerFixture() override {
    // A destructor's body runs before the members are destroyed, so the layered instances go while
    // the clips and the object's data still exist.
    ClearLayeredInstances();
    ForgetObjectAnimSet(kMillId);
  }

  ::test::LoadedClip turn, lift;
  packer::ObjectContents contents;
  ::test::ResidentObject resident;
  ::test::InstanceWorld world;
  Instance& mill = world.Add(1);
  FamilyAnimPlayer& player = LayeredFamilyAnimPlayer();
};

TEST_F(LayeredFamilyPlayerFixture, IsTheSlotsDefaultAndMakesThePlayerWithItsLayers) {
  EXPECT_EQ(&GetFamilyAnimPlayer(), &player) << "the layered player unless a test replaces it";
  EXPECT_FALSE(player.HasPlayer(mill));
  Instance& bare = world.Add(2);
  EXPECT_FALSE(player.CreatePlayer(bare, 2)) << "no object, no set: no player";
  ASSERT_TRUE(player.CreatePlayer(mill, 3));
  ASSERT_TRUE(player.HasPlayer(mill));
  AnimComponent* component = FindLayeredInstance(mill);
  ASSERT_EQ(component->LayerCount(), 3u);
  EXPECT_EQ(FindLayeredOwner(*component), &mill);
  // 0x800 is the flag that goes with three layers, which matches the number created above.
  player.SetUpLayers(mill, 0x800);
  EXPECT_EQ(component->GetLayer(2)->skeleton, FindLayeredSkeleton(mill));
  EXPECT_EQ(component->GetLayer(1)->weight, 0.0f);
  EXPECT_EQ(player.RequestByte(mill), -1) << "no row played yet";
  // The word packs the kind in its low half and the row in its high half, so 1 | 0 << 16 is kind 1
  // with row 0. The request byte then moves from -1 to 0.
  player.RunDefaultCommand(mill, 6, 1u | 0u << 16, nullptr);  // kind 1: row 0
  EXPECT_EQ(player.RequestByte(mill), 0);
  EXPECT_FALSE(player.QueueRunning(mill, 0));
  EXPECT_FALSE(player.QueueRunning(mill, 3)) << "a layer it lacks";
}

TEST_F(LayeredFamilyPlayerFixture, TheFirstLayersHandlerReachesTheFamilyHandlerWithTheInstance) {
  ASSERT_TRUE(player.CreatePlayer(mill, 1));
  const uint32_t body[4] = {0x00010002, 0, 0, 0};
  const auto* entry = reinterpret_cast<const FragmentCommandHead*>(body);
  EXPECT_EQ(player.RunLayerCommand(mill, 6, 0x20002, entry), 0x20002u) << "no handler: the player's own";
  EXPECT_TRUE(g_heard.empty());
  player.SetCommandHandler(mill, &Hear);
  player.RunLayerCommand(mill, 6, 0x20002, entry);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].instance, &mill);
  EXPECT_EQ(g_heard[0].commandClass, 6u);
  EXPECT_EQ(g_heard[0].entry, entry);
  g_heard.clear();
  // Six steps of one frame pass the loop point at frame 4 with two to spare. The test starts no
  // animation itself; the looping turn is the set's first request.
  for (int frame = 0; frame < 6; ++frame) StepLayeredInstances(1.0f);  // the turn loops in 4 frames
  ASSERT_FALSE(g_heard.empty()) << "channel 0's loop is a class 2 command";
  EXPECT_EQ(g_heard[0].instance, &mill);
  EXPECT_EQ(g_heard[0].commandClass, 2u);
  // The handler goes before the list is cleared, so an entry found afterwards could only come from
  // a handler that is still installed.
  player.SetCommandHandler(mill, nullptr);
  g_heard.clear();
  player.RunLayerCommand(mill, 6, 0x20002, entry);
  EXPECT_TRUE(g_heard.empty()) << "the handler removed";
}

// A part object's birth: channel 0 moves every segment of the shown model again, however it
// was narrowed, and an animation's end reaches the family handler, which marks the state.
TEST_F(LayeredFamilyPlayerFixture, TheObjectAnimationCoversEveryModelSegmentAndEndsThroughTheFamilyHandler) {
  MeshComponentTable().Construct("MeshComponentArray");
  ASSERT_NE(MeshComponent::Create(mill), nullptr);
  auto* state = new FamilyState();
  // The family handler finds the state through the instance's user data, so it must be there
  // before the end command is sent.
  GetOrCreateUserDataComponent(mill).Push(state);
  ASSERT_TRUE(player.CreatePlayer(mill, 1));
  // The last two arguments are the first and last bone, both included: 1 to 1 is one bone. The
  // later 0 to 3 would be four bones on a model of three, so it is refused and the old range
  // stays.
  player.SetChannelRange(mill, 0, 1, 1);
  AnimChannel* channel = FindLayeredInstance(mill)->GetLayer(0)->GetChannel(0);
  ASSERT_EQ(channel->boneCount, 1u);
  player.SetChannelRange(mill, 0, 0, 3);  // past the model's three bones: refused
  EXPECT_EQ(channel->boneCount, 1u);

  // Keeps the player that exists, widens channel 0 to bones 0 to 2, which is a count of 3, and
  // connects the family handler.
  SetUpObjectAnimation(mill);
  EXPECT_EQ(FindLayeredInstance(mill)->LayerCount(), 1u) << "the player it had";
  EXPECT_EQ(channel->firstBone, 0u);
  EXPECT_EQ(channel->boneCount, 3u);
  // The end command is sent by hand instead of waiting for a clip to finish. This test sets no
  // handler itself, so the mark on the state shows that the set-up above installed one.
  player.RunLayerCommand(mill, kAnimCommandClassFinished, 0, nullptr);
  EXPECT_NE(state->stateFlags & FamilyState::kAnimationFinished, 0u);

  Instance& bare = world.Add(3);
  SetUpObjectAnimation(bare);  // no set: no player, nothing else
  EXPECT_FALSE(player.HasPlayer(bare));
  MeshComponentTable().Construct("MeshComponentArray");
}

TEST_F(LayeredFamilyPlayerFixture, PlaysARowOfTheObjectsListAndFollowsAModelWithAnotherSkeleton) {
  ASSERT_TRUE(player.CreatePlayer(mill, 2));
  AnimLayer& first = *FindLayeredInstance(mill)->GetLayer(0);
  player.PlayAnim(mill, 0, 0);
  EXPECT_EQ(first.channels[0].clip, lift.Clip()) << "row 0 of the object's list";
  player.SetChannelMode(mill, 0, kChannelModeLoop);
  EXPECT_NE(first.channels[0].mode & kChannelLoop, 0);
  // The serial is the witness that nothing was played, since starting the same clip again would
  // leave the clip pointer equal.
  const uint32_t serial = first.playSerial;
  player.PlayAnim(mill, 0, 9);
  EXPECT_EQ(first.playSerial, serial) << "a row past the list plays nothing";
  // Rows 9 and 2 fail differently. Row 9 is past the three rows and leaves the layer as it was;
  // row 2 is in the list, but its clip is not loaded, so the channel ends up with none.
  player.PlayAnim(mill, 0, 2);
  EXPECT_EQ(first.channels[0].clip, nullptr) << "a row whose animation is not loaded plays no clip";

  // 0x400 goes with the two layers created above. The set-up comes before the retarget so that
  // both layers share the skeleton that is about to be replaced.
  player.SetUpLayers(mill, 0x400);
  player.SetCommandHandler(mill, &Hear);
  const ObjectModel* model = resident.data().models.Get()[0];
  EXPECT_EQ(player.ModelAnimSetId(mill, model), player.ModelAnimSetId(mill, nullptr)) << "one set for every model";
  static const SkeletonSegment longer[5] = {};  // static data: a 32-bit address, as loaded bones have
  // Copies the real model and changes only its bones, so the skeleton is the one difference the
  // player can react to.
  ObjectModel other = *model;
  other.bones = longer;
  other.boneCount = 5;
  player.RetargetFirstLayer(mill, &other);
  EXPECT_EQ(first.BoneCount(), 5u);
  EXPECT_EQ(FindLayeredInstance(mill)->GetLayer(1)->BoneCount(), 5u) << "the layers sharing the skeleton follow";
  player.RunLayerCommand(mill, 6, 0, nullptr);
  EXPECT_EQ(g_heard.size(), 1u) << "the handler stays";
}

// A later layer (a carrier's carry layer) runs packed commands and plays rows of the object's
// list on its own; a row past the list and a layer the player lacks do nothing.
TEST_F(LayeredFamilyPlayerFixture, ALaterLayerRunsCommandsAndPlaysRowsOfItsOwn) {
  ASSERT_TRUE(player.CreatePlayer(mill, 3));
  player.SetUpLayers(mill, 0x800);
  AnimComponent* component = FindLayeredInstance(mill);
  AnimLayer& carry = *component->GetLayer(2);
  const uint32_t firstSerial = component->GetLayer(0)->playSerial;
  // A packed command of two half-words, the operation and then the animation's id. It names the
  // animation directly, while PlayLayerAnim takes a row of the object's list.
  const uint16_t playTurn[2] = {kAnimCommandPlayId, kTurn};
  player.ExecuteLayerCommand(mill, 2, playTurn);
  EXPECT_EQ(carry.channels[0].clip, turn.Clip());
  player.PlayLayerAnim(mill, 2, 0);
  EXPECT_EQ(carry.channels[0].clip, lift.Clip()) << "row 0 of the object's list";
  const uint32_t serial = carry.playSerial;
  player.PlayLayerAnim(mill, 2, 9);
  EXPECT_EQ(carry.playSerial, serial) << "a row past the list plays nothing";
  // The player has layers 0 to 2. Checking the first layer's serial shows that a request for layer
  // 3 does not fall back to layer 0.
  player.ExecuteLayerCommand(mill, 3, playTurn);
  player.PlayLayerAnim(mill, 3, 0);
  EXPECT_EQ(component->GetLayer(0)->playSerial, firstSerial) << "the first layer played nothing";
}

TEST_F(LayeredFamilyPlayerFixture, ABirthGivesAnObjectWithoutGraphItsLayersAndDefaultRow) {
  ObjectRegistry& registry = GetObjectRegistry();
  // The registry is shared by the whole program, so the old hook is put back straight after the
  // birth, before an assertion can leave the test early.
  const ObjectRegistryHook before = registry.preBirthHook;
  registry.preBirthHook = &GameInstanceBirthStart;
  ObjectData& facts = resident.facts();
  facts.animationFlags = 0x400 | 0x800;  // four layers
  facts.defaultAnimation = 0;            // the object's row 0: the lift (the set's first request turns)
  // The test makes no player call of its own, so the layers found below must come from the hook
  // that runs inside this birth.
  Instance* born = BirthObjectInstanceAt(1, {}, {}, nullptr, &facts, 0, false, false, nullptr);
  registry.preBirthHook = before;
  ASSERT_NE(born, nullptr);
  AnimComponent* component = FindLayeredInstance(*born);
  ASSERT_NE(component, nullptr) << "made at birth, before any frame";
  ASSERT_EQ(component->LayerCount(), 4u);
  EXPECT_EQ(component->GetLayer(0)->channels[0].clip, lift.Clip()) << "the default row plays on channel 0";
  EXPECT_EQ(component->GetLayer(0)->weight, 1.0f);
  for (uint32_t i = 1; i < 4; ++i) EXPECT_EQ(component->GetLayer(i)->weight, 0.0f) << "layer " << i;
  EXPECT_EQ(component->GetLayer(3)->kind, kLayerAdditive);
  RemoveInstance(*born, RemovalKind::kGone, true);
}

}  // namespace layered_family_anim_player_test
}  // namespace zyn
