// An instance destroyed as scripts and the HUD end it, and a shader parameter of its model.
#include "game/ui/utilities/InstanceOperations.h"

#include <gtest/gtest.h>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "tests/support/InstanceFrameFakes.h"

namespace zyn::test {
namespace {

constexpr uint32_t kCrateId = 71;

class Heard final : public EventListener {
 public:
  explicit Heard(const Instance& instance)
      : EventListener(kInstanceDestroyedMessage, &instance, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg*) override { ++count; }
  int count = 0;
};

TEST(InstanceOperationsTest, ADestroyedInstanceIsToldShownAndQueued) {
  InitEventSystem();
  ::test::FrameWorld world;
  DrawableTable().Construct("DrawableArray");
  Instance& crate = world.AddFramed(kCrateId);
  InstanceDrawable* drawable = InstanceDrawable::Create(crate);
  ASSERT_NE(drawable, nullptr);
  drawable->Hide();
  DestroyInstance(nullptr);
  {
    Heard heard(crate);
    DestroyInstance(&crate);
    EXPECT_EQ(heard.count, 1);
  }
  EXPECT_EQ(drawable->flags & InstanceDrawable::kHidden, 0) << "shown again";
  EXPECT_NE(crate.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_FALSE(SetInstanceModelParam(crate, 2, Vector4{1, 0, 0, 1})) << "no model to draw";
  DrawableTable().Construct("DrawableArray");
  UpdateEventSystem(0.0f, 0.0f);
}

}  // namespace
}  // namespace zyn::test
