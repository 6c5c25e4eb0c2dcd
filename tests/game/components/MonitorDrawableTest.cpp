// Monitor drawables: the unit view draws one frame late, a mirror leaves its model alone.

#include "game/components/MonitorDrawable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/componentcore/MeshComponent.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace {

constexpr uint32_t kScreenObject = 530;

packer::ObjectContents Screen() {
  packer::ObjectContents screen = ::test::ObjectOf(kScreenObject);
  packer::ObjectModelContents model;
  model.boneCount = 1;
  screen.models.push_back(model);
  return screen;
}

class MonitorDrawableTest : public testing::Test {
 protected:
  MonitorDrawableTest() { ConstructTables(); }
  ~MonitorDrawableTest() override { ConstructTables(); }
  static void ConstructTables() {
    DrawableTable().Construct("DrawableArray");
    MeshComponentTable().Construct("MeshComponentArray");
  }
  Instance& AddScreen(uint32_t id) {
    Instance& screen = world_.Add(id);
    screen.objectData = &resident_.facts();
    MeshComponent::Create(screen)->SetModel(0);
    return screen;
  }
  static Matrix At(float x) {
    Matrix matrix;
    matrix.SetIdentity();
    matrix.m[3][0] = x;
    return matrix;
  }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world_;
  ::test::ResidentObject resident_{Screen()};
};

TEST_F(MonitorDrawableTest, TheUnitViewDrawsWithLastFramesMatrix) {
  MonitorDrawable monitor(AddScreen(1), MonitorDrawable::kUnitView);
  ASSERT_NE(monitor.GetRenderModel(), nullptr);
  const auto& params = *stage_.device.params.back();
  const float places[] = {1.0f, 2.0f, 3.0f};
  const float drawnAt[] = {1.0f, 1.0f, 2.0f};  // the first draw has no previous frame
  for (int frame = 0; frame < 3; ++frame) {
    monitor.Draw(At(places[frame]), {});
    EXPECT_EQ(params.boundFirst.m[3][0], drawnAt[frame]) << frame;
  }
  EXPECT_EQ(static_cast<::test::FakeRenderModel*>(monitor.GetRenderModel())->draws.size(), 3u);
}

TEST_F(MonitorDrawableTest, AMirrorKeepsTheMatrixButDrawsNothingItself) {
  MonitorDrawable monitor(AddScreen(1), MonitorDrawable::kMirror);
  monitor.Draw(At(4.0f), {});
  EXPECT_TRUE(static_cast<::test::FakeRenderModel*>(monitor.GetRenderModel())->draws.empty());
  EXPECT_EQ(monitor.previousFrameMatrix.m[3][0], 4.0f);
  EXPECT_EQ(monitor.flags & InstanceDrawable::kDrawn, 0);
}

TEST_F(MonitorDrawableTest, ItLeavesThePendingListWhenDestroyed) {
  {
    MonitorDrawable monitor(AddScreen(1), MonitorDrawable::kUnitView);
    EXPECT_EQ(PendingDrawablesTail(), &monitor);
  }
  EXPECT_EQ(PendingDrawablesTail(), nullptr);
}

}  // namespace
}  // namespace zyn
