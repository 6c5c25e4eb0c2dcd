// The visual rope: a straight piece between given points, simulated when asked (and straight
// when the simulation cannot be made), started and stopped in one activation, and released
// with the node.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/RopeSettingsRecord.h"
#include "engine/physics/RopeSim.h"
#include "game/physics/components/RopeRenderable.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace rope_visual_nodes {

using zyn::AGValue;

/// The ropes the node makes; each one still alive is in the list.
std::vector<zyn::RopeRenderable*>& Live() {
  static std::vector<zyn::RopeRenderable*> live;
  return live;
}

// A list entry is valid exactly as long as its rope: MakeTracked adds the pointer and Destroy
// takes it out before the rope deletes itself. The caller must not touch a rope after Destroy.
class TrackedRope final : public zyn::RopeRenderable {
 public:
  void Destroy() override {
    std::erase(Live(), this);
    delete this;
  }
};

zyn::RopeRenderable* MakeTracked(zyn::Instance*) {
  Live().push_back(new TrackedRope);
  return Live().back();
}

class RopeVisualNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  RopeVisualNodesTest() {
    Live().clear();
    zyn::SetRopeRenderableFactory(MakeTracked);
  }
  // This body runs before the NodeHarness base is torn down. Clearing only forgets the pointers
  // and deletes nothing; a Destroy that comes later finds no entry to erase, which does no harm.
  ~RopeVisualNodesTest() override {
    zyn::SetRopeRenderableFactory(nullptr);
    Live().clear();
  }
  // Offset 0 holds the point count, 2. The points start at offset 12, three floats each: (0, 0,
  // 10), then (4, 0, 10). Byte 72 asks for the simulation and the settings follow at 76.
  static Record Points(bool simulate, const zyn::RopeVisualSettings& settings = {}) {
    Record record = Record().U32(0, 2).F32(8, 1.0f).F32(12, 0).F32(16, 0).F32(20, 10).F32(24, 4).F32(28, 0).F32(32, 10);
    record.U8(72, simulate ? 1 : 0);
    record.Put(76, settings);
    return record;
  }
  static zyn::RopeVisualSettings Usable() {
    zyn::RopeVisualSettings s{};
    s.errorReduction = 0.2f;
    s.damping = 0.1f;
    s.gravity = 1.0f;
    s.iterations = 4;
    s.massPerLength = 1.0f;
    s.segmentLength = 1.0f;
    s.segmentRatio = 1.0f;
    s.massFalloff = 1.0f;
    return s;
  }
  // Counts the whole list of simulations, not just this node's, so tests compare with a count
  // taken before the build.
  static uint32_t Ropes() {
    uint32_t n = 0;
    for (zyn::RopeSim* rope = zyn::RopeSim::Head(); rope != nullptr; rope = rope->Next()) ++n;
    return n;
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
};

TEST_F(RopeVisualNodesTest, AnUnsimulatedRopeIsTheStraightPieceBetweenItsPoints) {
  Build(388, Points(false), 5, 2);
  Act(0);
  ASSERT_EQ(Live().size(), 1u);
  const zyn::RopeRenderable& rope = *Live()[0];
  EXPECT_EQ(rope.ends[0].z, 10.0f);
  EXPECT_EQ(rope.ends[1].x, 4.0f);
  EXPECT_EQ(rope.visible, 1);
  Frames(2);
  // One commit from the start and one from each of the two frames: 1 + 2 = 3.
  EXPECT_EQ(rope.commits, 3);
  Act(1);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(RopeVisualNodesTest, ASimulatedRopeIsMadeOnceAndFreedWithTheNode) {
  const uint32_t before = Ropes();
  Build(388, Points(true, Usable()), 5, 2);
  Act(0);
  Frames(3);
  EXPECT_EQ(Ropes(), before + 1);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->ends[0].z, 10.0f);  // the first particle is held at the first point
  // The new node is never started, so whatever is still counted after this would have been left
  // behind by the old one.
  Rebuild(388, Points(false), 5, 2);
  EXPECT_EQ(Ropes(), before);
  EXPECT_TRUE(Live().empty());
}

TEST_F(RopeVisualNodesTest, ARopeThatCannotBeSimulatedIsDrawnStraight) {
  const uint32_t before = Ropes();
  Build(388, Points(true), 5, 2);  // all-zero settings make no simulation
  Act(0);
  EXPECT_EQ(Ropes(), before);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->ends[1].x, 4.0f);
}

TEST_F(RopeVisualNodesTest, StartAndStopTogetherDrawNothing) {
  Build(388, Points(false), 5, 2);
  // Both signals are written before the single Drain, so one activation sees start and stop
  // together; two calls of Act would drain between them. The frames afterwards show that no rope
  // appears late.
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_TRUE(Live().empty());
  Frames(2);
  EXPECT_TRUE(Live().empty());
}

}  // namespace rope_visual_nodes
}  // namespace nodetest
