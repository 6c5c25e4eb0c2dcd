// Interpolation and boolean logic nodes: a float, integer, colour or vector that runs from
// one value to another over a duration along an optional 32-sample curve, the curve resource
// id, change detection, negation, the boolean operators and a sixteen-way switch. The fraction
// is clamped to [0, 1] (NaN to 0) before the curve is read, so the curve is never read
// outside its 32 samples; operator codes outside the list give false.

#include <cmath>
#include <cstring>

#include "engine/resource/DTPDataSection.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn {

using nodes::Flag;
using nodes::Read;
using nodes::Written;

namespace interpolationnodes {

constexpr uint32_t kCurveSamples = 32;
constexpr float kSampleStep = 0.032258064f;  // 1 / 31

/// Where an interpolation's fields lie in its data record.
struct Layout {
  uint32_t from;
  uint32_t to;
  uint32_t duration;
  uint32_t position;
  uint32_t curveId;
  uint32_t sendAtStart;
  uint32_t useOwnCurve;
  uint32_t ownCurveBytes;  ///< 1: a byte flag; 4: a word
};

constexpr Layout kScalarLayout = {132, 136, 140, 144, 148, 152, 128, 1};
constexpr Layout kVectorLayout = {132, 144, 156, 160, 164, 168, 128, 4};

/// The curve at a fraction, clamped to [0, 1] first (NaN: 0); without a curve the fraction.
inline float Evaluate(const float* curve, float t) {
  if (!(t > 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  if (curve == nullptr) return t;
  const auto i = static_cast<uint32_t>(t * 31.0f);
  if (i >= kCurveSamples - 1) return curve[kCurveSamples - 1];
  const float e = (t - static_cast<float>(i) * kSampleStep) / kSampleStep;
  return (1.0f - e) * curve[i] + e * curve[i + 1];
}

}  // namespace interpolationnodes

/// What every interpolation shares: start, stop, duration, set position and curve inputs,
/// the clock and the curve; the derived class keeps from and to and sends the value.
class InterpolationBase : public ActionGraphNode {
 protected:
  InterpolationBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data,
                    const interpolationnodes::Layout& layout, bool realTime)
      : ActionGraphNode(graph, typeId, 7, 2),
        data_(data),
        useOwnCurve_(layout.ownCurveBytes == 1 ? Flag(data, layout.useOwnCurve)
                                               : Read<uint32_t>(data, layout.useOwnCurve) != 0),
        sendAtStart_(Flag(data, layout.sendAtStart)),
        realTime_(realTime) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(4, &duration_, Read<float>(data, layout.duration));
    BindFloatInput(5, &position_, Read<float>(data, layout.position));
    BindIntInput(6, &curveId_, Read<int32_t>(data, layout.curveId));
    ResolveCurve();
  }
  /// Sends from + (to - from) x value on output 0.
  virtual void SendValue(float value) = 0;

 public:
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 6)) ResolveCurve();
    if (reason == kActivateStart) {
      float value = Start();
      if (Written(*this, 5)) value = AtPosition();
      if (sendAtStart_) SendValue(value);
    } else if (reason == kActivateUpdate) {
      elapsed_ += nodes::FrameMultiplier(realTime_) * nodes::kSecondsPerFrame;
      if (duration_ <= elapsed_) {
        nodes::Signal(*this, 1);
        StopUpdates();
        SendValue(End());
      } else {
        SendValue(interpolationnodes::Evaluate(curve_, elapsed_ / duration_));
      }
    } else if (reason == kActivateInputWritten) {
      if (Written(*this, 1)) {
        StopUpdates();
        return;
      }
      if (Written(*this, 0)) {
        elapsed_ = 0.0f;
        StartUpdates();
      }
      if (Written(*this, 5)) SendValue(AtPosition());
    }
  }

 private:
  float Start() const { return curve_ != nullptr ? curve_[0] : 0.0f; }
  float End() const { return curve_ != nullptr ? curve_[interpolationnodes::kCurveSamples - 1] : 1.0f; }
  float AtPosition() const {
    return duration_ <= position_ ? End() : interpolationnodes::Evaluate(curve_, position_ / duration_);
  }
  // A resource id that names a loaded curve of 32 floats takes it; one that names none keeps
  // the curve in force; id 0 takes the record's own samples when it has them.
  void ResolveCurve() {
    if (curveId_ == 0) {
      curve_ = useOwnCurve_ ? reinterpret_cast<const float*>(data_) : nullptr;
      return;
    }
    uint32_t size = 0;
    const void* found = FindDTPData(static_cast<uint32_t>(curveId_), &size);
    if (found != nullptr && size >= interpolationnodes::kCurveSamples * sizeof(float) &&
        (reinterpret_cast<uintptr_t>(found) & 3) == 0)
      curve_ = static_cast<const float*>(found);
  }

  const uint8_t* data_;
  bool useOwnCurve_;
  bool sendAtStart_;
  bool realTime_;
  float duration_ = 0.0f;
  float position_ = 0.0f;
  int32_t curveId_ = 0;
  float elapsed_ = 0.0f;
  const float* curve_ = nullptr;
};

/// A float from one value to another.
class AGInterpFloatsNode final : public InterpolationBase {
 public:
  static constexpr uint32_t kDataBytes = 153;
  AGInterpFloatsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InterpolationBase(graph, typeId, data, interpolationnodes::kScalarLayout, Flag(data, 129)) {
    BindFloatInput(2, &from_, Read<float>(data, 132));
    BindFloatInput(3, &to_, Read<float>(data, 136));
  }

 private:
  void SendValue(float value) override { nodes::SendFloat(*this, 0, from_ + (to_ - from_) * value); }
  float from_ = 0.0f;
  float to_ = 0.0f;
};

/// An integer from one value to another, truncated toward zero.
class AGInterpIntsNode final : public InterpolationBase {
 public:
  static constexpr uint32_t kDataBytes = 153;
  AGInterpIntsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InterpolationBase(graph, typeId, data, interpolationnodes::kScalarLayout, false) {
    BindIntInput(2, &from_, Read<int32_t>(data, 132));
    BindIntInput(3, &to_, Read<int32_t>(data, 136));
  }

 private:
  void SendValue(float value) override {
    const float f = static_cast<float>(to_ - static_cast<int64_t>(from_)) * value + static_cast<float>(from_);
    int32_t result = 0;
    if (f >= 2147483647.0f) result = INT32_MAX;
    else if (f <= -2147483648.0f) result = INT32_MIN;
    else if (f == f) result = static_cast<int32_t>(f);
    nodes::SendInt(*this, 0, result);
  }
  int32_t from_ = 0;
  int32_t to_ = 0;
};

/// A packed colour, each byte on its own.
class AGInterpColorsNode final : public InterpolationBase {
 public:
  static constexpr uint32_t kDataBytes = 153;
  AGInterpColorsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InterpolationBase(graph, typeId, data, interpolationnodes::kScalarLayout, false) {
    BindUnsignedInput(2, &from_, Read<uint32_t>(data, 132));
    BindUnsignedInput(3, &to_, Read<uint32_t>(data, 136));
  }

 private:
  void SendValue(float value) override {
    uint32_t result = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
      const float a = static_cast<float>((from_ >> shift) & 0xFFu);
      const float b = static_cast<float>((to_ >> shift) & 0xFFu);
      const auto byte = static_cast<int32_t>((b - a) * value + a);  // within -255..510
      result |= (static_cast<uint32_t>(byte) & 0xFFu) << shift;
    }
    nodes::SendUnsigned(*this, 0, result);
  }
  uint32_t from_ = 0;
  uint32_t to_ = 0;
};

/// A vector from one value to another, component-wise.
class AGInterpVectorsNode final : public InterpolationBase {
 public:
  static constexpr uint32_t kDataBytes = 169;
  AGInterpVectorsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InterpolationBase(graph, typeId, data, interpolationnodes::kVectorLayout, false) {
    BindVectorInput(2, from_, Read<float>(data, 132), Read<float>(data, 136), Read<float>(data, 140));
    BindVectorInput(3, to_, Read<float>(data, 144), Read<float>(data, 148), Read<float>(data, 152));
  }

 private:
  void SendValue(float value) override {
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = from_[i] + value * (to_[i] - from_[i]);
    FireVectorOutput(0, out);
  }
  float from_[3] = {};
  float to_[3] = {};
};

/// Sends a curve resource id.
class AGInterpCurveResourceID final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  AGInterpCurveResourceID(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), id_(Read<int32_t>(data, 0)), atStart_(Flag(data, 4)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason == kActivateStart && (atStart_ || Written(*this, 0))) || reason == kActivateInputWritten)
      nodes::SendInt(*this, 0, id_);
  }

 private:
  int32_t id_;
  bool atStart_;
};

/// Sends its bool when it differs from the one before.
class AGLogicOnChangeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGLogicOnChangeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindBoolInput(0, &value_, Flag(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      previous_ = value_;
    } else if (reason == kActivateInputWritten && Written(*this, 0) && value_ != previous_) {
      previous_ = value_;
      nodes::SendBool(*this, 0, value_ != 0);
    }
  }

 private:
  uint8_t value_ = 0;
  uint8_t previous_ = 0;
};

/// Sends the negation of its bool.
class AGLogicNOTNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGLogicNOTNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindBoolInput(0, &value_, Flag(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason == kActivateStart || reason == kActivateInputWritten) && Written(*this, 0))
      nodes::SendBool(*this, 0, value_ == 0);
  }

 private:
  uint8_t value_ = 0;
};

/// AND, OR or XOR of two bools.
class AGLogicBooleanOpNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGLogicBooleanOpNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3), operator_(data[2]), atStart_(Flag(data, 3)) {
    BindBoolInput(0, &a_, Flag(data, 0));
    BindBoolInput(1, &b_, Flag(data, 1));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart ? !(atStart_ || (writtenInputs & 0x3u) != 0) : reason != kActivateInputWritten) return;
    bool result = false;
    switch (operator_) {
      case 0: result = a_ != 0 && b_ != 0; break;
      case 1: result = a_ != 0 || b_ != 0; break;
      case 2: result = (a_ ^ b_) != 0; break;
      default: break;
    }
    nodes::SendComparison(*this, result);
  }

 private:
  uint8_t operator_;
  bool atStart_;
  uint8_t a_ = 0;
  uint8_t b_ = 0;
};

/// Fires the output its selector names (0 to 15).
class AGSwitchSelect final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  static constexpr int32_t kOutputs = 16;
  AGSwitchSelect(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, kOutputs) {
    BindIntInput(0, &selector_, Read<int32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && selector_ >= 0 && selector_ < kOutputs)
      nodes::Signal(*this, static_cast<uint32_t>(selector_));
  }

 private:
  int32_t selector_ = 0;
};

namespace interpolationnodes {

using nodes::Add;

const int32_t kRegistered[] = {
    Add<AGInterpFloatsNode>(288),   Add<AGInterpIntsNode>(289),     Add<AGInterpColorsNode>(287),
    Add<AGInterpVectorsNode>(290),  Add<AGInterpCurveResourceID>(291), Add<AGLogicOnChangeNode>(212),
    Add<AGLogicNOTNode>(210),       Add<AGLogicBooleanOpNode>(205), Add<AGSwitchSelect>(216),
};

}  // namespace interpolationnodes

}  // namespace zyn
