// Graphics override nodes: override sets (DTP data) pushed onto a render view with a fade or
// at a weight and released again, view 0's shadow splits overridden and released, each
// timed node reporting once its fade time has passed on the game clock; and the current
// skydome's id. A negative view index is view 0.
//
//   476 AGGraphicsOverrideNode          477 AGGraphicsOverridePercentNode
//   478 AGReleaseGraphicsOverrideNode   480 AGOverrideShadowSplitsNode   479 AGSkydomeIDNode

#include <algorithm>

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/render/RenderOverrides.h"

namespace zyn::nodes {

/// A node that reports on output 0 once its fade time has passed since it acted, counting the
/// game clock in its per-frame activations.
class TimedOverrideNode : public ActionGraphNode {
 protected:
  static constexpr float kMillisecondsPerSecond = 1000.0f;

  TimedOverrideNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs)
      : ActionGraphNode(graph, typeId, inputs, outputs) {}

  /// The clock starts now; updates follow.
  void StartClock() {
    elapsedMs_ = 0.0f;
    StartUpdates();
  }
  /// A per-frame activation: the clock advances by the frame; past the fade time output 0
  /// fires and the updates stop.
  void Tick(float fadeTime) {
    elapsedMs_ += FrameMultiplier(false) * kSecondsPerFrame * kMillisecondsPerSecond;
    if (fadeTime * kMillisecondsPerSecond < elapsedMs_) {
      Signal(*this, 0);
      StopUpdates();
    }
  }

 private:
  float elapsedMs_ = 0.0f;
};

/// Pushes an override set onto a view, its blocks fading in.
class AGGraphicsOverrideNode final : public TimedOverrideNode {
 public:
  static constexpr uint32_t kDataBytes = 24;

  AGGraphicsOverrideNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : TimedOverrideNode(graph, typeId, 6, 1), setId_(Read<uint32_t>(data, 20)) {
    BindSignalInput(0);
    BindFloatInput(1, &fadeTime_, Read<float>(data, 0));
    BindIntInput(2, &curve_, Read<int32_t>(data, 4));
    BindIntInput(3, &view_, Read<int32_t>(data, 8));
    BindUnsignedInput(4, &instance_.introId, Read<uint32_t>(data, 12));
    BindUnsignedInput(5, &value_, Read<uint32_t>(data, 16));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) Tick(fadeTime_);
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const OverrideSetData set = FindOverrideSet(setId_);
    if (set.bytes == nullptr) return;
    view_ = std::max(view_, 0);
    if (Written(*this, 4)) instance_.cached = {0, 0};
    bool changed = false;
    Instance* instance = ResolveInstanceRefIfSet(instance_, &changed);
    GetRenderOverrides().ApplyOverrideSet(view_, set, instance, value_, fadeTime_, curve_);
    StartClock();
  }

 private:
  uint32_t setId_;
  float fadeTime_ = 0.0f;
  int32_t curve_ = 0;
  int32_t view_ = 0;
  AGInstanceRef instance_;
  uint32_t value_ = 0;
};

/// Pushes an override set onto a view at a weight, at once.
class AGGraphicsOverridePercentNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  AGGraphicsOverridePercentNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 0), setId_(Read<uint32_t>(data, 16)) {
    BindSignalInput(0);
    BindFloatInput(1, &weight_, Read<float>(data, 0));
    BindIntInput(2, &view_, Read<int32_t>(data, 4));
    BindUnsignedInput(3, &instance_.introId, Read<uint32_t>(data, 8));
    BindUnsignedInput(4, &value_, Read<uint32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const OverrideSetData set = FindOverrideSet(setId_);
    if (set.bytes == nullptr) return;
    view_ = std::max(view_, 0);
    if (Written(*this, 3)) instance_.cached = {0, 0};
    bool changed = false;
    Instance* instance = ResolveInstanceRefIfSet(instance_, &changed);
    GetRenderOverrides().ApplyOverrideSetAt(view_, set, instance, value_, weight_);
  }

 private:
  uint32_t setId_;
  float weight_ = 0.0f;
  int32_t view_ = 0;
  AGInstanceRef instance_;
  uint32_t value_ = 0;
};

/// Fades a set's blocks out of a view (only those it wrote, by its mode word).
class AGReleaseGraphicsOverrideNode final : public TimedOverrideNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  static constexpr int32_t kOnlyOwnBlocks = 1;

  AGReleaseGraphicsOverrideNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : TimedOverrideNode(graph, typeId, 4, 1),
        setId_(Read<uint32_t>(data, 12)),
        onlyOwn_(Read<int32_t>(data, 16) == kOnlyOwnBlocks) {
    BindSignalInput(0);
    BindFloatInput(1, &fadeTime_, Read<float>(data, 0));
    BindIntInput(2, &curve_, Read<int32_t>(data, 4));
    BindIntInput(3, &view_, Read<int32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) Tick(fadeTime_);
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const OverrideSetData set = FindOverrideSet(setId_);
    if (set.bytes == nullptr) return;
    view_ = std::max(view_, 0);
    GetRenderOverrides().ReleaseOverrideSet(view_, set, fadeTime_, curve_, onlyOwn_);
    StartClock();
  }

 private:
  uint32_t setId_;
  bool onlyOwn_;
  float fadeTime_ = 0.0f;
  int32_t curve_ = 0;
  int32_t view_ = 0;
};

/// Overrides view 0's shadow split distances, or releases the override with a fade or at once.
class AGOverrideShadowSplitsNode final : public TimedOverrideNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  static constexpr uint32_t kSplits = 4;

  AGOverrideShadowSplitsNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : TimedOverrideNode(graph, typeId, 10, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindSignalInput(2);
    BindFloatInput(3, &fadeTime_, Read<float>(data, 0));
    BindIntInput(4, &mode_, Read<int32_t>(data, 4));
    for (uint32_t i = 0; i < kSplits; ++i) BindFloatInput(5 + i, &splits_[i], Read<float>(data, 8 + 4 * i));
    BindSignalInput(9);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) Tick(fadeTime_);
    if (reason != kActivateInputWritten) return;
    RenderOverrides& looks = GetRenderOverrides();
    if (Written(*this, 0)) {
      looks.OverrideShadowSplits(mode_, Written(*this, 9), fadeTime_, splits_);
    } else if (Written(*this, 1)) {
      if (fadeTime_ > 0.0f) looks.FadeOutShadowSplits(fadeTime_);
      else looks.SwitchOffShadowSplits();
    } else if (Written(*this, 2)) {
      looks.SwitchOffShadowSplits();
    }
    StartClock();
  }

 private:
  float fadeTime_ = 0.0f;
  int32_t mode_ = 0;
  float splits_[kSplits] = {};
};

/// Sends the intro id of the current skydome.
class AGSkydomeIDNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;

  AGSkydomeIDNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 1, 1) {
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (const uint32_t id = GetRenderOverrides().CurrentSkydomeId(); id != 0) SendUnsigned(*this, 0, id);
  }
};

namespace {

const int32_t kGraphicsOverrideRegistered[] = {
    Add<AGGraphicsOverrideNode>(476),        Add<AGGraphicsOverridePercentNode>(477),
    Add<AGReleaseGraphicsOverrideNode>(478), Add<AGOverrideShadowSplitsNode>(480),
    Add<AGSkydomeIDNode>(479),
};

}  // namespace

}  // namespace zyn::nodes
