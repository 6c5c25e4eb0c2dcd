// Camera nodes that read and drive the views: project a point through a view's camera, test
// whether a player's camera faces an instance, read a view's active camera data and layer,
// switch camera categories, drive a view's swaying look object and move along a camera
// spline.
//
//   35 CameraGetScreenPos         36 AGCamera_Is_Facing          33 AGCamera_GetCurrentResourceID
//   34 AGCamera_GetCurrentStack   32 CameraEnableCategory        329 WaveShakeNode
//   37 AGCameraEvalCamSpline

#include <algorithm>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraSpline.h"
#include "engine/camera/framing/LookObject.h"
#include "engine/core/math/Quaternion.h"
#include "game/actiongraph/nodes/game/CameraNodesSupport.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/Player.h"

namespace zyn::nodes {

namespace {

/// A view key as graphs give it: below 1 it names view 0.
uint32_t GraphViewKey(int32_t* key) {
  // The clamp is written back to the caller's bound input, so a node that was given -3 holds 0
  // from then on. Without it the cast below would turn -1 into 4294967295.
  if (*key < 1) *key = 0;
  return static_cast<uint32_t>(*key);
}

/// The unit vector along v by the fast reciprocal square root; zero when v has no length.
Vector3 FastUnit(Vector3 v) {
  v.NormalizeOrZero();
  return v;
}

}  // namespace

/// Projects a world point through the camera of a view and tells whether it lies within a
/// radius of a screen point.
class CameraGetScreenPos final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 32;

  CameraGetScreenPos(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 3) {
    BindSignalInput(0);
    BindIntInput(1, &viewKey_, Read<int32_t>(data, 0));
    BindVectorInput(2, point_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
    BindFloatInput(3, &radius_, Read<float>(data, 16));
    BindVectorInput(4, screen_, Read<float>(data, 20), Read<float>(data, 24), Read<float>(data, 28));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const CameraComponent* camera = CameraComponentArray::Get().Find(GraphViewKey(&viewKey_));
    if (camera == nullptr) return;
    Vector3 projected;
    const bool visible = camera->ProjectToScreen(&projected, VectorOf(point_));
    // The position goes out only for a visible point; a hidden one sends just the false flag
    // below, and a missing camera sends nothing at all.
    if (visible) {
      SendVector(*this, 0, projected);
      const float dx = projected.x - screen_[0];
      const float dy = projected.y - screen_[1];
      // Compares squares to avoid a square root, ignoring depth. With radius 0.1, offsets 0.06 and
      // 0.07 give 0.0085 against 0.01 and match. The test is strict, so a radius of 0 never
      // matches.
      if (dx * dx + dy * dy < radius_ * radius_) Signal(*this, 2);
    }
    SendBool(*this, 1, visible);
  }

 private:
  int32_t viewKey_ = 0;
  float point_[3] = {};
  float radius_ = 0.0f;
  float screen_[3] = {};
};

/// Tests whether a player's camera looks towards a target instance.
class AGCamera_Is_Facing final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGCamera_Is_Facing(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &target_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    // Cached handles are dropped before the trigger check, so a new id takes effect even when it
    // is written without a test in the same activation.
    if (Written(*this, 1)) player_.cached = {0, 0};
    if (Written(*this, 2)) target_.cached = {0, 0};
    if (!Written(*this, 0)) return;
    Instance* player = Resolve(*this, player_);
    if (player == nullptr || (player->flags & Instance::kPlayerFlag) == 0 || Player::Of(player) == nullptr) return;
    const Instance* target = Resolve(*this, target_);
    const CameraComponent* camera = CameraOf(player);
    if (target == nullptr || camera == nullptr) return;
    const Matrix& view = camera->OutputState().transform;
    // Row 2 of the camera transform is its view direction and row 3 its position. The result is
    // near 1 straight ahead, 0 at a right angle and negative behind: looking along (0, 0, 1) at a
    // target offset by (3, 0, 4) gives about 0.8. A target exactly at the camera yields a zero
    // vector, so the cosine is 0 and the answer is false.
    const float cosine = Dot3(FastUnit(Row(view, 2)), FastUnit(Minus(target->position, Row(view, 3))));
    SendFloat(*this, 1, cosine);
    SendBool(*this, 0, cosine > 0.0f);
  }

 private:
  AGInstanceRef player_;
  AGInstanceRef target_;
};

/// Reads the camera data a view shows and later tells whether it changed.
class AGCamera_GetCurrentResourceID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGCamera_GetCurrentResourceID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 4) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindIntInput(2, &viewKey_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const CameraComponent* camera = CameraComponentArray::Get().Find(static_cast<uint32_t>(viewKey_));
    if (camera == nullptr) return;
    if (Written(*this, 0)) {
      id_ = 0;
      // Searches from the highest layer down, so the first one holding a camera decides the id.
      // With cameras on layers 1 and 3, layer 3's group id is sent; with none, the id stays 0.
      for (int32_t n = CameraComponent::kLayerCount; n >= 1; --n) {
        if (camera->Layer(n).Top() != nullptr) {
          id_ = static_cast<uint32_t>(camera->Layer(n).groupId);
          break;
        }
      }
      layer_ = camera->GetActiveLayer();
      read_ = true;
      SendUnsigned(*this, 0, id_);
    } else if (Written(*this, 1) && read_) {
      // Compares against the layer remembered at the last read, not the one active now. Layers
      // count from 1, so a remembered 0 is never passed to Layer() and stands for id 0. If the
      // read gave 7 and that layer now holds group 9, output 2 fires; if it still holds 7, output
      // 1 does.
      const uint32_t now = layer_ == 0 ? 0 : static_cast<uint32_t>(camera->Layer(layer_).groupId);
      Signal(*this, now == id_ ? 1 : 2);
    }
  }

 private:
  int32_t viewKey_ = 0;
  uint32_t id_ = 0;
  int32_t layer_ = 0;
  // Guards the compare input: until a first read has filled id_ and layer_, there is nothing to
  // compare with and the input is ignored.
  bool read_ = false;
};

/// Fires the output of an instance camera's active layer, or of every layer that holds a
/// camera.
class AGCamera_GetCurrentStack final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;

  AGCamera_GetCurrentStack(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 6), reportAll_(Flag(data, 8)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (!Written(*this, 1)) return;
    Instance* instance = Resolve(*this, ref_);
    const CameraComponent* camera = CameraOf(instance);
    if (camera == nullptr) return;
    if (!reportAll_) {
      Signal(*this, OutputOf(camera->GetActiveLayer()));
      return;
    }
    if (camera->defaultEntry.controller != nullptr) Signal(*this, 0);
    // Signals go out in ascending order after the default entry's. A default camera plus layers 1
    // and 5 fires outputs 0, 1 and 4; if layers 4 and 5 both hold cameras, output 4 fires twice.
    for (int32_t n = 1; n <= CameraComponent::kLayerCount; ++n) {
      if (camera->Layer(n).Top() != nullptr) Signal(*this, OutputOf(n));
    }
  }

 private:
  // Layers 4 and 5 share the last output.
  static uint32_t OutputOf(int32_t layer) { return static_cast<uint32_t>(std::min(layer, 4)); }

  bool reportAll_;
  AGInstanceRef ref_;
};

/// Clears and sets the three flags of a camera category, and reports them.
class CameraEnableCategory final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  CameraEnableCategory(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 6), category_(Read<uint32_t>(data, 16)) {
    for (uint32_t i = 0; i < 7; ++i) BindSignalInput(i);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Category 0 turns the whole node off, including the report.
    if (reason != kActivateInputWritten || category_ == 0) return;
    // Each flag owns two inputs: the even one clears it, the odd one sets it, so flag 1 uses
    // inputs 2 and 3. Clearing runs first, so the flag ends up set when both are written together.
    for (int32_t flag = 0; flag < 3; ++flag) {
      const auto clear = static_cast<uint32_t>(flag * 2);
      if (Written(*this, clear)) CameraComponentArray::Get().SetCategoryFlag(category_, flag, false);
      if (Written(*this, clear + 1)) CameraComponentArray::Get().SetCategoryFlag(category_, flag, true);
    }
    if (!Written(*this, 6)) return;
    // Read after the changes above, so a report asked for in the same activation shows the new
    // flags. Three outputs fire each time, one per flag: on, off, on gives 1, 2 and 5.
    const CameraCategoryFlags flags = CameraComponentArray::Get().GetCategory(category_);
    Signal(*this, flags.a ? 1 : 0);
    Signal(*this, flags.b ? 3 : 2);
    Signal(*this, flags.c ? 5 : 4);
  }

 private:
  uint32_t category_;
};

/// Makes, resets, feeds and removes the swaying look object of a view from two sample tables
/// of its data.
class WaveShakeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kSamples = 128;
  static constexpr uint32_t kFirstTable = 4;
  static constexpr uint32_t kSecondTable = kFirstTable + kSamples * sizeof(float);
  static constexpr uint32_t kValues = kSecondTable + kSamples * sizeof(float);
  // The record is a count at 0, the tables at 4 and 516, the view key at 1028 and six floats from
  // 1032, which end exactly at 1056.
  static constexpr uint32_t kDataBytes = 1056;
  static_assert(kSecondTable == 516 && kValues == 1028);

  WaveShakeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 11, 1),
        // A count beyond the tables is not valid data: no read may pass them.
        count_(std::min(Read<uint32_t>(data, 0), kSamples)),
        first_(reinterpret_cast<const float*>(data + kFirstTable)),
        second_(reinterpret_cast<const float*>(data + kSecondTable)) {
    for (uint32_t i = 0; i < 4; ++i) BindSignalInput(i);
    BindIntInput(4, &viewKey_, Read<int32_t>(data, kValues));
    // Value i sits on input 5 + i, so value 2 is input 7 and its default comes from offset 1040.
    for (uint32_t i = 0; i < kValueCount; ++i) BindFloatInput(5 + i, &values_[i], Read<float>(data, kValues + 4 + 4 * i));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    CameraComponentArray& cameras = CameraComponentArray::Get();
    const uint32_t key = GraphViewKey(&viewKey_);
    LookObject* look = cameras.FindLookObject(key);
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      if (look == nullptr) look = cameras.CreateLookObject(key);
      if (look != nullptr) Start(*look);
    }
    // Deletion follows creation, so when both inputs are written the view ends up without a look
    // object. The pointer must be cleared here, or the steps below would use the deleted object.
    if (Written(*this, 1)) {
      cameras.DeleteLookObject(key);
      look = nullptr;
    }
    // Values written while no object exists are not lost: they stay in values_, and Start applies
    // all six when an object is next made.
    if (look == nullptr) return;
    // Resets before applying values, so those written in the same activation land on the reset
    // object; the direction is sent last.
    if (Written(*this, 2)) look->Reset();
    for (uint32_t i = 0; i < kValueCount; ++i) {
      if (Written(*this, 5 + i)) Apply(*look, i);
    }
    if (Written(*this, 3)) SendVector(*this, 0, Row(look->rotation, 2));
  }

 private:
  static constexpr uint32_t kValueCount = 6;
  // The order is part of the data layout: it fixes both the input number and the stored offset of
  // each value, so entries cannot be reordered on their own.
  enum Value : uint32_t { kDivisor, kFirstNumerator, kSecondNumerator, kRoll, kFirstScale, kSecondScale };

  void Start(LookObject& look) {
    look.Reset();
    float samples[kSamples];
    // One buffer serves both tables, so each setter must take what it needs during its call. Only
    // the first count_ entries are filled; the rest are uninitialised and must not be read.
    memcpy(samples, first_, count_ * sizeof(float));
    look.SetFirstSignalSamples(count_, samples);
    memcpy(samples, second_, count_ * sizeof(float));
    look.SetSecondSignalSamples(count_, samples);
    for (uint32_t i = 0; i < kValueCount; ++i) Apply(look, i);
  }
  void Apply(LookObject& look, uint32_t value) {
    const float v = values_[value];
    switch (value) {
      // The one value shared by both signals; the others reach a single signal or the object
      // itself.
      case kDivisor:
        look.signals[0].periodA = v;
        look.signals[1].periodA = v;
        break;
      case kFirstNumerator: look.signals[0].periodB = v; break;
      case kSecondNumerator: look.signals[1].periodB = v; break;
      case kRoll: look.rollDegrees = v; break;
      case kFirstScale: look.signals[0].SetScale(v); break;
      case kSecondScale: look.signals[1].SetScale(v); break;
      default: break;
    }
  }

  uint32_t count_;
  // Both tables are pointers into the node's data, not copies, so that data must outlive the node.
  const float* first_;
  const float* second_;
  int32_t viewKey_ = 0;
  float values_[kValueCount] = {};
};

/// Moves along a unit's camera spline over a duration, sending the position and direction.
class AGCameraEvalCamSpline final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  /// The parameter step of the direction's difference.
  static constexpr float kDirectionStep = 0.001f;

  AGCameraEvalCamSpline(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 4), unitId_(Read<uint16_t>(data, 20)), index_(Read<int32_t>(data, 24)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(2, &duration_, Read<float>(data, 0));
    BindFloatInput(3, &time_, Read<float>(data, 4));
    BindVectorInput(4, point_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
  }
  ~AGCameraEvalCamSpline() override { spline_.Release(); }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      // A negative index asks for no spline instead of being cast to a huge unsigned one.
      spline_.Set(index_ >= 0 ? GetUnitCameraSpline(unitId_, static_cast<uint32_t>(index_)) : nullptr);
    } else if (reason == kActivateInputWritten) {
      // Stop is handled first and returns, so it wins over a start written with it and works even
      // without a spline. There is no resume: starting again goes back to time 0.
      if (Written(*this, 1)) {
        StopUpdates();
        return;
      }
      if (spline_.PointCount() == 0) return;
      if (Written(*this, 0)) {
        elapsed_ = 0.0f;
        StartUpdates();
      }
      // Jumps to a given time, capped at the duration, without touching elapsed_, so a running
      // move carries on from its own time.
      if (Written(*this, 3)) Evaluate(std::min(time_, duration_));
      if (Written(*this, 4)) {
        Vector3 onPath;
        // The spline answers with a parameter, scaled here to a time: 0.25 with a duration of 8
        // sends 2.
        SendFloat(*this, 3, spline_.NearestParameter(VectorOf(point_), &onPath) * duration_);
      }
    } else if (reason == kActivateUpdate && spline_.PointCount() != 0) {
      elapsed_ += FrameMultiplier(false) * kSecondsPerFrame;
      if (elapsed_ < duration_) {
        Evaluate(elapsed_);
        return;
      }
      Signal(*this, 2);
      // Evaluates at the duration itself, not the overshot elapsed time, so the move ends exactly
      // at parameter 1. Output 2 has already fired when this last position is sent.
      Evaluate(duration_);
      StopUpdates();
    }
  }

 private:
  void Evaluate(float t) {
    // A zero duration maps to the end of the path, which also avoids dividing by zero.
    const float u = duration_ != 0.0f ? t / duration_ : 1.0f;
    const Vector3 at = spline_.Evaluate(u);
    SendVector(*this, 0, at);
    // At the end there is no path ahead, so the difference is taken backwards, from 0.999 to 1; at
    // 0.5 it runs from 0.5 to 0.501. Both point along the travel, and coinciding samples send a
    // zero direction.
    const Vector3 direction = u >= 1.0f ? Minus(at, spline_.Evaluate(u - kDirectionStep))
                                        : Minus(spline_.Evaluate(u + kDirectionStep), at);
    SendVector(*this, 1, FastUnit(direction));
  }

  int32_t unitId_;
  int32_t index_;
  float duration_ = 0.0f;
  float time_ = 0.0f;
  float point_[3] = {};
  float elapsed_ = 0.0f;
  CameraSpline spline_;
};

namespace {

// Initialising this array runs the Add calls at static initialisation, tying each class to its
// type number; a new node class needs its own entry.
const int32_t kCameraViewRegistered[] = {
    Add<CameraGetScreenPos>(35),
    Add<AGCamera_Is_Facing>(36),
    Add<AGCamera_GetCurrentResourceID>(33),
    Add<AGCamera_GetCurrentStack>(34),
    Add<CameraEnableCategory>(32),
    Add<WaveShakeNode>(329),
    Add<AGCameraEvalCamSpline>(37),
};

}  // namespace

}  // namespace zyn::nodes
