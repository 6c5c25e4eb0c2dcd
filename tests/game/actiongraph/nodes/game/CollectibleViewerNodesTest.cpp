// The collectible viewer's nodes against a viewer that records what it is told: the subject
// shown and hidden, its turns within the node's limits, and the camera's vectors.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/render/CollectibleViewer.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace collectible_viewer_nodes {

using zyn::AGValue;

constexpr uint32_t kFigurine = 610, kLetter = 611;

class RecordingViewer final : public zyn::CollectibleViewer {
 public:
  // Each call is kept with the subject's id in one list, so a test can check the order of calls
  // and their subjects in a single comparison.
  void Show(zyn::Instance& subject) override { calls.push_back("show " + std::to_string(subject.uniqueId)); }
  void Hide(zyn::Instance& subject) override { calls.push_back("hide " + std::to_string(subject.uniqueId)); }
  void SetRotation(float yaw, float pitch) override { rotations.push_back({yaw, pitch}); }
  // The six numbers all differ, so a swapped vector or a mixed-up component shows in the values
  // sent.
  void GetCameraVectors(zyn::Vector3* first, zyn::Vector3* second) override {
    *first = {1.0f, 2.0f, 3.0f, 0.0f};
    *second = {-4.0f, 5.0f, -6.0f, 0.0f};
  }
  std::vector<std::string> calls;
  std::vector<std::pair<float, float>> rotations;  ///< yaw, pitch in radians
};

class CollectibleViewerNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  ::test::InstanceWorld world;
  RecordingViewer viewer;
  // Declared after viewer, so it is built after it and destroyed before it; the guard never refers
  // to a dead viewer.
  zyn::ScopedService<zyn::CollectibleViewer> useViewer_{zyn::CollectibleViewerSlot(), viewer};
};

// Input 0 shows and input 1 hides the subject. The record's id is the subject until input 2 names
// another.
TEST_F(CollectibleViewerNodesTest, TheSubjectIsShownAndHiddenWhileItLives) {
  world.Add(kFigurine);
  world.Add(kLetter);
  Build(481, Record().U32(0, kFigurine), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  Write(1, AGValue::Signal());
  Drain();
  Write(2, AGValue::Unsigned(kLetter));
  // Show and hide are queued behind the new id and handled in one drain, yet both act on 611 and
  // in the order written.
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  // No instance has this id, so the show that follows must reach nobody and the list stays at four
  // calls.
  Write(2, AGValue::Unsigned(999));  // an instance that is gone
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(viewer.calls, (std::vector<std::string>{"show 610", "hide 610", "show 611", "hide 611"}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(CollectibleViewerNodesTest, TheCameraVectorsAreSentInOrder) {
  Build(482, Record(), 1, 2);
  Write(0, AGValue::Signal());
  Drain();
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  const AGValue first = On(0)[0];
  const AGValue second = On(1)[0];
  EXPECT_EQ(first.kind, AGValue::kVector);
  EXPECT_EQ((std::vector<float>{first.AsFloat(0), first.AsFloat(1), first.AsFloat(2)}), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ((std::vector<float>{second.AsFloat(0), second.AsFloat(1), second.AsFloat(2)}),
            (std::vector<float>{-4, 5, -6}));
}

// Each drained write gives one SetRotation call, even when the angles do not change. The record
// holds the limits in degrees, yaw from -90 to 45 and pitch from -10 to 10, while the viewer is
// told radians.
TEST_F(CollectibleViewerNodesTest, TheViewerTurnsWithinItsLimitsAndResets) {
  Build(483, Record().F32(0, -90).F32(4, 45).F32(8, -10).F32(12, 10), 7, 0);
  // The yaw adds up and is held at the limit: 30, then 60 held at 45, then 45 again.
  for (int i = 0; i < 3; ++i) {
    Write(0, AGValue::Float(30));
    Drain();
  }
  Write(1, AGValue::Float(-25));
  Drain();
  // A turn this small is dropped: the pitch stays at exactly -10 instead of moving to -9.9995, a
  // difference the comparison below would notice. The rotation is still sent.
  Write(1, AGValue::Float(0.0005f));
  Drain();
  Write(6, AGValue::Signal());
  Drain();
  const float kRadiansPerDegree = 3.14159265f / 180.0f;
  const std::vector<std::pair<float, float>> expected = {
      {30 * kRadiansPerDegree, 0}, {45 * kRadiansPerDegree, 0}, {45 * kRadiansPerDegree, 0},
      {45 * kRadiansPerDegree, -10 * kRadiansPerDegree}, {45 * kRadiansPerDegree, -10 * kRadiansPerDegree}, {0, 0}};
  ASSERT_EQ(viewer.rotations.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(viewer.rotations[i].first, expected[i].first) << i;
    EXPECT_FLOAT_EQ(viewer.rotations[i].second, expected[i].second) << i;
  }
}

}  // namespace collectible_viewer_nodes
}  // namespace nodetest
