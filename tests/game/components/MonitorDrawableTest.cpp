// Monitor drawables: the unit view draws one frame late, a mirror leaves its model alone; the
// frame's draw list (once per monitor, only monitors the scene updated), failed render targets,
// the mirror's fade at its limits, a mirror born late, and a removed owner's monitor and target.

#include "game/components/MonitorDrawable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/components/MonitorServices.h"

#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace {

// Arbitrary object number; AddScreen reaches the contents through resident_, not through this
// number.
constexpr uint32_t kScreenObject = 530;

// One model with one bone is enough: AddScreen selects model 0, so the list must not be empty.
packer::ObjectContents Screen() {
  packer::ObjectContents screen = ::test::ObjectOf(kScreenObject);
  packer::ObjectModelContents model;
  model.boneCount = 1;
  screen.models.push_back(model);
  return screen;
}

class MonitorDrawableTest : public testing::Test {
 protected:
  // The tables are shared beyond one test, so they are constructed anew on the way in and again on
  // the way out. The destructor body runs before the members go, so stage_, world_ and resident_
  // still exist at that point.
  MonitorDrawableTest() { ConstructTables(); }
  ~MonitorDrawableTest() override { ConstructTables(); }
  static void ConstructTables() {
    DrawableTable().Construct("DrawableArray");
    MeshComponentTable().Construct("MeshComponentArray");
  }
  // Screens added here share the facts of resident_ by pointer. objectData is set before the mesh
  // component is created and told to use model 0.
  Instance& AddScreen(uint32_t id) {
    Instance& screen = world_.Add(id);
    screen.objectData = &resident_.facts();
    MeshComponent::Create(screen)->SetModel(0);
    return screen;
  }
  // Identity with x in the translation row, so a test can tell matrices apart by m[3][0] alone.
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
  MonitorDrawable monitor(AddScreen(1), MonitorDrawable::kUnitView, MonitorCommand{});
  ASSERT_NE(monitor.GetRenderModel(), nullptr);
  // Taken once the monitor has its render model, because back() means the newest parameters the
  // fake device made. The reference stays on that object, so each pass of the loop reads what the
  // latest Draw bound.
  const auto& params = *stage_.device.params.back();
  const float places[] = {1.0f, 2.0f, 3.0f};
  // Frame by frame: placed at 1 and drawn at 1, placed at 2 and drawn at 1, placed at 3 and drawn
  // at 2.
  const float drawnAt[] = {1.0f, 1.0f, 2.0f};  // the first draw has no previous frame
  for (int frame = 0; frame < 3; ++frame) {
    monitor.Draw(At(places[frame]), {});
    EXPECT_EQ(params.boundFirst.m[3][0], drawnAt[frame]) << frame;
  }
  EXPECT_EQ(static_cast<::test::FakeRenderModel*>(monitor.GetRenderModel())->draws.size(), 3u);
}

// A mirror's own Draw only records: the matrix goes to previousFrameMatrix, while the render model
// gets no draw and kDrawn stays clear.
TEST_F(MonitorDrawableTest, AMirrorKeepsTheMatrixButDrawsNothingItself) {
  MonitorDrawable monitor(AddScreen(1), MonitorDrawable::kMirror, MonitorCommand{});
  monitor.Draw(At(4.0f), {});
  EXPECT_TRUE(static_cast<::test::FakeRenderModel*>(monitor.GetRenderModel())->draws.empty());
  EXPECT_EQ(monitor.previousFrameMatrix.m[3][0], 4.0f);
  EXPECT_EQ(monitor.flags & InstanceDrawable::kDrawn, 0);
}

TEST_F(MonitorDrawableTest, ItLeavesThePendingListWhenDestroyed) {
  {
    // The inner scope ends the monitor's life before the second check, which must find the list's
    // tail null again.
    MonitorDrawable monitor(AddScreen(1), MonitorDrawable::kUnitView, MonitorCommand{});
    EXPECT_EQ(PendingDrawablesTail(), &monitor);
  }
  EXPECT_EQ(PendingDrawablesTail(), nullptr);
}

/// Targets handed out as tokens (or refused); what the monitors do is kept.
class FakeMonitorServices final : public MonitorServices {
 public:
  // 0 is the main view; under any other value used here, Draw adds nothing to the draw list.
  int32_t viewIndex = 0;
  // 1 makes unit views; the mirror test sets 0 before it creates its monitor.
  uint32_t modeWord = 1;
  bool cinematic = false;
  bool failTargets = false;
  int tokens[8] = {};
  int made = 0;
  std::vector<void*> released;
  std::vector<MonitorView> renders;
  std::vector<std::pair<Instance*, MonitorDrawable*>> takeOvers;
  std::vector<std::pair<uint32_t, Vector4>> params;
  int32_t CurrentViewIndex() override { return viewIndex; }
  uint32_t UnitModeWord(Instance&) override { return modeWord; }
  bool CinematicPlaying() override { return cinematic; }
  void* CreateRenderTarget(uint32_t, uint32_t, uint32_t) override {
    // Only the addresses matter. The first eight targets are distinct and the ninth would be
    // tokens[0] again, so a test comparing targets must stay within eight. A refusal does not
    // advance made.
    return failTargets ? nullptr : &tokens[made++ % 8];
  }
  void ReleaseRenderTarget(void* target) override { released.push_back(target); }
  MonitorView CurrentView() override {
    MonitorView view;
    view.camera.SetIdentity();
    return view;
  }
  void RenderView(void*, const MonitorView& view) override { renders.push_back(view); }
  void RestoreDefaultTargets() override {}
  void BindTexture(Instance&, void*) override {}
  void SetParamVector(Instance&, uint32_t index, const Vector4& value) override { params.push_back({index, value}); }
  void TakeOverDrawable(Instance& instance, MonitorDrawable& monitor) override {
    takeOvers.push_back({&instance, &monitor});
  }
  Vector3 CameraPosition(Instance&) override { return {}; }
};

class MonitorListsTest : public MonitorDrawableTest {
 protected:
  MonitorListsTest() : use_(MonitorServicesSlot(), services) { MonitorDrawable::ResetGlobals(); }
  // The loop ends only because deleting a monitor takes it out of the list, so At(0) moves on to
  // the next one and is null when none is left. This happens before the base class constructs its
  // tables again.
  ~MonitorListsTest() override {
    while (MonitorDrawable* monitor = MonitorDrawable::At(0)) delete monitor;
    MonitorDrawable::ResetGlobals();
  }
  /// A monitor made by the fragment command on a new screen.
  MonitorDrawable& Monitor(uint32_t id, uint16_t mirrorId = 0, uint16_t targetId = 0) {
    // Starts zeroed, so each field not written below reads as 0. The values are copied in by byte
    // offset with memcpy, since a byte array promises no alignment for a float or uint16_t.
    uint8_t command[MonitorCommand::kSize] = {};
    std::memcpy(command + 22, &mirrorId, sizeof mirrorId);
    std::memcpy(command + 24, &targetId, sizeof targetId);
    const float strength = 2.0f, fadeStart = 100.0f, fadeEnd = 300.0f;
    std::memcpy(command + 36, &strength, sizeof strength);
    std::memcpy(command + 40, &fadeStart, sizeof fadeStart);
    std::memcpy(command + 44, &fadeEnd, sizeof fadeEnd);
    CreateMonitorDrawableFragment(AddScreen(id), command);
    // Relies on a new monitor being added at the end of the list.
    return *MonitorDrawable::At(MonitorDrawable::Count() - 1);
  }

  FakeMonitorServices services;

 private:
  // Declared after services, so the fake exists before it is installed and is destroyed only after
  // this member.
  ScopedService<MonitorServices> use_;
};

TEST_F(MonitorListsTest, OnlyMonitorsTheSceneUpdatedAreRenderedAndOnceEach) {
  MonitorDrawable& seen = Monitor(1);
  Monitor(2);  // not updated this frame
  // Two draws in one frame must leave a single entry, which RenderAll then renders and removes.
  // Monitor 2 exists but was not drawn, so it adds no render.
  seen.Draw(At(1.0f), {});
  seen.Draw(At(2.0f), {});
  EXPECT_EQ(MonitorDrawable::DrawListCount(), 1u);
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(services.renders.size(), 1u);
  EXPECT_EQ(MonitorDrawable::DrawListCount(), 0u);
  services.viewIndex = 1;  // a secondary view: nothing
  seen.Draw(At(3.0f), {});
  EXPECT_EQ(MonitorDrawable::DrawListCount(), 0u);
}

TEST_F(MonitorListsTest, AFailedRenderTargetSkipsTheFrameAndIsTriedAgain) {
  MonitorDrawable& monitor = Monitor(1);
  services.failTargets = true;
  monitor.Draw(At(1.0f), {});
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_TRUE(services.renders.empty());
  services.failTargets = false;
  // Drawn again because a monitor is rendered for a frame only if that frame's scene update queued
  // it; the target is then requested anew.
  monitor.Draw(At(1.0f), {});
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(services.renders.size(), 1u);
}

// The thunk registration binds at the core base's position 31.
NativeThunk CoreNative31() {
  // Looks the native up in the tables scripts are bound through, so the test also covers that
  // number 31 leads to the cinematic flag. Without a matching class the result is null, which the
  // caller asserts against.
  for (const NativeTypeRow& row : NativeTypeRows())
    if (std::strcmp(row.className, "NsCoreBase") == 0) return FindBuiltNative(row, 31);
  return nullptr;
}

// Scripts set the flag through the core natives' method 31; a new unit view clears it.
TEST_F(MonitorListsTest, TheCurrentUnitViewRendersDuringCinematicsWhenScriptsAsk) {
  // Neither monitor is ever drawn in this test, so the renders counted below come from the
  // cinematic path and not from the draw list.
  Monitor(1);
  services.cinematic = true;
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_TRUE(services.renders.empty());
  const uint32_t on = 1;
  const NativeThunk native31 = CoreNative31();
  ASSERT_NE(native31, nullptr);
  // One argument word holding 1 switches the flag on; this native needs neither an object nor a
  // place for a result.
  native31(nullptr, 1, &on, nullptr);
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(services.renders.size(), 1u);
  Monitor(2);
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(services.renders.size(), 1u) << "the new unit view cleared the flag";
  MonitorDrawable::SetShowDuringCinematics(true);
  MonitorDrawable::RenderAll(nullptr);
  // Two monitors exist, yet the count rises by one: only the current unit view is rendered.
  EXPECT_EQ(services.renders.size(), 2u);
}

TEST(ModelParamVectorTest, PacksTheFourFloatsIntoTheIndexedVector) {
  ::test::FakeRenderModel model(1);
  // Four different values, so two swapped components would show.
  SetModelParamVector(model, 2, 1.0f, -2.0f, 3.5f, 0.25f);
  const Vector4 set = model.GetParamVector(2);
  EXPECT_EQ(set.x, 1.0f);
  EXPECT_EQ(set.y, -2.0f);
  EXPECT_EQ(set.z, 3.5f);
  EXPECT_EQ(set.w, 0.25f);
  EXPECT_EQ(model.GetParamVector(1).x, 0.0f) << "other vectors untouched";
}

TEST_F(MonitorListsTest, AMirrorBornLateIsTakenOverAtTheNextMaintenance) {
  services.modeWord = 0;  // mirrors
  // No instance 77 exists yet. The first RenderAll finds nothing to take over and must keep the
  // monitor waiting, so that the second one can succeed.
  MonitorDrawable& monitor = Monitor(1, /*mirrorId=*/77);
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_TRUE(services.takeOvers.empty());
  Instance& glass = AddScreen(77);
  MonitorDrawable::RenderAll(nullptr);
  ASSERT_EQ(services.takeOvers.size(), 1u);
  EXPECT_EQ(services.takeOvers[0].first, &glass);
  EXPECT_EQ(services.takeOvers[0].second, &monitor);
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(services.takeOvers.size(), 1u) << "taken over once";
}

TEST_F(MonitorListsTest, ARemovedOwnersMonitorGoesThenItsTargetOneMaintenanceLater) {
  MonitorDrawable& monitor = Monitor(1);
  monitor.Draw(At(1.0f), {});
  MonitorDrawable::RenderAll(nullptr);
  // Kept now because the monitor is deleted by the next RenderAll and its reference must not be
  // used after that. The draw and render above were needed for a target to exist at all.
  void* target = monitor.renderTarget;
  ASSERT_NE(target, nullptr);
  FreeInstanceSlot(monitor.ownerHandle.slotIndex);
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(MonitorDrawable::Count(), 0u);
  EXPECT_TRUE(services.released.empty());
  MonitorDrawable::RenderAll(nullptr);
  EXPECT_EQ(services.released, std::vector<void*>{target});
}

TEST_F(MonitorListsTest, TheMirrorFadesBetweenItsLimits) {
  // Between the limits the fade is (end - distance) / (end - start): at 200 with 100 and 300 that
  // is 100 / 200 = 0.5. With equal limits it is a step instead of a division by zero: 1 at 100, 0
  // at 100.5.
  const struct {
    float distance, start, end, fade;
  } cases[] = {{50, 100, 300, 1}, {100, 100, 300, 1}, {200, 100, 300, 0.5f}, {300, 100, 300, 0}, {900, 100, 300, 0},
               {100, 100, 100, 1}, {100.5f, 100, 100, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(MonitorDrawable::Fade(c.distance, c.start, c.end), c.fade) << c.distance << " " << c.end;
}

}  // namespace
}  // namespace zyn
