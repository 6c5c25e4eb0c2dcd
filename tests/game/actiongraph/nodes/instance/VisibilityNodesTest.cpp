// Hiding and showing instances from a graph: wholly, through the hide call of the instance's
// script, or every descendant attached below it; an object that handles its own messages
// hears "evActionHide" instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"

namespace scripted {
namespace visibility_nodes {

using nodetest::Record;
using zyn::AGValue;

constexpr uint32_t kLanternId = 900;
constexpr uint32_t kActionHide = 0x3EC04619;

// (intro id, hidden) of each "evActionHide" heard, in order.
std::vector<std::pair<uint32_t, bool>> g_heard;

void HearHide(zyn::Instance* instance, uint32_t messageId, const void* data) {
  if (messageId == kActionHide) g_heard.emplace_back(instance->uniqueId, data != nullptr);
}

class VisibilityNodesTest : public ScriptedGraphTest {
 protected:
  VisibilityNodesTest() {
    g_heard.clear();
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    lantern_ = &world.Add(kLanternId);
    EXPECT_NE(zyn::InstanceDrawable::Create(*lantern_), nullptr);
  }
  // The tables are shared with the other node tests: they start empty again.
  ~VisibilityNodesTest() override {
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::DrawableTable().Construct("DrawableArray");
  }

  static Record Hide(uint32_t id, bool hide, uint8_t drawablePart, uint8_t collisionPart, uint8_t descendants = 0) {
    return Record().U32(0, id).U8(4, hide ? 1 : 0).U8(8, drawablePart).U8(9, collisionPart).U8(10, descendants);
  }
  bool DrawableHidden() const {
    return (zyn::InstanceDrawable::Of(lantern_)->flags & zyn::InstanceDrawable::kHidden) != 0;
  }
  bool Suspended() const {
    return (zyn::GetObjectComponent(lantern_)->stateFlags & zyn::ObjectComponent::kSuspended) != 0;
  }
  void Apply() {
    Write(0, AGValue::Signal());
    Drain();
  }

  zyn::Instance* lantern_ = nullptr;
};

// Input 2 true hides. Both part flags: the instance wholly; otherwise the script's hide call
// with (hide, drawable flag ? hide : true, collision flag ? hide : true).
TEST_F(VisibilityNodesTest, HidesWhollyOrThroughTheScriptsHideCall) {
  ASSERT_NE(Scripted(*lantern_), nullptr);
  struct Case {
    bool hide;
    uint8_t drawablePart, collisionPart;
    bool drawableHidden, suspended;
  };
  const Case cases[] = {
      {true, 1, 1, true, true},
      {false, 1, 1, false, false},
      {true, 1, 0, true, true},
      {false, 1, 0, false, false},
      {false, 0, 1, false, true},   // the updates' flag is clear: suspended whatever input 2 says
      {true, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hide << " " << int{c.drawablePart} << int{c.collisionPart});
    Rebuild(135, Hide(kLanternId, !c.hide, c.drawablePart, c.collisionPart), 3, 1);
    Write(2, AGValue::Bool(c.hide));
    Apply();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(DrawableHidden(), c.drawableHidden);
    EXPECT_EQ(Suspended(), c.suspended);
  }
}

TEST_F(VisibilityNodesTest, WithoutAScriptOnlyTheWholeHideActs) {
  Build(135, Hide(kLanternId, true, 1, 0), 3, 1);
  Apply();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_FALSE(DrawableHidden()) << "no script object: no hide call";
  Rebuild(135, Hide(kLanternId, true, 1, 1), 3, 1);
  Apply();
  EXPECT_TRUE(DrawableHidden());
  Rebuild(135, Hide(901, true, 1, 1), 3, 1);
  Apply();
  EXPECT_TRUE(sent.empty()) << "no instance: nothing fires";
}

// Descendants only: each child's own descendants before the child; the instance itself is
// left alone. Objects with their own handlers hear the hidden flag, not its opposite.
TEST_F(VisibilityNodesTest, DescendantsAreTreatedDepthFirstAndSelfHidingObjectsHearTheFlag) {
  zyn::Instance& arm = world.Add(910, &HearHide);
  zyn::Instance& hand = world.Add(911, &HearHide);
  zyn::Instance& leg = world.Add(912, &HearHide);
  for (zyn::Instance* part : {lantern_, &arm, &hand, &leg}) ASSERT_NE(zyn::HierarchyComponent::Create(*part), nullptr);
  zyn::HierarchyComponent::Of(&arm)->AttachTo(lantern_, zyn::kSegmentBone, zyn::kNoSegment, zyn::kSegmentBone, zyn::kNoSegment);
  zyn::HierarchyComponent::Of(&leg)->AttachTo(lantern_, zyn::kSegmentBone, zyn::kNoSegment, zyn::kSegmentBone, zyn::kNoSegment);
  zyn::HierarchyComponent::Of(&hand)->AttachTo(&arm, zyn::kSegmentBone, zyn::kNoSegment, zyn::kSegmentBone, zyn::kNoSegment);

  Build(135, Hide(kLanternId, true, 1, 1, 1), 3, 1);
  Apply();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_FALSE(DrawableHidden()) << "only the descendants";
  ASSERT_EQ(g_heard.size(), 3u);
  std::vector<uint32_t> order;
  for (const auto& [id, hidden] : g_heard) {
    EXPECT_TRUE(hidden) << id;
    order.push_back(id);
  }
  const auto at = [&](uint32_t id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
  EXPECT_LT(at(911), at(910)) << "the hand before the arm it hangs from";

  g_heard.clear();
  Write(2, AGValue::Bool(false));
  Apply();
  ASSERT_EQ(g_heard.size(), 3u);
  for (const auto& [id, hidden] : g_heard) EXPECT_FALSE(hidden) << id;
}

}  // namespace visibility_nodes
}  // namespace scripted
