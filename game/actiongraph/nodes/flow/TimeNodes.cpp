// Time, log and platform nodes: delays by time or frames, a stopwatch, a value scaled by the
// frame multiplier, the fixed aspect ratio and platform, and the log nodes, which forward
// their inputs without writing anything. Time counts the game or real frame multiplier
// (1.0 = one 30 Hz frame), never the millisecond clock: headless frames can be shorter than a
// millisecond.

#include "engine/core/Ptr32.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn {

using nodes::Flag;
using nodes::FrameMultiplier;
using nodes::Read;
using nodes::Written;

/// A value times this frame's multiplier.
class AGTimeMult final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGTimeMult(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), realTime_(Flag(data, 0)) {
    BindFloatInput(0, &value_, 1.0f);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) nodes::SendFloat(*this, 0, value_ * FrameMultiplier(realTime_));
  }

 private:
  bool realTime_;
  float value_ = 1.0f;
};

/// What the time and frame delays share: the value held, the cancel input and the run state.
class DelayBase : public ActionGraphNode {
 protected:
  DelayBase(ActionGraphInstance& graph, int32_t typeId) : ActionGraphNode(graph, typeId, 3, 1) {
    BindVariantInput(0, &value_);
    BindSignalInput(2);
  }
  /// Start: a value written before the start leaves at once. Input: cancel, then a new value
  /// (re)starts the wait. Update: `Expired` decides. True when the caller's count restarts.
  void Handle(uint32_t reason, bool restartOnValue) {
    if (reason == kActivateStart) {
      running_ = false;
      Restart();
      if (Written(*this, 0)) nodes::SendValue(*this, 0, value_);
    } else if (reason == kActivateInputWritten) {
      if (Written(*this, 2) && running_) {
        running_ = false;
        Restart();
        StopUpdates();
      }
      if (Written(*this, 0)) {
        running_ = true;
        if (restartOnValue) Restart();
        StartUpdates();
      }
    } else if (reason == kActivateUpdate) {
      if (running_ && Expired()) {
        nodes::SendValue(*this, 0, value_);
        Restart();
        running_ = false;
      }
      if (!running_) StopUpdates();
    }
  }
  /// Zeroes the elapsed time or count.
  virtual void Restart() = 0;
  /// Adds this update; true when the wait is over.
  virtual bool Expired() = 0;

  AGValue value_;
  bool running_ = false;
};

/// Delays a value by seconds or by whole frame multipliers.
class AGTimeDelayNode final : public DelayBase {
 public:
  static constexpr uint32_t kDataBytes = 7;
  AGTimeDelayNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : DelayBase(graph, typeId), realTime_(Flag(data, 4)), inFrames_(Flag(data, 5)), restart_(Flag(data, 6)) {
    BindFloatInput(1, &delay_, Read<float>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override { Handle(reason, restart_); }

 private:
  void Restart() override { elapsed_ = 0.0f; }
  bool Expired() override {
    elapsed_ += FrameMultiplier(realTime_);
    return elapsed_ > (inFrames_ ? delay_ : delay_ * 30.0f);
  }

  bool realTime_;
  bool inFrames_;
  bool restart_;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
};

/// Delays a value by a count of updates, or of whole 30 Hz game steps.
class AGTimeFrameDelayNode final : public DelayBase {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGTimeFrameDelayNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : DelayBase(graph, typeId), wholeSteps_(Flag(data, 0)) {
    BindIntInput(1, &frames_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override { Handle(reason, true); }

 private:
  void Restart() override { count_ = 0; }
  bool Expired() override {
    if (!wholeSteps_ || AccumulateFrameStep(&accumulator_)) ++count_;
    return count_ >= frames_;
  }

  bool wholeSteps_;
  int32_t frames_ = 0;
  int32_t count_ = 0;
  float accumulator_ = 0.0f;
};

/// Measures seconds while running; reports expiry of a duration, optionally repeating.
class AGTimeStopwatch final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 18;
  AGTimeStopwatch(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 6), reportProgress_(Flag(data, 16)), realTime_(Flag(data, 17)) {
    for (uint32_t i = 0; i < 4; ++i) BindSignalInput(i);
    BindFloatInput(4, &duration_, Read<float>(data, 0));
    BindBoolInput(5, &repeat_, Flag(data, 4));
    // The name is kept for tools; a reference outside the graph's block is dropped.
    const char* name = Read<Ptr32<const char>>(data, 12).Get();
    if (name != nullptr && graph.blockUnderConstruction.HoldsText(name)) AssignCounted(name_, AGRCString::Create(name));
  }
  ~AGTimeStopwatch() override { AssignCounted(name_, nullptr); }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      running_ = false;
      elapsed_ = 0.0f;
    } else if (reason == kActivateInputWritten) {
      if (Written(*this, 0)) {
        running_ = true;
        StartUpdates();
        nodes::Signal(*this, 0);
      }
      if (Written(*this, 1)) {
        Stop();
        nodes::Signal(*this, 1);
      }
      if (Written(*this, 2)) {
        elapsed_ = 0.0f;
        Stop();
        nodes::Signal(*this, 2);
      }
      if (Written(*this, 3)) nodes::SendFloat(*this, 3, elapsed_);
    } else if (reason == kActivateUpdate) {
      if (!running_) {
        StopUpdates();
        return;
      }
      elapsed_ += FrameMultiplier(realTime_) * nodes::kSecondsPerFrame;
      if (elapsed_ <= duration_) {
        if (reportProgress_) nodes::SendFloat(*this, 5, elapsed_ / duration_ * 100.0f);
        return;
      }
      nodes::Signal(*this, 4);
      elapsed_ = 0.0f;
      if (repeat_ == 0) Stop();
    }
  }

 private:
  void Stop() {
    running_ = false;
    StopUpdates();
  }

  bool reportProgress_;
  bool realTime_;
  float duration_ = 0.0f;
  uint8_t repeat_ = 0;
  float elapsed_ = 0.0f;
  bool running_ = false;
  AGRCString* name_ = nullptr;
};

/// The screen's aspect ratio: always the 16:9 answer, whatever the display.
class AGGetAspectRatio final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  static constexpr float kWideRatio = 1.7777778f;
  static constexpr uint32_t kWideOutput = 2;
  AGGetAspectRatio(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 4) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    nodes::SendFloat(*this, 0, kWideRatio);
    nodes::Signal(*this, kWideOutput);
  }
};

/// Routes a value to this platform's output (the first; the other two never fire).
class AGPlatformNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGPlatformNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 3) {
    BindVariantInput(0, &value_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((reason == kActivateStart || reason == kActivateInputWritten) && Written(*this, 0))
      nodes::SendValue(*this, 0, value_);
  }

 private:
  AGValue value_;
};

/// Forwards its value (the log itself writes nothing).
class AGLogLogData final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGLogLogData(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 1) {
    BindVariantInput(0, &value_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) nodes::SendValue(*this, 0, value_);
  }

 private:
  AGValue value_;
};

/// Forwards its value and float, on the print signal only when asked.
class AGLogPrintData final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGLogPrintData(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), onlyOnPrint_(Flag(data, 6)), atStart_(Flag(data, 7)) {
    BindVariantInput(0, &value_);
    BindFloatInput(1, &number_, Read<float>(data, 8));
    BindSignalInput(2);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const bool printWritten = Written(*this, 2);
    if (reason == kActivateStart) {
      if (!atStart_ || !(printWritten || (Written(*this, 0) && !onlyOnPrint_))) return;
    } else if (reason != kActivateInputWritten) {
      return;
    }
    if (onlyOnPrint_ && !printWritten) return;
    nodes::SendValue(*this, 0, value_);
    nodes::SendFloat(*this, 1, number_);
  }

 private:
  bool onlyOnPrint_;
  bool atStart_;
  AGValue value_;
  float number_ = 0.0f;
};

/// Keeps its inputs and fires nothing.
class AGLogPrintMultiData final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 40;
  static constexpr uint32_t kValues = 8;
  AGLogPrintMultiData(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, kValues + 2, 2) {
    for (uint32_t i = 0; i < kValues; ++i) BindVariantInput(i, &values_[i]);
    BindFloatInput(kValues, &number_, Read<float>(data, 36));
    BindSignalInput(kValues + 1);
  }
  void Activate(uint32_t, uintptr_t) override {}

 private:
  AGValue values_[kValues];
  float number_ = 0.0f;
};

namespace timenodes {

using nodes::Add;

const int32_t kRegistered[] = {
    Add<AGTimeMult>(569),     Add<AGTimeDelayNode>(529), Add<AGTimeFrameDelayNode>(530),
    Add<AGTimeStopwatch>(531), Add<AGGetAspectRatio>(310), Add<AGPlatformNode>(568),
    Add<AGLogLogData>(200),   Add<AGLogPrintData>(201),  Add<AGLogPrintMultiData>(202),
};

}  // namespace timenodes

}  // namespace zyn
