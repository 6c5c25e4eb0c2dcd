// The player's camera through her camera component: what the stick's frame reads of it, the
// free mode the skew-gravity cheat switches, her render view, the recoil's blends of the
// active controller, and the stick's four frame modes against a real camera component.
#include "engine/camera/components/PlayerCameraComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/controllers/FreeCameraController.h"
#include "game/player/Player.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/engine/camera/CameraFixture.h"

namespace zyn::camera_test {

namespace player_camera_test {

constexpr float kTolerance = 1e-4f;
constexpr float kStep = 1.0f / 30.0f;
constexpr float kPiValue = 3.14159265f;

/// A camera standing where the test puts it, turned about Z by its yaw (looking along +Y at
/// yaw 0), writing its heading, field of view and focus distance.
class PosedController final : public ICameraController {
 public:
  void Update(float, CameraShakePlayer*) override {
    state->position = position;
    state->orientation = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, yaw);
    state->fieldOfView = fieldOfView;
    state->focusDistance = focus;
    state->heading = yaw;
    state->Finalize(nullptr);
  }
  // Its own pitch and yaw targets, as the recoil blends them.
  float GetPitch() const override { return pitchTarget; }
  float GetYaw() const override { return yawTarget; }
  float GetCurrentPitch() const override { return currentPitch; }
  void SetPitch(float value, float time, int32_t curve) override {
    pitchTarget = value;
    blends.push_back({value, time, static_cast<float>(curve)});
  }
  void SetYaw(float value, float time, int32_t curve) override {
    yawTarget = value;
    blends.push_back({value, time, static_cast<float>(curve)});
  }
  Vector3 position = {};
  float yaw = 0.0f;
  float fieldOfView = 0.7f;
  float focus = 0.0f;
  float pitchTarget = 0.0f;
  float yawTarget = 0.0f;
  float currentPitch = 0.0f;
  std::vector<std::array<float, 3>> blends;  ///< value, time, curve
};

/// A render device with a current scene at the test's near distance.
class SceneViews final : public CameraRenderServices {
 public:
  float GetNearPlane(int32_t) override { return 1.0f; }
  float GetFarPlane(int32_t) override { return 1000.0f; }
  float GetAspectRatio(int32_t) override { return 1.0f; }
  void StopViewShakes(uint32_t) override {}
  bool GetSceneNearDistance(float* out) override {
    *out = nearDistance;
    return true;
  }
  float nearDistance = 12.0f;
};

/// One player, playing on view 0 with her own controls.
class OnePlayer final : public CameraPlayers {
 public:
  uint32_t Count() override { return 1; }
  CameraPlayer Get(uint32_t) override { return player; }
  bool IsLookInverted(bool) override { return false; }
  bool FindTargetingEntry(InstanceHandle, uint32_t*) override { return false; }
  CameraPlayer player;
};

class PlayerCameraTest : public CameraFixture {
 protected:
  /// A player instance whose component (shown in view 0) has a posed default camera,
  /// updated once.
  CameraComponent* Posed(Instance& owner, bool inView = true) {
    CameraComponent* c = Component(owner, inView, 0);
    camera = new PosedController();
    c->SetDefaultController(owner.handle, camera);
    c->Update(kStep, kStep);
    return c;
  }

  PlayerCameraService& service = GetComponentPlayerCamera();
  PosedController* camera = nullptr;
};

TEST_F(PlayerCameraTest, TheViewIsTheComponentsCameraAndNoneWithoutOne) {
  Instance& hero = Owner(41, true);
  PlayerCameraView view;
  EXPECT_FALSE(service.GetView(hero, &view)) << "no component and no pending data";

  CameraComponent* c = Posed(hero);
  camera->position = {10.0f, 20.0f, 30.0f, 0.0f};
  camera->yaw = 0.5f;
  camera->focus = 100.0f;
  c->Update(kStep, kStep);
  ASSERT_TRUE(service.GetView(hero, &view));
  EXPECT_EQ(std::memcmp(&view.world, &c->baseState.transform, sizeof(Matrix)), 0);
  EXPECT_EQ(std::memcmp(&view.view, &c->baseState.viewTransform, sizeof(Matrix)), 0);
  // The view axis (row 2) and the point it follows 100 units along it.
  EXPECT_NEAR(view.world.m[2][0], -std::sin(0.5f), kTolerance);
  EXPECT_NEAR(view.world.m[2][1], std::cos(0.5f), kTolerance);
  EXPECT_NEAR(view.reference.x, 10.0f - 100.0f * std::sin(0.5f), 1e-3f);
  EXPECT_NEAR(view.reference.y, 20.0f + 100.0f * std::cos(0.5f), 1e-3f);
  EXPECT_NEAR(view.reference.z, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(view.fieldOfView, 0.7f);
  EXPECT_FLOAT_EQ(view.yaw, 0.5f);
  EXPECT_FLOAT_EQ(view.nearDistance, kNoSceneNearDistance) << "no render scene";

  SceneViews scene;
  ScopedService<CameraRenderServices> useScene(CameraRenderServicesSlot(), scene);
  ASSERT_TRUE(service.GetView(hero, &view));
  EXPECT_FLOAT_EQ(view.nearDistance, 12.0f) << "the current scene's near distance";
}

TEST_F(PlayerCameraTest, TheTurningReadsAreTheActiveControllersOwnState) {
  Instance& hero = Owner(43, true);
  PlayerCameraState read;
  PlayerCameraReads& reads = GetComponentPlayerCameraReads();
  EXPECT_FALSE(reads.Read(hero, &read)) << "no component and no pending data";

  CameraComponent* c = Posed(hero);
  camera->position = {1.0f, 2.0f, 3.0f, 0.0f};
  camera->yaw = -0.75f;
  c->Update(kStep, kStep);
  ASSERT_TRUE(reads.Read(hero, &read));
  EXPECT_NEAR(read.yaw, -0.75f, kTolerance) << "the heading of its orientation";
  EXPECT_NEAR(read.pitch, 0.0f, kTolerance);
  EXPECT_FLOAT_EQ(read.position.y, 2.0f);
  EXPECT_NEAR(read.viewDirection.x, std::sin(0.75f), kTolerance) << "its view axis";
  EXPECT_NEAR(read.viewDirection.y, std::cos(0.75f), kTolerance);
  EXPECT_EQ(read.kind, ICameraController::kNoKind);
  EXPECT_FLOAT_EQ(read.aimAngle, 0.0f) << "only the aim camera has a second angle";
}

TEST_F(PlayerCameraTest, TheRecoilBlendsTheActiveControllersOwnPitchAndYaw) {
  Instance& hero = Owner(44, true);
  PlayerRecoilRig& rig = GetComponentPlayerRecoilRig();
  float pitch = 5.0f;
  float yaw = 5.0f;
  EXPECT_FALSE(rig.Angles(hero, &pitch, &yaw)) << "no component and no pending data";
  EXPECT_FALSE(rig.AimSample(hero, 0, &pitch));
  rig.SetPitch(hero, 1.0f, 0.1f, 2);
  EXPECT_EQ(pitch, 5.0f);

  Posed(hero);
  camera->pitchTarget = 0.2f;
  camera->yawTarget = -0.4f;
  camera->currentPitch = 0.15f;
  ASSERT_TRUE(rig.Angles(hero, &pitch, &yaw));
  EXPECT_FLOAT_EQ(pitch, 0.2f);
  EXPECT_FLOAT_EQ(yaw, -0.4f);
  rig.SetPitch(hero, 0.3f, 0.1f, 2);
  rig.SetYaw(hero, -0.5f, 0.25f, 3);
  ASSERT_EQ(camera->blends.size(), 2u);
  EXPECT_EQ(camera->blends[0], (std::array<float, 3>{0.3f, 0.1f, 2.0f}));
  EXPECT_EQ(camera->blends[1], (std::array<float, 3>{-0.5f, 0.25f, 3.0f}));
  ASSERT_TRUE(rig.AimSample(hero, 0, &pitch));
  EXPECT_FLOAT_EQ(pitch, 0.15f) << "her aim follows the camera's current pitch";
  EXPECT_FLOAT_EQ(rig.AimBoneAxisZ(hero), 1.0f) << "upright";
}

TEST_F(PlayerCameraTest, TheFreeModeFliesFromTheCameraWithHerControlsAndOnlyItsPopGivesHerCameraBack) {
  Instance& hero = Owner(42, true);
  CameraComponent* c = Posed(hero);
  camera->position = {5.0f, 6.0f, 7.0f, 0.0f};
  c->Update(kStep, kStep);
  ScriptedControls hers;
  OnePlayer players;
  players.player.instance = hero.handle;
  players.player.controls = &hers;
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), players);

  service.SetFreeMode(hero, true);
  service.SetFreeMode(hero, true);  // the cheat's camera step runs each time it is sent
  ASSERT_TRUE(c->IsInFreeMode());
  EXPECT_EQ(c->Layer(5).Count(), 1u) << "pushed once";
  EXPECT_EQ(c->GetActiveLayer(), 5);
  auto* free = static_cast<FreeCameraController*>(c->GetActiveController());
  EXPECT_EQ(free->input, &hers) << "bound to her own controls";
  EXPECT_FLOAT_EQ(free->position.x, 5.0f) << "starts where the camera was";
  EXPECT_FLOAT_EQ(free->position.z, 7.0f);
  EXPECT_FLOAT_EQ(c->Layer(5)[0].weight.duration, 0.4f);
  EXPECT_EQ(c->Layer(5)[0].weight.curve, kBlendEaseInOut);

  service.SetFreeMode(hero, false);
  EXPECT_FALSE(c->IsInFreeMode());
  EXPECT_EQ(c->GetActiveLayer(), 0) << "her own camera again";
  EXPECT_TRUE(c->Layer(5)[0].IsFadingOut());
  EXPECT_FALSE(c->SetNormalMode()) << "nothing left to pop";

  // A cinematic's camera on top is not the free mode's: the normal mode leaves it.
  const CameraDataHeader* dummy = Place(kDummyId + 0x200, Source(kCameraKindDummy));
  ASSERT_TRUE(c->PushCameraData(dummy, nullptr));
  service.SetFreeMode(hero, false);
  EXPECT_EQ(c->GetActiveController()->GetKind(), 5);
}

TEST_F(PlayerCameraTest, HerViewCarriesHerCameraAndTheNoneViewDropsIt) {
  CameraComponentArray& cameras = CameraComponentArray::Get();
  Instance& hero = Owner(43, true);
  CameraComponent* c = Posed(hero);
  ASSERT_EQ(cameras.Find(0), c);
  const CameraView* zero = cameras.FindView(0);
  service.BindView(hero, Player::kNoView, 0);
  EXPECT_EQ(cameras.FindView(0), zero);
  EXPECT_EQ(zero->sources.Count(), 1u) << "already feeding view 0: nothing changes";

  service.BindView(hero, 0, 2);
  EXPECT_EQ(cameras.FindView(0), nullptr) << "the old view went with its only source";
  EXPECT_EQ(cameras.Find(2), c);
  EXPECT_EQ(c->viewIndex, 2);

  service.BindView(hero, 2, Player::kNoView);
  EXPECT_EQ(cameras.ViewCount(), 0u);
  EXPECT_EQ(c->isViewSource, 0);

  Instance& nobody = Owner(44, true);
  service.BindView(nobody, Player::kNoView, 0);  // no component: nothing to show
  EXPECT_EQ(cameras.ViewCount(), 0u);
}

TEST_F(PlayerCameraTest, SetViewGoesThroughTheInstalledCamera) {
  ScopedService<PlayerCameraService> use(PlayerCameraServiceSlot(), service);
  Instance& hero = Owner(45, true);
  CameraComponent* c = Posed(hero, false);
  Player player(nullptr);
  player.instance = &hero;
  player.SetView(1);
  EXPECT_EQ(player.viewIndex, 1);
  EXPECT_EQ(CameraComponentArray::Get().Find(1), c);
  player.SetView(Player::kNoView);
  EXPECT_EQ(CameraComponentArray::Get().ViewCount(), 0u);
  player.instance = nullptr;
}

// The stick of a player whose camera component is real, read through the installed service.
class StickCameraTest : public PlayerCameraTest {
 protected:
  StickCameraTest() {
    Posed(hero);
    stick.SetFrameRows({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {});
  }
  /// Applies a frame of the mode with the two framed directions from the frame pivot.
  void Frame(uint8_t mode, const StickFrameVector& axis1, const StickFrameVector& axis2) {
    StickFrameDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.mode = mode;
    desc.axis1 = axis1;
    desc.axis2 = axis2;
    desc.pivot1FromFrame = desc.pivot2FromFrame = 1;
    stick.SetFrame(&desc);
  }
  /// The camera moved and turned, then updated.
  void Pose(const Vector3& position, float yaw) {
    camera->position = position;
    camera->yaw = yaw;
    CameraComponentArray::Get().FindOrCreate(hero.handle, false)->Update(kStep, kStep);
  }
  StickDirection ClassOf(float x, float y) {
    stick.live.x = x;
    stick.live.y = y;
    stick.live.magnitude = 1.0f;
    stick.Classify(true);
    return stick.live.direction;
  }

  Instance& hero = Owner(46, true);
  ScopedService<PlayerCameraService> use{PlayerCameraServiceSlot(), service};
  PlayerStickInput stick{&hero, 0};
};

TEST_F(StickCameraTest, TheWorldFrameIgnoresTheCameraButTheHeadingsNeedIt) {
  Frame(StickFrameDesc::kModeWorld, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  for (const float yaw : {0.0f, kPiValue / 2.0f}) {
    Pose({}, yaw);
    EXPECT_EQ(ClassOf(0.0f, -1.0f), StickDirection::kAlongForward) << yaw;
    EXPECT_EQ(ClassOf(1.0f, 0.0f), StickDirection::kAlongSide) << yaw;
  }
  // Stick 0 pushed right with the reference heading at pi: its world heading is pi/2.
  stick.SetReferenceHeading(kPiValue, false);
  stick.raw[0] = 1.0f;
  stick.ShapeStick();
  EXPECT_NEAR(stick.live.heading, kPiValue / 2.0f, kTolerance);
  // The frozen frame takes the camera's yaw.
  Pose({}, 0.5f);
  stick.FreezeFrame();
  EXPECT_NEAR(stick.live.frozenOffset, 0.5f, kTolerance);
}

TEST_F(StickCameraTest, TheFramedDirectionsTurnWithTheCamerasViewAxis) {
  Frame(StickFrameDesc::kModeFramed, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
  Pose({}, 0.0f);  // looking along +Y, the first framed direction
  EXPECT_EQ(ClassOf(0.0f, -1.0f), StickDirection::kAlongForward);
  Pose({}, kPiValue / 2.0f);  // looking along -X: the same push runs against the side axis
  EXPECT_EQ(ClassOf(0.0f, -1.0f), StickDirection::kAgainstSide);
  EXPECT_EQ(ClassOf(1.0f, 0.0f), StickDirection::kAlongForward);
}

TEST_F(StickCameraTest, TheScreenAxesAreTheFramedDirectionsAsTheCameraSeesThem) {
  // World +X as the forward axis, world up as the side axis, both from the origin.
  Frame(StickFrameDesc::kModeScreen, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
  Pose({0.0f, -1000.0f, 0.0f, 0.0f}, 0.0f);  // +X runs right on screen, up runs up
  struct Case {
    float x, y;
    StickDirection expected;
  };
  const Case ahead[] = {{1.0f, 0.0f, StickDirection::kAlongForward},
                        {-1.0f, 0.0f, StickDirection::kAgainstForward},
                        {0.0f, -1.0f, StickDirection::kAlongSide},
                        {0.0f, 1.0f, StickDirection::kAgainstSide}};
  for (const Case& c : ahead) EXPECT_EQ(ClassOf(c.x, c.y), c.expected) << c.x << ", " << c.y;
  EXPECT_NEAR(stick.forwardAxis.x, 1.0f, kTolerance);
  EXPECT_NEAR(stick.sideAxis.y, -1.0f, kTolerance);
  // From the other side +X runs left on screen.
  Pose({0.0f, 1000.0f, 0.0f, 0.0f}, kPiValue);
  EXPECT_EQ(ClassOf(1.0f, 0.0f), StickDirection::kAgainstForward);
  EXPECT_NEAR(stick.forwardAxis.x, -1.0f, kTolerance);
}

TEST_F(StickCameraTest, ClassificationOffLeavesClassAndHeadingAlone) {
  Frame(StickFrameDesc::kModeOff, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  stick.live.direction = StickDirection::kAgainstSide;
  stick.frameHeading = 1.25f;
  EXPECT_EQ(ClassOf(0.0f, -1.0f), StickDirection::kAgainstSide);
  EXPECT_FLOAT_EQ(stick.frameHeading, 1.25f);
}

}  // namespace player_camera_test
}  // namespace zyn::camera_test
