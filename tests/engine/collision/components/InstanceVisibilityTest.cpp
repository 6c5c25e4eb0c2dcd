// Hiding and showing an instance's parts: its drawable, its updates and its collision, and
// the message an object that hides itself is sent instead.

#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/InstanceVisibility.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "tests/engine/collision/components/CollideFixture.h"

namespace instance_visibility_test {

constexpr uint32_t kActionHide = 0x3EC04619;
// Hiding sets both of these bits, so collision counts as hidden only when the two are set
// together.
constexpr uint32_t kCollideHidden = zyn::CollideComponent::kCollisionOff | 0x2;

// The message handler is a plain function pointer and can carry no state, so what it hears is kept
// in a global. The fixture's constructor clears it for each test.
std::vector<bool> g_heard;

void HearHide(zyn::Instance*, uint32_t messageId, const void* data) {
  // Only whether the argument is null is kept, since that is what tells hiding from showing; other
  // message ids are ignored.
  if (messageId == kActionHide) g_heard.push_back(data != nullptr);
}

class InstanceVisibilityTest : public ::testing::Test {
 protected:
  InstanceVisibilityTest() {
    // The table is constructed before the drawable is created in it.
    zyn::DrawableTable().Construct("DrawableArray");
    drawable_ = zyn::InstanceDrawable::Create(f_.instance());
    collide_ = f_.Create();
    g_heard.clear();
  }
  // The body runs before the members are destroyed, so the drawable table is constructed anew
  // while the fixture's instance still exists.
  ~InstanceVisibilityTest() override { zyn::DrawableTable().Construct("DrawableArray"); }

  bool DrawableHidden() const { return (drawable_->flags & zyn::InstanceDrawable::kHidden) != 0; }
  bool Suspended() { return (zyn::GetObjectComponent(&f_.instance())->stateFlags & zyn::ObjectComponent::kSuspended) != 0; }
  bool CollisionOff() const { return (collide_->flags & kCollideHidden) == kCollideHidden; }

  test::CollideFixture f_;
  zyn::InstanceDrawable* drawable_ = nullptr;
  zyn::CollideComponent* collide_ = nullptr;
};

TEST_F(InstanceVisibilityTest, HidingTheInstanceTakesEveryPartAndShowingGivesThemBack) {
  ASSERT_NE(drawable_, nullptr);
  ASSERT_NE(collide_, nullptr);
  zyn::SetInstanceHidden(f_.instance(), true);
  EXPECT_TRUE(DrawableHidden());
  EXPECT_TRUE(Suspended());
  EXPECT_TRUE(CollisionOff());
  zyn::SetInstanceHidden(f_.instance(), false);
  EXPECT_FALSE(DrawableHidden());
  EXPECT_FALSE(Suspended());
  // Compared with 0 rather than through CollisionOff(), which is already false when just one of
  // the two bits has been cleared.
  EXPECT_EQ(collide_->flags & kCollideHidden, 0u);
}

TEST_F(InstanceVisibilityTest, EachPartFollowsItsOwnFlag) {
  ASSERT_NE(collide_, nullptr);
  struct Case {
    bool drawable, suspend, collision;
  };
  // Each part is hidden alone once, so a flag that reached the wrong part would show, and then all
  // three together.
  const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawable << c.suspend << c.collision);
    zyn::HideInstanceParts(f_.instance(), c.drawable, c.suspend, c.collision);
    EXPECT_EQ(DrawableHidden(), c.drawable);
    EXPECT_EQ(Suspended(), c.suspend);
    EXPECT_EQ(CollisionOff(), c.collision);
    // Shows every part again, so that no case starts with what the one before it hid.
    zyn::HideInstanceParts(f_.instance(), false, false, false);
  }
}

// The handlers read a non-null argument as "hide": the flag goes as it is, the parts are the
// object's own business.
TEST_F(InstanceVisibilityTest, AnObjectWithItsOwnHandlerIsToldTheHiddenFlag) {
  // Replaces the default hiding: the object hears of each call, a non-null argument for hide and
  // null for show, and its drawable and updates are left as they were.
  zyn::GetObjectComponent(&f_.instance())->handlers.message = &HearHide;
  zyn::SetInstanceHidden(f_.instance(), true);
  zyn::SetInstanceHidden(f_.instance(), false);
  EXPECT_EQ(g_heard, (std::vector<bool>{true, false}));
  EXPECT_FALSE(DrawableHidden());
  EXPECT_FALSE(Suspended());
}

}  // namespace instance_visibility_test
