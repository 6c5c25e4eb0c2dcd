/*
 * Lets script spline values read and control an instance's SplineComponent through the
 * SplinePlayback interface. Each call looks the component up again through the instance; where
 * there is none, reads give 0, false or null and changes do nothing. Flag words pass through
 * untranslated because the static_assert ties both sets of bits together, but playing and reverse
 * go through the component's own methods, which keep its state bits in step. Frames arrive as
 * 32-bit values and are narrowed to 16 bits where the component stores them.
 */
#include "engine/spline/SplineComponentPlayback.h"

#include "engine/core/Ptr32.h"
#include "engine/instance/components/SplinePlayback.h"
#include "engine/spline/SplineComponent.h"

namespace zyn {

namespace {

// The component's flag word is the script's: the same bits in the same places.
static_assert(kSplineToTarget == SplineComponent::kTargetMode && kSplineClipActive == SplineComponent::kClipActive &&
              kSplineModeOnce == SplineComponent::kPlayOnce && kSplineModeLoop == SplineComponent::kLoopForever &&
              kSplineModeCounted == SplineComponent::kLoopCounted &&
              kSplineModeBackAndForth == SplineComponent::kBackAndForth &&
              kSplineBackwards == SplineComponent::kReverse && kSplinePlaying == SplineComponent::kPlaying);

SplineComponent* Of(const Instance& instance) { return GetSplineComponent(&instance); }

// Holds no data of its own, so one object serves all instances.
class ComponentPlayback final : public SplinePlayback {
 public:
  bool HasComponent(const Instance& instance) override { return Of(instance) != nullptr; }
  // Stricter than HasComponent: a component built without a motion exists but has no track.
  bool HasTrack(const Instance& instance) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr && spline->motion != nullptr;
  }
  int32_t EndFrame(const Instance& instance) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr ? spline->GetLastFrame() : 0;
  }
  int32_t CurrentFrame(const Instance& instance) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr ? spline->GetFrame() : 0;
  }
  void SetFrame(Instance& instance, int32_t frame) override {
    if (SplineComponent* spline = Of(instance)) spline->SeekFrame(frame);
  }
  uint32_t Flags(const Instance& instance) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr ? spline->flags : 0;
  }
  // Playing and reverse have state bits beside their flags: they change through the
  // component, reverse as a direction change.
  void ChangeFlags(Instance& instance, uint32_t set, uint32_t clear) override {
    SplineComponent* spline = Of(instance);
    if (spline == nullptr) return;
    // Clear is applied after set, so a bit named in both ends up clear.
    const uint32_t wanted = (spline->flags | set) & ~clear;
    constexpr uint32_t kOwnBits = kSplineBackwards;
    // The reverse bit keeps its old value here so that SetDirection still sees a difference. With
    // flags 0x200 and set 0x100, 0x200 is stored first, then SetDirection(-1) makes it 0x300,
    // updates the state and sends the notification. Storing 0x300 at once would make SetDirection
    // return early.
    spline->flags = static_cast<uint16_t>((wanted & ~kOwnBits) | (spline->flags & kOwnBits));
    // The flag is already stored; Play or Stop brings the playing state into line with it.
    if (((set | clear) & kSplinePlaying) != 0) {
      if ((wanted & kSplinePlaying) != 0) {
        spline->Play();
      } else {
        spline->Stop();
      }
    }
    if (((set | clear) & kSplineBackwards) != 0) spline->SetDirection((wanted & kSplineBackwards) != 0 ? -1 : 1);
  }
  void SetPlayMode(Instance& instance, int32_t mode) override {
    if (SplineComponent* spline = Of(instance)) spline->SetLoopMode(mode);
  }
  void PlayToFrame(Instance& instance, int32_t frame, int32_t direction) override {
    SplineComponent* spline = Of(instance);
    if (spline == nullptr) return;
    // Direction 0 leaves the choice to MoveToFrame, which compares the target with the current
    // frame.
    if (direction == 0) {
      spline->MoveToFrame(static_cast<int16_t>(frame));
    } else {
      spline->PlayToFrame(static_cast<int16_t>(frame), direction);
    }
  }
  void SetDirection(Instance& instance, int32_t direction) override {
    // Zero counts as forward here, while the component takes zero as reverse, so the value is
    // reduced to 1 or -1 first.
    if (SplineComponent* spline = Of(instance)) spline->SetDirection(direction < 0 ? -1 : 1);
  }
  uint16_t RepeatCount(const Instance& instance) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr ? static_cast<uint16_t>(spline->loopsLeft) : 0;
  }
  void SetRepeatCount(Instance& instance, uint16_t count) override {
    // The signed field keeps the bit pattern: 40000 is stored as -25536 and RepeatCount reads it
    // back as 40000. The component tests loopsLeft against 0 rather than for being positive, so
    // such counts still run.
    if (SplineComponent* spline = Of(instance)) spline->loopsLeft = static_cast<int16_t>(count);
  }
  void SetClipRange(Instance& instance, int32_t start, int32_t end) override {
    // An end of -1 survives the narrowing and stands for the last frame.
    if (SplineComponent* spline = Of(instance)) spline->SetClip(static_cast<int16_t>(start), static_cast<int16_t>(end));
  }
  // The key serves as the frame event's id, so setting a zone again under the same key replaces
  // its range.
  void SetZone(Instance& instance, uint32_t key, int32_t first, int32_t last) override {
    if (SplineComponent* spline = Of(instance))
      spline->SetFrameEvent(key, static_cast<int16_t>(first), static_cast<int16_t>(last));
  }
  bool HasZone(const Instance& instance, uint32_t key) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr && spline->HasFrameEvent(key);
  }
  void RemoveZone(Instance& instance, uint32_t key) override {
    if (SplineComponent* spline = Of(instance)) spline->RemoveFrameEvent(key);
  }
  // Script values live in script memory, so the listener word holds the value's address.
  const void* RegisteredValue(const Instance& instance) override {
    const SplineComponent* spline = Of(instance);
    return spline != nullptr ? Ptr32<const uint8_t>::FromWord(spline->listener).Get() : nullptr;
  }
  // Keeps the address only, so the value has to stay in place while registered. While the listener
  // word is 0, frame range and loop mode changes are not reported.
  void RegisterValue(Instance& instance, const void* value) override {
    if (SplineComponent* spline = Of(instance))
      spline->listener = Ptr32<const uint8_t>(static_cast<const uint8_t*>(value)).Word();
  }
};

}  // namespace

SplinePlayback& SplineComponentPlayback() {
  static ComponentPlayback playback;
  return playback;
}

}  // namespace zyn
