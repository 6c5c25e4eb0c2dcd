#pragma once
// The camera tests' world: live instances, camera data placed as design data by the packer's
// writer, an empty camera component array and steady frame steps; everything is put back
// at the end.

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/instance/Instance.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/SectionFormat.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/CameraDataWriter.h"

namespace zyn::camera_test {

/// Frame steps the test sets (in 30 Hz frames).
class SteadyShell final : public CameraShellServices {
 public:
  float GameFrameStep() override { return gameStep; }
  float RealFrameStep() override { return realStep; }
  uint32_t GameTimeMs() override { return 0; }
  uint32_t FrameTimeMs() override { return 0; }
  bool IsKeyboardMouseActive() override { return false; }
  float PlayerMoveStickMagnitude(const Instance&) override { return 0.0f; }
  float DisplayAspectRatio() override { return displayAspect; }
  float gameStep = 1.0f;
  float displayAspect = 1.0f;
  float realStep = 1.0f;
};

/// A controller that records what the component asks of it and writes a fixed position.
class RecordingController final : public ICameraController {
 public:
  explicit RecordingController(float x = 0.0f) : x_(x) {}
  int32_t GetKind() const override { return kind; }
  void Update(float dt, CameraShakePlayer*) override {
    ++updates;
    lastDt = dt;
    state->position = {x_, 0.0f, 0.0f, 0.0f};
    state->orientation = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, turn);
    state->Finalize(nullptr);
  }
  void AdoptState(const HandOverOptions*, HandOverResult* result) override {
    ++adoptions;
    adoptedX = state->position.x;
    if (reportChange) *result = report;
  }
  void SetPitchInputBlocked(uint8_t value) override { pitchBlocked = value; }
  /// Where the next updates put the camera.
  void MoveTo(float x) { x_ = x; }

  int32_t kind = kNoKind;
  float turn = 0.0f;  ///< heading it writes, radians
  int32_t updates = 0;
  float lastDt = -1.0f;
  int32_t adoptions = 0;
  float adoptedX = 0.0f;
  uint8_t pitchBlocked = 0;
  bool reportChange = false;
  HandOverResult report;

 private:
  float x_;
};

/// Controls that answer what the test sets: action values by number, the look stick's
/// direction, the sticks' magnitude and whether camera input is blocked.
class ScriptedControls final : public PlayerControls {
 public:
  static constexpr int32_t kActions = 300;
  float ActionValue(int32_t action) const override {
    return action >= 0 && action < kActions ? values[action] : 0.0f;
  }
  Vector3 ActionVector(int32_t action) const override {
    return action == kActionLookStickDirection ? lookDirection : Vector3{};
  }
  float StickMagnitude(int32_t) const override { return magnitude; }
  uint8_t ActivityFlags() const override { return 0; }
  bool IsCameraInputBlocked() const override { return blocked; }
  void SetPad(int32_t, bool) override {}
  int32_t Pad() const override { return 0; }
  void Update() override {}
  bool IsButtonPressed(int32_t) const override { return false; }
  bool IsButtonHeld(int32_t button) const override { return held.count(button) != 0; }
  float Axis(int32_t) const override { return 0.0f; }
  /// The look stick pushed to a magnitude in a direction.
  void SetLookStick(float stickMagnitude, const Vector3& direction) {
    values[kActionLookStickMagnitude] = stickMagnitude;
    magnitude = stickMagnitude;
    lookDirection = direction;
  }

  float values[kActions] = {};
  Vector3 lookDirection = {};
  float magnitude = 0.0f;
  bool blocked = false;
  std::set<int32_t> held;  ///< buttons held down
};

class CameraFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kFreeId = 0xCA0001;
  static constexpr uint32_t kDummyId = 0xCA0002;
  static constexpr uint32_t kAnchoredId = 0xCA0003;
  static constexpr uint32_t kUnknownKindId = 0xCA0004;  // a kind outside the controller table

  CameraFixture() { CameraComponentArray::Get().Clear(); }
  ~CameraFixture() override { CameraComponentArray::Get().Clear(); }

  /// Places a camera data record under its id.
  const CameraDataHeader* Place(uint32_t id, const packer::CameraDataSource& source) {
    const std::vector<uint8_t> bytes = packer::WriteCameraData(source);
    bool existed = false;
    const auto size = static_cast<uint32_t>(bytes.size());
    designData.AllocateTyped(id, 41, 0, size, &existed);
    std::memcpy(designData.GetData(static_cast<ResolveHandle>(id)), bytes.data(), size);
    designData.Construct(static_cast<ResolveHandle>(id), ResolveSectionRecord{});
    return FindCameraData(id);
  }
  static packer::CameraDataSource Source(uint32_t kind, bool showInView = false, uint32_t viewKey = 0) {
    packer::CameraDataSource source;
    source.kind = kind;
    source.showInView = showInView;
    source.viewKey = viewKey;
    return source;
  }
  /// A live instance; a player object when asked.
  Instance& Owner(uint32_t uniqueId, bool player = false) {
    Instance& instance = world.Add(uniqueId);
    if (player) instance.objectData = &playerObject_;
    return instance;
  }
  /// A component with a dummy default camera.
  CameraComponent* Component(Instance& owner, bool showInView = false, uint32_t viewKey = 0) {
    const CameraDataHeader* data = Place(kDummyId + (showInView ? 0x100 + viewKey : 0),
                                         Source(kCameraKindDummy, showInView, viewKey));
    return CameraComponentArray::Get().RegisterCameraData(owner.handle, data);
  }
  /// Pushes a recording controller on a layer (1-5) with an instant weight.
  static RecordingController* PushRecording(CameraComponent& c, int32_t layer, int32_t groupId, float time = 0.0f,
                                            float x = 0.0f) {
    auto* controller = new RecordingController(x);
    HandOverOptions options;
    options.time = time;
    HandOverResult result;
    c.Layer(layer).Push(CameraStackEntry::Owning(controller, groupId, c.baseState), options, &result);
    c.Layer(layer).groupId = groupId;
    return controller;
  }

  ::test::InstanceWorld world;
  DTPDataSection designData;
  zyn::test::ScopedSectionHandler designHandler{7, &designData};
  SteadyShell shell;
  ScopedService<CameraShellServices> useShell{CameraShellServicesSlot(), shell};

 private:
  ObjectData playerObject_ = [] {
    ObjectData data;
    data.flagWord = ObjectData::kPlayerObject;
    return data;
  }();
};

}  // namespace zyn::camera_test
