/*
 * Checks the game's terrain callback, which wraps the engine's callback and adds its own work
 * around it. Placing a node moves it first and then asks the engine; the blend step asks the
 * engine first and only then goes on to reflection planes and hooks. The scripted engine callback
 * records the calls it gets and answers as each test sets it, so both the order and the effect of
 * a refusal can be seen.
 */
#include "game/render/world/GameTerrainCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/world/terrain/TerrainNodes.h"
#include "game/render/GameRenderView.h"
#include "game/render/world/ReflectionPlaneState.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightFakes.h"

namespace game_terrain_callback_test {

using zyn::TerrainCallbackQuery;
using zyn::TerrainDrawRecord;
using zyn::TerrainSurfaceRecord;

// The engine's callback as the scene would have it: answers as told, notes each call.
class ScriptedTerrainCallback final : public zyn::ISceneTerrainCallback {
 public:
  bool PrepareNode(const TerrainCallbackQuery&, TerrainDrawRecord& draw) override {
    calls.push_back("place");
    // Copied at the moment of the call, so it shows whether the node had already been moved by
    // then.
    placedAt = draw.position;
    return placeAnswer;
  }
  bool PrepareNodeBlend(const TerrainCallbackQuery&) override {
    calls.push_back("drawn");
    return drawnAnswer;
  }
  void BindNodeMaterial(const TerrainCallbackQuery&) override { calls.push_back("bind"); }
  bool IsEnabled() const override { return enabled; }

  std::vector<std::string> calls;
  zyn::Vector3 placedAt = {};
  bool placeAnswer = true;
  bool drawnAnswer = true;
  bool enabled = true;
};

class GameTerrainCallbackTest : public testing::Test {
 protected:
  // The query points to the node's data and the data to the surface, so a test changes what the
  // callback sees by editing these members, without building a new query.
  GameTerrainCallbackTest() {
    data.position = {0.0f, 0.0f, 40.0f, 0.0f};
    data.surface = &surface;
    query.data = &data;
    query.idWord = 77;
    callback.SetReflection(&reflection);
    reflection.view = &view;
  }

  ScriptedTerrainCallback engine;
  // Declared after the engine's callback it wraps, so that one exists first and is destroyed last.
  zyn::GameTerrainCallback callback{engine};
  zyn::ReflectionPlaneState reflection;
  zyn::GameRenderView view;
  TerrainSurfaceRecord surface;
  zyn::TerrainNodeData data;
  TerrainCallbackQuery query;
};

TEST_F(GameTerrainCallbackTest, ANodeOfAMovedObjectMovesByItsDisplacementAndTakesItsTurn) {
  ::test::InstanceWorld world;
  zyn::IntroRecord intro = {};
  intro.uniqueId = 500;
  intro.position[0] = 100.0f;
  intro.position[1] = 200.0f;
  intro.position[2] = 10.0f;
  zyn::Instance& boat = world.Add(500);
  // The instance is found by the intro's id, 500. Its displacement is its position less the
  // intro's: (3, -4, 0.5). Added to the node's (1, 2, 3) this gives (4, -2, 3.5).
  boat.position = {103.0f, 196.0f, 10.5f, 1.0f};
  boat.rotation = {0.0f, 0.0f, 1.0f, zyn::kEulerOrderDefault};
  surface.flags = TerrainSurfaceRecord::kFollowsIntro;
  surface.intro = &intro;

  TerrainDrawRecord draw;
  draw.position = {1.0f, 2.0f, 3.0f, 0.0f};
  EXPECT_TRUE(callback.PrepareNode(query, draw));
  EXPECT_FLOAT_EQ(engine.placedAt.x, 4.0f) << "moved before the engine's callback sees it";
  EXPECT_FLOAT_EQ(engine.placedAt.y, -2.0f);
  EXPECT_FLOAT_EQ(engine.placedAt.z, 3.5f);
  EXPECT_NE(draw.flagByte & TerrainDrawRecord::kByteMoved, 0);
  const zyn::Quaternion turn = boat.GetRotationQuaternion();
  EXPECT_FLOAT_EQ(draw.rotation.z, turn.z);
  EXPECT_FLOAT_EQ(draw.rotation.w, turn.w);

  // Without the flag, or once the instance is gone, the node stays and loses its moved bit.
  surface.flags = 0;
  TerrainDrawRecord still;
  // The bit is set beforehand so that the call has to clear it, as a record can still carry it
  // from an earlier placing.
  still.flagByte = TerrainDrawRecord::kByteMoved;
  engine.placeAnswer = false;
  EXPECT_FALSE(callback.PrepareNode(query, still)) << "the engine's answer";
  EXPECT_EQ(still.flagByte & TerrainDrawRecord::kByteMoved, 0);
  EXPECT_EQ(engine.placedAt.x, 0.0f);
  surface.flags = TerrainSurfaceRecord::kFollowsIntro;
  // No instance has this id, so the flag and the intro alone are not enough to move the node.
  intro.uniqueId = 501;
  TerrainDrawRecord orphan;
  callback.PrepareNode(query, orphan);
  EXPECT_EQ(orphan.flagByte & TerrainDrawRecord::kByteMoved, 0);
  // The engine is asked once per node, whether or not the node moved.
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"place", "place", "place"}));
}

TEST_F(GameTerrainCallbackTest, AReflectiveNodeRegistersItsPlaneAfterTheEnginesAnswer) {
  surface.surfaceFlags = TerrainSurfaceRecord::kReflective;
  surface.height = 2.5f;
  surface.fullResolution = 1;
  EXPECT_TRUE(callback.PrepareNodeBlend(query));
  ASSERT_EQ(reflection.planeCount, 1);
  EXPECT_EQ(reflection.surfaceIds[0], 77);
  // The node lies at 40 and its surface at 2.5 above that. The plane keeps the negated sum, -42.5,
  // in w.
  EXPECT_FLOAT_EQ(reflection.plane.w, -42.5f) << "the node's height plus its surface object's";
  EXPECT_EQ(reflection.fullResolution, 1);
  // A linked intro gives the plane: its turn's third row through its position.
  zyn::IntroRecord intro = {};
  intro.position[2] = 42.5f;
  surface.intro = &intro;
  // The height equals the first plane's, 42.5, but the node's id is new, so a second plane is
  // counted.
  query.idWord = 78;
  EXPECT_TRUE(callback.PrepareNodeBlend(query));
  EXPECT_EQ(reflection.planeCount, 2);
  // The intro stays linked, so the flag alone decides that nothing is registered.
  surface.surfaceFlags = 0;
  callback.PrepareNodeBlend(query);
  EXPECT_EQ(reflection.planeCount, 2) << "only reflective nodes register";
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"drawn", "drawn", "drawn"}));
}

struct HookLog {
  std::vector<int> order;
  int refuseAt = -1;
};

// Hooks are plain function pointers and cannot capture, so the number is a template argument: each
// N makes a separate function that logs itself.
template <int N>
bool Hook(const TerrainCallbackQuery&, void* user, const TerrainSurfaceRecord*) {
  auto* log = static_cast<HookLog*>(user);
  // Logged before answering, so a hook that refuses still appears in the order.
  log->order.push_back(N);
  return N != log->refuseAt;
}

TEST_F(GameTerrainCallbackTest, HooksOfTheNodesSurfaceRunInOrderUntilOneRefuses) {
  HookLog log;
  TerrainSurfaceRecord other;
  // The returned pointer is the handle by which a hook is removed later, so only the hooks taken
  // out below are kept.
  zyn::TerrainHook* first = callback.AddTerrainHook(&surface, &log, &Hook<1>);
  callback.AddTerrainHook(&other, &log, &Hook<2>);
  zyn::TerrainHook* third = callback.AddTerrainHook(&surface, &log, &Hook<3>);
  callback.AddTerrainHook(&surface, &log, &Hook<4>);
  EXPECT_EQ(callback.HookCount(), 4);
  EXPECT_TRUE(callback.PrepareNodeBlend(query));
  // Hook 2 belongs to another surface and is passed over.
  EXPECT_EQ(log.order, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(callback.DrawnNodeCount(), 1u);
  log.order.clear();
  log.refuseAt = 3;
  EXPECT_FALSE(callback.PrepareNodeBlend(query));
  EXPECT_EQ(log.order, (std::vector<int>{1, 3})) << "the hooks after a refusal are skipped";
  log.order.clear();
  engine.drawnAnswer = false;
  EXPECT_FALSE(callback.PrepareNodeBlend(query));
  EXPECT_TRUE(log.order.empty()) << "the engine's refusal stands";
  engine.drawnAnswer = true;
  query.data = nullptr;
  EXPECT_TRUE(callback.PrepareNodeBlend(query)) << "a node without data";
  EXPECT_TRUE(log.order.empty());
  // The count rose to 1 on the first call, stayed there through the hook's refusal and the
  // engine's, and reached 2 with the node without data.
  EXPECT_EQ(callback.DrawnNodeCount(), 2u) << "the refused nodes are not counted, the one without data is";
  // Removed in another order than they were added, the later one first, with hooks of both
  // surfaces left in the list.
  callback.RemoveTerrainHook(third);
  callback.RemoveTerrainHook(first);
  EXPECT_EQ(callback.HookCount(), 2);
  // The destructor frees the rest with the sentinel (the sanitizer checks nothing leaks).
}

TEST_F(GameTerrainCallbackTest, TheRestGoesToTheEnginesCallbackAndLightsStayWithTheScene) {
  callback.BindNodeMaterial(query);
  EXPECT_EQ(engine.calls, std::vector<std::string>{"bind"});
  engine.enabled = false;
  EXPECT_FALSE(callback.IsEnabled());
  EXPECT_EQ(&callback.Previous(), &engine);
  // The callback the game uses is chained to the engine's real one, as the local callback is to
  // the scripted one.
  EXPECT_EQ(&zyn::GetGameTerrainCallback().Previous(), &zyn::GetTerrainCallback());
  ::test::FakeSceneLight lamp;
  EXPECT_TRUE(callback.AdmitsLight(lamp)) << "no co-lighting renderer takes lights over";
}

}  // namespace game_terrain_callback_test
