// Movies placed in the world: they stand on an instance, the camera or local space, face the
// camera when asked, scale and fade with the camera's distance, smooth their position, and a
// follow-object movie is shown at its point on the player's screen.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "game/ui/flash/ScaleformWorldPlacement.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn::test {
namespace {

// World view whose answers the tests set directly. With identity matrices the camera sits at the
// origin and world and view space coincide, so a test changes just the matrix it is about.
class FixedWorldView final : public FlashWorldView {
 public:
  FixedWorldView() {
    matrices.camera.SetIdentity();
    matrices.view.SetIdentity();
    matrices.projection.SetIdentity();
  }
  bool CameraMatrices(FlashCameraMatrices* out) override {
    if (hasCamera) *out = matrices;
    return hasCamera;
  }
  // Records the requested point so a test can check what was projected. The coordinates are
  // written even when the point is reported as off screen, so the caller has to go by the return
  // value.
  bool ProjectToPlayerScreen(const Vector3& world, float* x, float* y) override {
    projected = world;
    *x = screenX, *y = screenY;
    return onScreen;
  }
  FlashCameraMatrices matrices;
  bool hasCamera = true;
  bool onScreen = true;
  float screenX = 128.0f, screenY = 112.0f;
  Vector3 projected{};
};

// Installs the fixed world view for the length of a test and offers helpers to spawn instances and
// create movies.
class WorldPlacementTest : public FlashUiTest {
 protected:
  // Instances come from a shared array rather than from the fixture, so they are freed here to
  // keep their unique ids from reaching the next test.
  ~WorldPlacementTest() override { FreeAllInstances(); }
  Instance& Spawn(uint32_t introId, float x, float y, float z) {
    Instance* instance = AllocateInstance();
    instance->position = {x, y, z, 0.0f};
    // The id has to be set before InsertUniqueId, which receives nothing but the instance and so
    // must read it from there.
    instance->uniqueId = introId;
    EXPECT_TRUE(InsertUniqueId(*instance));
    return *instance;
  }
  ScaleformMovieInstance* Create(packer::ScaleformMovieSource source = {}, void* user = nullptr) {
    // Numbers the movies from 1300 upwards, so that several movies in one test get different ids.
    return Full(manager().CreateMovieInstance(Movie("Placed", 1300 + created_++, "", 10, source), user, nullptr, 0));
  }
  /// One 3D pass (the 2D pass for follow-object movies) of every movie.
  void Frame(bool pass3D) { manager().Update(pass3D); }

  FixedWorldView world_;
  // Declared after world_ so that it is destroyed first, which ends the registration while the
  // view still exists.
  ScopedService<FlashWorldView> useWorld_{FlashWorldViewSlot(), world_};
  uint32_t created_ = 0;
};

TEST_F(WorldPlacementTest, AMovieOnAMissingInstanceIsNeither3DNorPlaced) {
  ScaleformMovieInstance* instance = Create();
  ScaleformPlacementRequest request;
  // No instance with this id was spawned. The request keeps the id when it is sent again below,
  // which shows that local space ignores it.
  request.instanceId = 404;
  instance->SetWorldPlacement(request);
  EXPECT_FALSE(instance->Is3D());
  EXPECT_FALSE(instance->WorldPlacement().IsActive());
  request.localSpace = true;  // local space needs no instance
  instance->SetWorldPlacement(request);
  EXPECT_TRUE(instance->Is3D());
}

TEST_F(WorldPlacementTest, AnInstancesMovieStandsOnItWithItsOffsetAndTheCamerasView) {
  Spawn(77, 100.0f, 200.0f, 30.0f);
  ScaleformMovieInstance* instance = Create();
  ScaleformPlacementRequest request;
  request.instanceId = 77;
  request.positions[ScaleformPlacementRequest::kAttachment] = {0.0f, 0.0f, 5.0f, 0.0f};
  instance->SetWorldPlacement(request);
  ASSERT_TRUE(instance->Is3D());
  // A view shifted by -1 in x keeps the two results apart: the world transform stays at 100, while
  // the kit's 3D view matrix has 100 - 1 = 99.
  world_.matrices.view.SetTranslation({-1.0f, 0.0f, 0.0f, 0.0f});
  Frame(true);
  const ScaleformRenderer& renderer = manager().Renderer();
  ASSERT_TRUE(renderer.placedInWorld);
  // Row 3 of the matrix holds the translation, so m[3][2] is the instance's z of 30 plus the
  // offset of 5. The same x translation is element 12 in the kit's flat array.
  EXPECT_EQ(renderer.worldTransform.m[3][0], 100.0f);
  EXPECT_EQ(renderer.worldTransform.m[3][2], 35.0f) << "the attachment offset, in the instance's frame";
  const float twips = ScaleformWorldPlacement::kWorldUnitsPerTwip;
  EXPECT_FLOAT_EQ(renderer.worldTransform.m[0][0], twips) << "frame scale 1 in twips";
  EXPECT_FLOAT_EQ(instance->View()->GetViewMatrix3D()[12], 99.0f) << "the kit sees it through the camera's view";
}

TEST_F(WorldPlacementTest, DistanceScalesAndFadesAreLinearBetweenTheirEnds) {
  ScaleformMovieDesc record = packer::ScaleformMovieSource::DefaultDesc();
  record.nearScale = 1.0f, record.farScale = 3.0f, record.nearDistance = 100.0f, record.farDistance = 300.0f;
  record.fadeNear = 50.0f, record.fadeFar = 150.0f;
  // At 200 the scale is 1 + (3 - 1) * (200 - 100) / (300 - 100) = 2. At 100 the alpha is (100 -
  // 50) / (150 - 50) = 50 percent. Outside the two distances both values stay at the nearer end.
  const struct {
    float distance, scale, alpha;
  } cases[] = {{0.0f, 1.0f, 0.0f}, {100.0f, 1.0f, 50.0f}, {200.0f, 2.0f, 100.0f}, {400.0f, 3.0f, 100.0f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(ScaleformWorldPlacement::DistanceScale(record, c.distance), c.scale) << c.distance;
    EXPECT_FLOAT_EQ(ScaleformWorldPlacement::DistanceAlpha(record, c.distance), c.alpha) << c.distance;
  }
}

TEST_F(WorldPlacementTest, TheCamerasDistanceIsMeasuredAcrossTheGroundAndFadesTheMovie) {
  Spawn(78, 0.0f, 0.0f, 0.0f);
  packer::ScaleformMovieSource source;
  // Scaling and fading each have their own switch in the movie's record, next to the distances
  // they use.
  source.desc.distanceScaling = 1;
  source.desc.nearScale = 1.0f, source.desc.farScale = 2.0f, source.desc.nearDistance = 0.0f, source.desc.farDistance = 200.0f;
  source.desc.fadesWithDistance = 1;
  source.desc.fadeNear = 0.0f, source.desc.fadeFar = 400.0f;
  ScaleformMovieInstance* instance = Create(source);
  ScaleformPlacementRequest request;
  request.instanceId = 78;
  instance->SetWorldPlacement(request);
  // The distance is sqrt(60 * 60 + 80 * 80) = 100, and the height of 500 must not count: with it
  // the distance would be about 510, beyond both far ends. So the scale is 1 + 100 / 200 = 1.5 and
  // the alpha 100 / 400 = 25 percent.
  world_.matrices.camera.SetTranslation({60.0f, 80.0f, 500.0f, 0.0f});  // 100 away across the ground
  Frame(true);
  EXPECT_FLOAT_EQ(manager().Renderer().worldTransform.m[0][0], 1.5f * ScaleformWorldPlacement::kWorldUnitsPerTwip);
  flashkit::Value alpha;
  // The fade reaches the movie as its root clip's alpha, in percent, so it is read back as a
  // script variable.
  instance->GetVariable(&alpha, "_root._alpha", "");
  EXPECT_FLOAT_EQ(static_cast<float>(alpha.GetNumber()), 25.0f);
}

TEST_F(WorldPlacementTest, ABillboardFacesTheCameraAndOnceKeepsItsFirstFacing) {
  ScaleformMovieInstance* instance = Create();
  ScaleformPlacementRequest request;
  request.localSpace = true;
  request.billboardOnce = true;
  instance->SetWorldPlacement(request);
  world_.matrices.camera.m[0][0] = 2.0f;  // an axis of length 2 faces the movie normalised
  Frame(true);
  const float twips = ScaleformWorldPlacement::kWorldUnitsPerTwip;
  EXPECT_FLOAT_EQ(manager().Renderer().worldTransform.m[0][0], twips);
  // Turns the camera's first axis from x to y, so a movie that faced it again would lose its
  // m[0][0].
  world_.matrices.camera.m[0][0] = 0.0f, world_.matrices.camera.m[0][1] = 1.0f;
  Frame(true);
  EXPECT_FLOAT_EQ(manager().Renderer().worldTransform.m[0][0], twips) << "faced on the first frame only";
  // The placement is set again after each change to the request.
  request.billboardOnce = false, request.billboard = true;
  instance->SetWorldPlacement(request);
  Frame(true);
  EXPECT_FLOAT_EQ(manager().Renderer().worldTransform.m[0][1], twips) << "a billboard turns each frame";
  // The billboard flag stays set, so this also shows that attachment to the camera takes
  // precedence. Position and axes now both come from the camera matrix.
  request.cameraAttached = true;  // on the camera: never turned to it
  instance->SetWorldPlacement(request);
  world_.matrices.camera.SetTranslation({1.0f, 2.0f, 3.0f, 0.0f});
  Frame(true);
  EXPECT_EQ(manager().Renderer().worldTransform.m[3][2], 3.0f);
  EXPECT_FLOAT_EQ(manager().Renderer().worldTransform.m[0][1], twips) << "the camera's own axes";
}

TEST_F(WorldPlacementTest, SmoothingStartsWhereTheMovieIsAndFollowsThroughTheSpring) {
  // Kept by reference so the test can move the instance between frames.
  Instance& lamp = Spawn(79, 0.0f, 0.0f, 0.0f);
  packer::ScaleformMovieSource source;
  source.desc.smoothsPosition = 1;
  source.desc.smoothingFrequency = 1.0f, source.desc.smoothingDamping = 1.0f;
  ScaleformMovieInstance* instance = Create(source);
  ScaleformPlacementRequest request;
  request.instanceId = 79;
  instance->SetWorldPlacement(request);
  // The first frame has no earlier position to smooth from, so the movie is placed straight on its
  // target and the spring starts at rest.
  Frame(true);
  EXPECT_EQ(manager().Renderer().worldTransform.m[3][0], 0.0f);
  lamp.position.x = 10.0f;
  Frame(true);
  // One step of dt = 1/30 s from offset -10: v = (0 + 10 w^2 dt) / (1 + 2 w dt + w^2 dt^2).
  const float dt = 1.0f / 30.0f, w = 2.0f * static_cast<float>(M_PI);
  // The spring works on the offset from the target, which is -10 once the lamp has jumped. With
  // these numbers v is about 9.0, so one frame moves the movie by roughly 0.3 of the 10 units.
  const float v = (10.0f * w * w * dt) / (1.0f + 2.0f * w * dt + w * w * dt * dt);
  EXPECT_NEAR(manager().Renderer().worldTransform.m[3][0], 10.0f + (-10.0f + v * dt), 1e-4f);
}

TEST_F(WorldPlacementTest, AFollowObjectMovieIsShownAtItsPointOnThePlayersScreen) {
  Spawn(80, 5.0f, 6.0f, 7.0f);
  // Only the address is used, as the movie's user pointer; the value is never read here.
  int owner = 0;
  ScaleformMovieInstance* instance = Create({}, &owner);
  ScaleformPlacementRequest request;
  request.instanceId = 80;
  request.followObject = true;
  instance->SetWorldPlacement(request);
  EXPECT_FALSE(instance->Is3D()) << "drawn in the 2D pass";
  Frame(false);
  EXPECT_EQ(world_.projected.x, 5.0f);
  // The offset is in screen fractions rather than pixels, and its y runs the other way: 128 gives
  // 0.5 while 112 gives -0.5.
  EXPECT_FLOAT_EQ(manager().Renderer().screenOffsetX, 0.5f);
  EXPECT_FLOAT_EQ(manager().Renderer().screenOffsetY, -0.5f);
  // The projected coordinates stay at 128 and 112, so the offset of 100 can come only from the
  // false return value.
  world_.onScreen = false;
  Frame(false);
  EXPECT_EQ(manager().Renderer().screenOffsetX, 100.0f) << "unseen: moved off the screen";
  EXPECT_EQ(manager().Renderer().screenOffsetY, 100.0f);
}

}  // namespace
}  // namespace zyn::test
