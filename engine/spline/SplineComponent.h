#pragma once
// Plays a placement's path (SplineMotion) on its instance frame by frame: forward or back,
// once, looping, a counted number of times or back and forth, inside an optional clip range,
// or towards a target frame; tells the instance's script when the direction or the loop mode
// changes, when a clip range wraps and when the frame enters or leaves a registered range.
//
//   auto* spline = zyn::SplineComponent::CreateAtBirth(*instance, placement, {});
//   spline->SetLoopMode(zyn::SplineComponent::kLoopForever);
//   spline->Play();
//   each frame:  spline->Update();

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;
struct IntroRecord;
struct SplineMotion;

/// The save system's spline record of an instance (kind 6): its play flags, frame and clip.
struct SplineSavedPlay {
  uint16_t flags;
  int16_t frame;
  int16_t clipStart;
  int16_t clipEnd;
};

/// What the spline component tells or moves outside the instance record: the script's four
/// notifications, the model's segment matrices, the transform's third vector and the debug
/// text. Until their owners install theirs, nothing is told, moved or shown.
class SplineComponentParts {
 public:
  virtual ~SplineComponentParts() = default;
  virtual void OnDirectionChanged(Instance& owner, uint32_t listener, int32_t oldDirection) = 0;
  virtual void OnLoopModeChanged(Instance& owner, uint32_t listener, int32_t newMode, int32_t oldMode) = 0;
  virtual void OnClipWrapped(Instance& owner, uint32_t listener, int32_t fromFrame, int32_t toFrame) = 0;
  virtual void OnFrameRange(Instance& owner, uint32_t listener, uint32_t eventId, int32_t direction,
                            bool entered) = 0;
  /// Moves the instance's segment matrices by the change of its position.
  virtual void MoveSegments(Instance& owner, const Vector3& delta) = 0;
  /// The transform component's vector that the third channel drives.
  virtual void SetThirdVector(Instance& owner, const Vector3& value) = 0;
  /// The save system's spline record of the instance; false when it holds none.
  virtual bool FindSavedPlay(const Instance& owner, SplineSavedPlay& saved) = 0;
  /// Queues a line of on-screen debug text (the per-frame trace while the instance debug
  /// switch is on).
  virtual void DebugText(const char* line) = 0;
};
ServiceSlot<SplineComponentParts>& SplineComponentPartsSlot();

class SplineComponent final : public ISavableComponent {
 public:
  // Play flags.
  static constexpr uint16_t kTargetMode = 0x0001;
  static constexpr uint16_t kClipActive = 0x0002;
  static constexpr uint16_t kPlayOnce = 0x0010;
  static constexpr uint16_t kLoopForever = 0x0020;
  static constexpr uint16_t kLoopCounted = 0x0040;
  static constexpr uint16_t kBackAndForth = 0x0080;
  static constexpr uint16_t kReverse = 0x0100;
  static constexpr uint16_t kPlaying = 0x0200;
  static constexpr uint16_t kLoopModeFlags = 0x00F0;
  // State bits.
  static constexpr uint32_t kNoPath = 0x1;
  static constexpr uint32_t kReverseState = 0x2;
  static constexpr uint32_t kPlayingState = 0x4;
  static constexpr uint32_t kRotationApplied = 0x8;

  /// One registered frame range.
  struct FrameEvent {
    uint32_t id;
    int16_t first;
    int16_t last;
  };
  /// What the object data says of the path at birth.
  struct BirthOptions {
    bool pathDisabled = false;  ///< the object's flags byte has 0x40: never played
    bool startsStopped = false;  ///< the object's flags word has 0x1000
  };
  using SavedPlay = SplineSavedPlay;

  /// The component of a birth: motion from the placement (no path: never updated), then the
  /// saved play state when there is one, else the path's authored settings.
  static SplineComponent* CreateAtBirth(Instance& owner, const IntroRecord* placement, const BirthOptions& options,
                                        const SavedPlay* saved = nullptr);
  SplineComponent(Instance& owner, SplineMotion* motion);

  int32_t GetFrame() const;
  int32_t GetLastFrame() const;
  /// Clamps (negative or past the end: the last frame), sets every channel's time there and
  /// applies the channels to the instance.
  void SeekFrame(int32_t frame);
  /// The birth's first placement: position and previous position, rotation (then the root
  /// follows the path's matrix), third vector.
  void ApplyChannels();
  /// Advances the channels by direction x the frame time scale and applies them; true when
  /// a channel ended.
  bool Advance(int32_t direction);
  void SetDirection(int32_t direction);
  void ToggleDirection();
  /// 1 once, 2 loop, 3 counted, 4 back and forth; the script is told of a change.
  void SetLoopMode(int32_t mode);
  int32_t LoopMode() const;
  void Play();
  void Stop();
  void SetClip(int16_t start, int16_t end);
  /// Plays towards the frame without wrapping, in whichever direction reaches it.
  void MoveToFrame(int16_t frame);
  /// Plays towards the frame in the direction; loops when it lies behind.
  void PlayToFrame(int16_t frame, int32_t direction);
  void SetFrameEvent(uint32_t id, int16_t first, int16_t last);
  bool HasFrameEvent(uint32_t id) const;
  void RemoveFrameEvent(uint32_t id);
  /// The per-frame step (only for a path that plays).
  void Update();
  /// The save system's record of the play state (the reverse and playing states as the
  /// flags' 0x100 and 0x200).
  SavedPlay SavePlay() const;

  Instance* owner;
  SplineMotion* motion;
  uint32_t listener = 0;
  uint16_t flags = 0;
  int16_t targetFrame = 0;
  int16_t clipStart = 0;
  int16_t clipEnd = -1;
  int16_t loopsLeft = 0;
  std::vector<FrameEvent> frameEvents;  ///< sorted by id
  uint32_t state = 0;

 private:
  int32_t Direction() const { return (flags & kReverse) != 0 ? -1 : 1; }
  void SetReverse(bool reverse);
  void ApplyPosition(bool alsoPrevious);
  void ApplyRotationAndThird();
  bool ReachedTarget(int32_t direction, int32_t prev, int32_t frame, int32_t last) const;
  bool ClipStep(int32_t direction, int32_t prev, int32_t frame, int32_t last);
  void EndRules(int32_t direction);
  void FrameEvents(int32_t prev);
};

/// The component the instance holds, or null.
SplineComponent* GetSplineComponent(const Instance* instance);

}  // namespace zyn
