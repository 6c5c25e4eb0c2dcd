// Adrenaline nodes: enabling and disabling an instance's adrenaline mode, and silence for an
// instance without one.

#include <gtest/gtest.h>

#include <vector>

#include "game/net/components/AdrenalineModeComponent.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace adrenaline_nodes {

using zyn::AdrenalineModeComponent;
using zyn::AGValue;

// Builds the enabling node (181) and the disabling node (182) for an instance and checks both the
// output signal and the state of the component. The wolf has an adrenaline component and the rock
// has none. Input 0 names the instance and input 1 is the signal that makes the node act.
constexpr uint32_t kWolfId = 190;
constexpr uint32_t kRockId = 191;

class AdrenalineNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  AdrenalineNodesTest() {
    // The shared array has to be constructed before a component can be created in it. The
    // destructor empties it so that the next test starts without components.
    zyn::AdrenalineModeComponentArray().Construct("AdrenalineModeComponentArray");
    mode = zyn::CreateAdrenalineModeComponent(world.Add(kWolfId), &data_);
    world.Add(kRockId);
  }
  ~AdrenalineNodesTest() override { zyn::AdrenalineModeComponentArray().RemoveAll(); }

  test::InstanceWorld world;
  AdrenalineModeComponent* mode = nullptr;

 private:
  zyn::AdrenalineModeData data_ = {10.0f, 10.0f, 5};
};

TEST_F(AdrenalineNodesTest, EnableAndDisableSwitchTheMode) {
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(Build(181, Record().U32(0, kWolfId), 2, 1), nullptr);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingIn);

  Rebuild(182, Record().U32(0, kWolfId), 2, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // The mode had been left fading in by the first node, so disabling has something to fade out.
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingOut);
}

TEST_F(AdrenalineNodesTest, AnInstanceWithoutTheModeOrNoSignalGetsNothing) {
  ASSERT_NE(Build(181, Record().U32(0, kRockId), 2, 1), nullptr);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
  // Naming the wolf without the signal switches nothing.
  Write(0, AGValue::Unsigned(kWolfId));
  Drain();
  EXPECT_TRUE(Outputs().empty());
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kOff);
  // The signal acts on the wolf because the node kept the id written to input 0 earlier.
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(mode->state, AdrenalineModeComponent::kFadingIn);
}

}  // namespace adrenaline_nodes
}  // namespace nodetest
