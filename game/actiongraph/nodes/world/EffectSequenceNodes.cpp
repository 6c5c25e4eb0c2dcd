// The instance node that plays an effect sequence on an instance, frame by frame, with
// values of the graph in place of the sequence's own, and tells when it has ended.
//
//   118 AGInstanceFXNode

#include "engine/core/Ptr32.h"
#include "engine/fx/spawn/InstanceEffects.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// Plays an effect sequence (a resource by id, or the one the graph carries) on an instance.
class AGInstanceFXNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 64;
  /// The resource id that names the sequence the graph carries.
  static constexpr uint32_t kCarriedSequence = 0;
  /// The override flags under which a play hands the overrides on (the second vector's
  /// alone does not).
  static constexpr uint8_t kHandedOn =
      EffectOverrides::kValue | EffectOverrides::kFirstVector | EffectOverrides::kThirdVector;

  AGInstanceFXNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 9, 1), playAtOnce_(Flag(data, 52)), resourceId_(Read<uint32_t>(data, 56)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    for (uint32_t i = 0; i < 3; ++i) {
      const uint32_t at = 4 + 12 * i;
      BindVectorInput(1 + i, vectors_[i], Read<float>(data, at), Read<float>(data, at + 4), Read<float>(data, at + 8));
    }
    BindIntInput(4, &value_, Read<int32_t>(data, 40));
    BindIntInput(5, &second_, Read<int32_t>(data, 44));
    BindIntInput(6, &first_, Read<int32_t>(data, 48));
    BindSignalInput(7);
    BindSignalInput(8);
    // The carried sequence runs to the end of the graph's block; the effect player checks
    // what it reads against that.
    const GraphDataBlock& block = graph.blockUnderConstruction;
    const uint8_t* carried = Read<Ptr32<const uint8_t>>(data, 60).Get();
    if (resourceId_ == kCarriedSequence && block.Holds(carried, 1)) {
      carried_ = {carried, static_cast<size_t>(block.end - carried)};
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if (reason == kActivateStart) {
      Override(1, EffectOverrides::kFirstVector);
      Override(3, EffectOverrides::kThirdVector);
      if (Written(*this, 4) || value_ != 0) OverrideValue();
      return;
    }
    if (reason == kActivateUpdate) {
      Step();
      return;
    }
    if (reason != kActivateInputWritten) return;
    Override(1, EffectOverrides::kFirstVector);
    Override(2, EffectOverrides::kSecondVector);
    Override(3, EffectOverrides::kThirdVector);
    if (Written(*this, 4)) OverrideValue();
    if (Written(*this, 8)) Stop();
    if (Written(*this, 7) && !playing_) Play();
  }

 private:
  void Override(uint32_t input, uint8_t flag) {
    if (!Written(*this, input)) return;
    Vector3* const slots[] = {&overrides_.first, &overrides_.second, &overrides_.third};
    *slots[input - 1] = VectorOf(vectors_[input - 1]);
    overrides_.flags |= flag;
  }
  void OverrideValue() {
    overrides_.value = static_cast<uint16_t>(value_);
    overrides_.flags |= EffectOverrides::kValue;
  }
  EffectSequence Sequence() const {
    return resourceId_ == kCarriedSequence ? carried_ : GetInstanceEffects().FindEffectSequence(resourceId_);
  }

  // A play starts from frame 0 on an instance cleared of its effects.
  void Play() {
    sequence_ = Sequence();
    if (sequence_.Empty()) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    elapsed_ = 0;
    playing_ = true;
    StartUpdates();
    GetInstanceEffects().ClearEffects(*instance);
    if (playAtOnce_) Step();
  }
  void Stop() {
    if (playing_) StopUpdates();
    playing_ = false;
    elapsed_ = 0;
  }
  // One frame of the sequence, from the frame reached last to the one reached now.
  void Step() {
    if (!playing_) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) {
      Stop();
      return;
    }
    InstanceEffects& effects = GetInstanceEffects();
    const int32_t from = elapsed_;
    elapsed_ += effects.EffectFrameStep();
    const EffectOverrides* overrides = (overrides_.flags & kHandedOn) != 0 ? &overrides_ : nullptr;
    if (!effects.PlayEffectSequence(*instance, sequence_, from, elapsed_, first_, second_, overrides)) return;
    Signal(*this, 0);
    Stop();
  }

  bool playAtOnce_;
  uint32_t resourceId_;
  EffectSequence carried_;
  EffectSequence sequence_;
  AGInstanceRef ref_;
  float vectors_[3][3] = {};
  int32_t value_ = 0;
  int32_t second_ = 0;
  int32_t first_ = 0;
  EffectOverrides overrides_;
  bool playing_ = false;
  int32_t elapsed_ = 0;
};

namespace {

const int32_t kEffectSequenceRegistered[] = {
    Add<AGInstanceFXNode>(118),
};

}  // namespace

}  // namespace zyn::nodes
