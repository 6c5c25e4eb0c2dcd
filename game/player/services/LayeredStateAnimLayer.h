#pragma once
// A layer of her layered animation player as her state controls drive it: a state's animation
// command plays on it (an animation, a request row or a program of her set), and the state
// control's speed, frame, mirror, blend-input, weight and motion-target calls read and write the
// layer itself. Frames and lengths are the layer's time units (hundredths of a frame). What the
// layered player keeps no record of answers as absent: no motion mode byte and no bone offsets
// (the graph-driven owners' reads).
//
//   if (zyn::StateAnimLayer* layer = zyn::LayeredStateAnimLayer::Of(*instance, 0))
//     layer->ExecuteCommand(1, 2, nullptr);   // plays request row 2

#include <cstdint>

#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

class AnimLayer;
class Instance;

class LayeredStateAnimLayer final : public StateAnimLayer {
 public:
  /// The most layers one owner's state controls drive at once.
  static constexpr uint32_t kLayers = 4;

  /// Layer `index` of the owner's layered player as a state-control layer; null when the owner
  /// has no layered player or fewer layers. Main thread only: the object serves until the next
  /// call for the same index.
  static StateAnimLayer* Of(Instance& owner, uint32_t index);

  void ExecuteCommand(uint16_t kind, int16_t argument, const void* parameter) override;
  void SetChannelSpeed(float speed) override;
  float Length() override;
  float CurrentFrame() override;
  bool Flag20() override;
  void SetFlag20(bool on) override;
  float Parameter(uint32_t which) override;
  void SetParameter(uint32_t which, float value) override;
  bool HasActiveMotion() override;
  void SetChannelFlag8(bool on) override;
  void ReturnToDefault(float blendSeconds) override;
  void PlayDefaultAnimation(float blend) override;
  float Weight() override;
  float WeightRate() override;
  void SetTargetWeight(float weight, float rate) override;
  uint8_t MotionMode() override { return 0; }
  int32_t CurrentAnimIndex() override;
  Vector3 BoneOffsetAt(int32_t, float) override { return {}; }
  Vector3 RootTranslation() override;
  void SetRootTarget(const Quaternion& rotation, const Vector3& position, float frame) override;
  void SetMotionTargetPosition(const Vector3& position, float time) override;
  void SetMotionTarget(const Vector3& position, const Quaternion& rotation, float time) override;
  Vector3 MotionTargetPosition() override;
  void SetChannelSpeedAt(uint32_t channel, float speed) override;
  void ResolveMirror() override;
  bool CurrentFrameRange(float* start, float* end) override;
  void SetAllChannelsFrame(float frame) override;
  void AdvanceBy(float time) override;

 private:
  AnimLayer* layer_ = nullptr;
};

}  // namespace zyn
