// Nodes that read the pads' sticks: a stick's angle turned into a world direction through a
// camera, a stick held in a zone of angles and deflections, and the turning of a stick
// tracked frame by frame.
//
//   85 StickToWorld    87 StickZone    89 AGInput_StickRotateTracker

#include "engine/core/math/Quaternion.h"
#include "game/actiongraph/nodes/game/CameraNodesSupport.h"
#include "game/actiongraph/nodes/game/InputNodesSupport.h"

namespace zyn::nodes {

namespace {

constexpr float kFullCircleDegrees = 360.0f;

/// A device's left (axes 0, 1) or right (axes 2, 3) stick.
void ReadStick(GraphInput& input, int32_t device, bool left, float* x, float* y) {
  *x = input.AxisValue(device, left ? kLeftStickX : kRightStickX);
  *y = input.AxisValue(device, left ? kLeftStickY : kRightStickY);
}

/// A camera's view direction (the third row of its transform) and the axis its stick turns
/// about (the negated up vector: the second row).
void CameraStickFrame(const CameraComponent& camera, Vector3* view, Vector3* axis) {
  const Matrix& transform = camera.OutputState().transform;
  *view = Row(transform, 2);
  *axis = Row(transform, 1);
}

}  // namespace

/// Sends a stick's angle and deflection, and its direction in the world as seen through an
/// instance's camera.
class StickToWorld final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  StickToWorld(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 4, 3) {
    BindSignalInput(0);
    BindIntInput(1, &pad_, Read<int32_t>(data, 0));
    BindBoolInput(2, &left_, Flag(data, 4));
    BindUnsignedInput(3, &camera_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 3)) camera_.cached = {0, 0};
    if (!Written(*this, 0)) return;
    float x = 0.0f;
    float y = 0.0f;
    ReadStick(GameInput(), PadDevice(pad_), left_ != 0, &x, &y);
    const float m = StickMagnitude(x, y);
    if (!(m > 0.0f)) return;
    const float angle = StickAngle(x, y, m);
    SendFloat(*this, 1, angle * kRadiansToDegrees);
    SendFloat(*this, 2, m);
    const CameraComponent* camera = CameraOf(Resolve(*this, camera_));
    if (camera == nullptr) return;
    Vector3 view;
    Vector3 axis;
    CameraStickFrame(*camera, &view, &axis);
    SendVector(*this, 0, QuaternionRotate(Quaternion::FromAxisAngle(axis, angle), view));
  }

 private:
  int32_t pad_ = 1;
  uint8_t left_ = 1;
  AGInstanceRef camera_;
};

/// Reports while a player's stick lies in a zone of angles (optionally relative to where the
/// camera looks from the player's facing) and of deflections.
class StickZone final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 23;

  StickZone(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 4),
        left_(Flag(data, 20)),
        relativeToCamera_(Flag(data, 21)),
        active_(!Flag(data, 22)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 0));
    BindFloatInput(3, &zoneStart_, Read<float>(data, 4));
    BindFloatInput(4, &zoneEnd_, Read<float>(data, 8));
    BindFloatInput(5, &minimum_, Read<float>(data, 12));
    BindFloatInput(6, &maximum_, Read<float>(data, 16));
    if (active_) StartUpdates();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 2)) ref_.cached = {0, 0};
      if (Written(*this, 0)) {
        if (zoneStart_ < 0.0f) zoneStart_ += kFullCircleDegrees;
        if (zoneEnd_ < 0.0f) zoneEnd_ += kFullCircleDegrees;
        StartUpdates();
        active_ = true;
        Check();
      } else if (Written(*this, 1)) {
        StopUpdates();
        active_ = false;
      }
    } else if (reason == kActivateUpdate && active_) {
      Check();
    }
  }

 private:
  static float ZoneAngle(float* angle) {
    if (*angle < 0.0f) *angle += kFullCircleDegrees;
    if (*angle > kFullCircleDegrees) *angle = kFullCircleDegrees;
    return *angle;
  }
  // The signed angle in degrees from the camera's view direction to the player's facing.
  static float CameraOffset(Instance& player, const CameraComponent& camera) {
    Vector3 facing = QuaternionRotate(player.GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
    Vector3 view;
    Vector3 axis;
    CameraStickFrame(camera, &view, &axis);
    facing.NormalizeOrZero();
    view.NormalizeOrZero();
    const float offset = SafeAcos(Dot3(view, facing)) * kRadiansToDegrees;
    return Cross(view, facing).z < 0.0f ? -offset : offset;
  }

  void Check() {
    Instance* instance = Resolve(*this, ref_);
    const Player* player = FlaggedPlayer(instance);
    if (player == nullptr) return;
    float x = 0.0f;
    float y = 0.0f;
    ReadStick(GameInput(), player->GetInputDeviceIndex(), left_, &x, &y);
    const float m = StickMagnitude(x, y);
    bool inZone = false;
    if (m > 0.0f) {
      float radians = StickAngle(x, y, m);
      if (radians < 0.0f) radians += kStickTwoPi;
      float degrees = radians * kRadiansToDegrees;
      if (minimum_ < m && m < maximum_) {
        if (relativeToCamera_) {
          if (const CameraComponent* camera = CameraOf(instance)) {
            degrees -= CameraOffset(*instance, *camera);
            if (degrees < 0.0f) degrees += kFullCircleDegrees;
            else if (degrees > kFullCircleDegrees) degrees -= kFullCircleDegrees;
          }
        }
        const float a = ZoneAngle(&zoneStart_);
        const float b = ZoneAngle(&zoneEnd_);
        inZone = b > a ? (a < degrees && degrees < b) : (degrees > a || degrees < b);
        if (inZone) {
          Signal(*this, 0);
          SendFloat(*this, 2, degrees);
          SendFloat(*this, 3, m);
        }
      }
    }
    SendBool(*this, 1, inZone);
  }

  bool left_;
  bool relativeToCamera_;
  bool active_;
  AGInstanceRef ref_;
  float zoneStart_ = 0.0f;
  float zoneEnd_ = 0.0f;
  float minimum_ = 0.0f;
  float maximum_ = 0.0f;
};

/// Tracks how far a stick turns while it is deflected: the turn of each frame, the total and
/// the total in turns.
class AGInput_StickRotateTracker final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  AGInput_StickRotateTracker(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 5),
        right_(Read<uint32_t>(data, 0) != 0),
        radians_(Read<uint32_t>(data, 4) != 0),
        minimum_(Read<float>(data, 8)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindIntInput(2, &pad_, Read<int32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 0)) StartUpdates();
      if (Written(*this, 1)) {
        StopUpdates();
        Reset();
      }
    } else if (reason == kActivateUpdate) {
      Track();
    }
  }

 private:
  void Reset() {
    if (!tracking_) return;
    last_ = 0.0f;
    total_ = 0.0f;
    tracking_ = false;
    Signal(*this, 1);
  }
  void Track() {
    GraphInput& input = GameInput();
    const int32_t device = PadDevice(pad_);
    const float x = input.RawAxisValue(device, right_ ? kRightStickX : kLeftStickX);
    const float y = input.RawAxisValue(device, right_ ? kRightStickY : kLeftStickY);
    const float m = StickMagnitude(x, y);
    if (!(m >= minimum_)) {
      Reset();
      return;
    }
    float angle = 0.0f;
    if (m != 0.0f) angle = x > 0.0f ? SafeAsin(y / m) + kStickHalfPi : SafeAsin(-y / m) - kStickHalfPi;
    if (!tracking_) {
      last_ = angle;
      tracking_ = true;
      Signal(*this, 0);
    }
    float step = angle - last_;
    if (step > kStickPi) step -= kStickTwoPi;
    else if (step < -kStickPi) step += kStickTwoPi;
    total_ += step;
    last_ = angle;
    const float scale = radians_ ? 1.0f : kRadiansToDegrees;
    SendFloat(*this, 2, step * scale);
    SendFloat(*this, 3, total_ * scale);
    SendFloat(*this, 4, total_ / kStickTwoPi);
  }

  bool right_;
  bool radians_;
  float minimum_;
  int32_t pad_ = 1;
  bool tracking_ = false;
  float last_ = 0.0f;
  float total_ = 0.0f;
};

namespace {

const int32_t kInputStickRegistered[] = {
    Add<StickToWorld>(85),
    Add<StickZone>(87),
    Add<AGInput_StickRotateTracker>(89),
};

}  // namespace

}  // namespace zyn::nodes
