// Camera nodes on a camera component array with placed camera data: shakes that fade in and
// out and survive a graph rebuild, layer pushes and pops that wait for their blend, a view
// switch, projection, the active layer and camera data, categories, the wave shake's look
// object, and the fixed ids.

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "engine/camera/framing/LookObject.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace camera_nodes {

using zyn::AGValue;
using zyn::CameraComponent;
using zyn::CameraComponentArray;

constexpr uint32_t kOwnerId = 4301;
constexpr uint32_t kCameraA = 0xCA1001;
constexpr uint32_t kCameraB = 0xCA1002;

class CameraNodesTest : public zyn::camera_test::CameraFixture, public NodeHarness {
 protected:
  // camera_ is made from owner_, so owner_ must stay declared before it. The camera data is placed
  // here so that both ids can be found by the time a test builds its node.
  CameraNodesTest() : owner_(Owner(kOwnerId)), camera_(*Component(owner_, true, 0)) {
    Place(kCameraA, Source(zyn::kCameraKindDummy));
    Place(kCameraB, Source(zyn::kCameraKindDummy));
  }
  void Signal(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  /// The shake node's record: owner, target strength 2, start value 1, fades, a still shake.
  static Record Shake(float fadeIn, float fadeOut) {
    return Record().U32(4, kOwnerId).F32(8, 2.0f).F32(12, 1.0f).F32(16, fadeIn).F32(20, fadeOut).Size(176);
  }
  /// The stack node's record: operation, fixed time, owner and camera data id.
  static Record Stack(uint32_t operation, uint32_t dataId, float time = 0.0f, bool onlyWhenDifferent = false) {
    // Operations 0 and 4 push on layers 1 and 4, and operation 1 pops layer 1. The time at offset
    // 8 is the blend in seconds.
    return Record().U32(0, operation).F32(8, time).U32(56, kOwnerId).U32(60, dataId).U32(68, dataId).U8(72, onlyWhenDifferent);
  }
  zyn::CameraShakePlayer& Shaker() { return *camera_.shakePlayer; }
  bool Updating() const { return (Node().stateFlags & zyn::ActionGraphNode::kUpdating) != 0; }
  // Harness frames do not advance the camera, so a test that needs a layer's blend to move has to
  // call this as well.
  void StepCamera() { camera_.Update(1.0f / 30.0f, 1.0f / 30.0f); }

  zyn::Instance& owner_;
  CameraComponent& camera_;
};

TEST_F(CameraNodesTest, AShakeWithoutFadeInStartsAtFullStrengthAndStaysOffTheUpdateList) {
  Build(29, Shake(0.0f, 0.0f), 7, 0);
  Signal(0);
  ASSERT_TRUE(Shaker().IsSlotActive(0));
  // The record's start value of 1 plays no part here: without a fade-in the slot goes straight to
  // the target of 2.
  EXPECT_FLOAT_EQ(Shaker().GetSlot(0).scale, 2.0f);
  EXPECT_FALSE(Updating());
  Signal(1);
  EXPECT_FALSE(Shaker().IsSlotActive(0)) << "no fade-out: stopped at once";
}

TEST_F(CameraNodesTest, AShakeFadesInToItsTargetAndOutToNothing) {
  Build(29, Shake(1.0f, 0.5f), 7, 0);
  Signal(0);
  // The signal itself takes the first step of 1/30, so 29 more frames make 30 steps and a strength
  // of 1.
  EXPECT_FLOAT_EQ(Shaker().GetSlot(0).scale, 1.0f / 30.0f);
  Frames(29);
  EXPECT_NEAR(Shaker().GetSlot(0).scale, 1.0f, 1e-4f);
  // The target of 2 is reached at step 60. Running to step 70 shows that the strength stops there.
  Frames(40);
  EXPECT_FLOAT_EQ(Shaker().GetSlot(0).scale, 2.0f);
  Frames(2);
  EXPECT_FALSE(Updating());
  // A fade-out of half a second from 2 takes 30 frames.
  Signal(1);
  // Strength falls by 2/30 a frame, so fifteen frames take it from 2 to 1; the signal takes no
  // step of its own, unlike the fade-in.
  Frames(15);
  EXPECT_NEAR(Shaker().GetSlot(0).scale, 1.0f, 1e-4f);
  EXPECT_TRUE(Shaker().IsSlotActive(0));
  Frames(16);
  EXPECT_FALSE(Shaker().IsSlotActive(0));
  // A new target reaches a held slot at once.
  Signal(0);
  // Long enough to finish the 60-step fade-in, so the slot is held and no longer rising when the
  // new target arrives.
  Frames(70);
  Write(3, AGValue::Float(0.5f));
  Drain();
  EXPECT_FLOAT_EQ(Shaker().GetSlot(0).scale, 0.5f);
}

TEST_F(CameraNodesTest, ARebuiltGraphKeepsTheRunningShakeSlot) {
  Build(29, Shake(0.0f, 0.0f), 7, 0);
  Signal(0);
  ASSERT_TRUE(Shaker().IsSlotActive(0));
  // The slot was playing a record inside the old graph, which is destroyed here. The new node must
  // take the slot over and point it at its own record, or the player would read freed memory.
  Rebuild(29, Shake(0.0f, 0.0f), 7, 0);
  EXPECT_TRUE(graph->rootBlock.Holds(Shaker().GetSlot(0).data, sizeof(zyn::CameraShakeRecord)))
      << "the adopted slot plays the new graph's record";
  Signal(1);
  EXPECT_FALSE(Shaker().IsSlotActive(0)) << "the new node stopped the slot it adopted";
  // Nothing is carried once the slot was stopped.
  Rebuild(29, Shake(0.0f, 0.0f), 7, 0);
  Signal(1);
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(CameraNodesTest, AShakeThatCannotBeCarriedStopsWithItsGraph) {
  // Two shakes in one graph: the store carries the first destroyed; the other stops.
  packer::ActionGraphSource source;
  source.nodes = {NodeSource(29, Shake(0.0f, 0.0f)), NodeSource(29, Shake(0.0f, 0.0f))};
  BuildSource(source, 7, 0);
  Signal(0);
  // Signal reached the first node alone, so the second is activated by hand; the value 1 is the
  // bit for input 0.
  graph->nodes[1]->writtenInputs = 1;
  graph->nodes[1]->Activate(zyn::kActivateInputWritten, 0);
  ASSERT_TRUE(Shaker().IsSlotActive(0));
  ASSERT_TRUE(Shaker().IsSlotActive(1));
  // Node type 35 is not a shake node, so nothing in this graph adopts the carried slot and it has
  // to survive by itself.
  Rebuild(35, Record().Size(32), 5, 3);
  // The check does not say which slot survives, since that depends on the order in which the graph
  // destroys its nodes.
  EXPECT_EQ(Shaker().IsSlotActive(0) + Shaker().IsSlotActive(1), 1) << "one carried, one stopped";
  // The carried one plays a copy of its record, not the old graph's data.
  const int32_t carried = Shaker().IsSlotActive(0) ? 0 : 1;
  EXPECT_FALSE(graph->rootBlock.Holds(Shaker().GetSlot(carried).data, 1));
  EXPECT_NE(Shaker().GetSlot(carried).data, nullptr);
  Rebuild(29, Shake(0.0f, 0.0f), 7, 0);
  Signal(1);
  EXPECT_FALSE(Shaker().IsSlotActive(carried)) << "adopted by the next shake node";
}

TEST_F(CameraNodesTest, APushOnLayerOneReportsTheBlendsEndOrItsReplacement) {
  Build(31, Stack(0, kCameraA), 5, 4);
  Signal(2);
  // Output 0 carries the owner and 1 follows it at the push; 2 or 3 comes in a later frame, once
  // the blend has ended or another camera has taken over.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(On(0)[0].words[0], kOwnerId);
  EXPECT_EQ(camera_.Layer(1).groupId, static_cast<int32_t>(kCameraA));
  Clear();
  Frame();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{2}) << "a blend of 0 s is complete at once";
  // A push still blending in waits, and reports the camera pushed over it.
  Rebuild(31, Stack(0, kCameraB, 1.0f), 5, 4);
  Signal(2);
  Clear();
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "still blending in";
  // Pushed on the component directly, not through the node, which must notice in its next frame
  // that its camera is no longer on top.
  camera_.PushLayer1CameraData(kCameraA, zyn::HandOverOptions());
  Frame();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{3});
}

TEST_F(CameraNodesTest, PushesOfNoDataOrOfTheLayersOwnGroupSendNothing) {
  Build(31, Stack(4, kCameraA), 5, 4);
  Signal(2);
  ASSERT_EQ(camera_.Layer(4).groupId, static_cast<int32_t>(kCameraA));
  // Taken before the second push, to prove that the refused push leaves the layer untouched and
  // does not merely keep its outputs quiet.
  const uint32_t entries = camera_.Layer(4).Count();
  Rebuild(31, Stack(4, kCameraA, 0.0f, true), 5, 4);
  Signal(2);
  EXPECT_TRUE(Outputs().empty());
  EXPECT_EQ(camera_.Layer(4).Count(), entries);
  // A data id of 0 means no camera data, so neither the outputs nor layer 1 may change.
  Rebuild(31, Stack(0, 0), 5, 4);
  Signal(2);
  EXPECT_TRUE(Outputs().empty());
  EXPECT_TRUE(camera_.Layer(1).IsEmpty());
}

TEST_F(CameraNodesTest, APopWaitsForTheLayerToEmptyAndARefusedPopSendsNothing) {
  Build(31, Stack(1, 0), 4, 4);
  Signal(1);
  EXPECT_TRUE(Outputs().empty()) << "an empty layer refuses the pop";
  camera_.PushLayer1CameraData(kCameraA, zyn::HandOverOptions());
  Signal(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  Clear();
  Frame();
  EXPECT_TRUE(Outputs().empty()) << "the popped camera is still fading out";
  // The popped camera leaves the layer when the camera updates; the next frame of the node then
  // finds the layer empty and sends output 2.
  StepCamera();
  Frame();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{2});
}

TEST_F(CameraNodesTest, ASwitchMakesTheCameraTheViewsOnlySource) {
  zyn::Instance& other = Owner(kOwnerId + 1);
  ASSERT_NE(Component(other), nullptr);
  // Offset 52 names view 3, which is the key looked up after the frame below.
  Build(38, Record().I32(52, 3).U32(56, kOwnerId + 1).U32(68, kCameraA).Size(72), 5, 4);
  Signal(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  CameraComponent* switched = CameraComponentArray::Get().FindOrCreate(other.handle, false);
  ASSERT_NE(switched, nullptr);
  EXPECT_EQ(switched->Layer(1).groupId, static_cast<int32_t>(kCameraA));
  Clear();
  Frame();
  EXPECT_EQ(CameraComponentArray::Get().Find(3), switched);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{2});
}

TEST_F(CameraNodesTest, ProjectionSendsOnlyFalseBehindTheCameraAndUsesViewZeroForNegativeKeys) {
  // The point lies at -10 along y, behind the camera, and the negative key -3 has to fall back to
  // view 0.
  Build(35, Record().I32(0, -3).F32(8, -10.0f).F32(16, 1e6f).Size(32), 5, 3);
  Signal(0);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1});
  // A bool fills just the low byte of its word, so the rest is masked off.
  EXPECT_EQ(On(1)[0].words[0] & 0xFF, 0u);
  Clear();
  // At 100 along y the point is in front of the camera, so the projected values leave before the
  // true.
  Write(2, AGValue::Vector(0.0f, 100.0f, 0.0f));
  Signal(0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_EQ(On(1)[0].words[0] & 0xFF, 1u);
}

TEST_F(CameraNodesTest, TheStackQueryFiresTheActiveLayerOrEveryLayerWithACamera) {
  PushRecording(camera_, 1, 11);
  PushRecording(camera_, 5, 55);
  // Byte 8 stays zero, which asks for the active layer alone; set to 1 below, it reports each
  // layer that holds a camera.
  Build(34, Record().U32(0, kOwnerId).Size(9), 2, 6);
  Signal(1);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{4}) << "layer 5 shares the last output";
  Rebuild(34, Record().U32(0, kOwnerId).U8(8, 1), 2, 6);
  Signal(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 4}));
}

TEST_F(CameraNodesTest, TheCurrentCameraDataIsReadAndLaterComparedOnItsLayer) {
  PushRecording(camera_, 1, 11);
  Build(33, Record().I32(4, 0), 3, 4);
  Signal(1);
  EXPECT_TRUE(Outputs().empty()) << "no check before a read";
  Signal(0);
  EXPECT_EQ(On(0)[0].words[0], 11u);
  // The read stored id 11. The check sends output 1 while the layer still shows it and output 2
  // once 12 has been pushed over it.
  Clear();
  Signal(1);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1});
  PushRecording(camera_, 1, 12);
  Clear();
  Signal(1);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{2});
}

TEST_F(CameraNodesTest, CategoryFlagsAreClearedSetAndReported) {
  constexpr uint32_t kCategory = 9;
  Build(32, Record().U32(16, kCategory), 7, 6);
  Write(0, AGValue::Signal());
  Write(5, AGValue::Signal());
  Drain();
  EXPECT_FALSE(CameraComponentArray::Get().GetCategory(kCategory).a);
  Signal(6);
  // Covers everything since Build: the two signals drained together and the report asked for on
  // input 6.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 3, 5}));
  Rebuild(32, Record().U32(16, 0), 7, 6);
  Signal(1);
  Signal(6);
  EXPECT_TRUE(Outputs().empty()) << "category 0 does nothing";
  // Category 9 is looked at again to show that the signals for category 0 did not spill into it.
  EXPECT_FALSE(CameraComponentArray::Get().GetCategory(kCategory).a);
}

TEST_F(CameraNodesTest, TheWaveShakeClampsItsSampleCountAndDrivesTheViewsLookObject) {
  Record record;
  // The tables at 4 and 516 are 512 bytes apart, room for 128 floats, which is why the count of
  // 500 is cut to 128.
  record.U32(0, 500).F32(4, 0.25f).F32(516, -0.25f).I32(1028, -5).F32(1032, 2.0f).F32(1036, 4.0f).F32(1040, 6.0f);
  record.F32(1044, 10.0f).F32(1048, 0.5f).F32(1052, 0.75f);
  Build(329, record, 11, 1);
  Signal(0);
  zyn::LookObject* look = CameraComponentArray::Get().FindLookObject(0);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->signals[0].SampleCount(), 128u) << "a count beyond the tables reads no further";
  EXPECT_EQ(look->signals[1].SampleCount(), 128u);
  EXPECT_FLOAT_EQ(look->signals[0].periodA, 2.0f);
  EXPECT_FLOAT_EQ(look->signals[1].periodB, 6.0f);
  EXPECT_FLOAT_EQ(look->rollDegrees, 10.0f);
  EXPECT_FLOAT_EQ(look->signals[1].scale, 0.75f);
  Write(9, AGValue::Float(3.0f));
  // The new strength on input 9 reaches the running look object through this signal; the same
  // pointer is checked, so the shake was not restarted.
  Signal(3);
  EXPECT_FLOAT_EQ(look->signals[0].scale, 3.0f);
  ASSERT_EQ(On(0).size(), 1u);
  Signal(1);
  // The look object is gone after input 1, so look must not be used from here on, and a further
  // update has nothing to act on.
  EXPECT_EQ(CameraComponentArray::Get().FindLookObject(0), nullptr);
  Clear();
  Signal(3);
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(CameraNodesTest, FixedIdsAreSentAtStart) {
  struct Case {
    int16_t type;
    Record record;
    uint32_t id;
  };
  // Types 30 and 40 join two 16-bit halves in opposite order: for 30 the first is the high half,
  // so 3 and 5 give 0x30005; for 40 it is the low half, so 7 and 1 give 0x10007. A second half of
  // 0xFFFF makes type 30 send 0xFFFFFFFF whatever the first is.
  const Case cases[] = {
      {28, Record().U32(0, kCameraA), kCameraA},
      {487, Record().U32(0, 77), 77},
      {30, Record().U16(0, 3).U16(4, 5).Size(6), 0x30005},
      {30, Record().U16(0, 3).U16(4, 0xFFFF).Size(6), 0xFFFFFFFF},
      {40, Record().U16(0, 7).U16(4, 1).Size(6), 0x10007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // No input is written and no frame is run, so the id has to leave during the start.
    Rebuild(c.type, c.record, 0, 1);
    ASSERT_EQ(On(0).size(), 1u);
    EXPECT_EQ(On(0)[0].words[0], c.id);
  }
  // Looks at the node of the last case, type 40, so that row has to stay at the end of the table.
  EXPECT_NE(Node().stateFlags & zyn::ActionGraphNode::kStartFirst, 0) << "the cinematic id starts first";
}

}  // namespace camera_nodes
}  // namespace nodetest
