#pragma once
// The player's control-stick input: it shapes the stick it is bound to, keeps the stick's
// headings, and sorts the stick direction into one of four classes against a control frame
// (the world, two framed directions seen from the camera, or their on-screen directions).
// The class changes only once the stick has turned by more than the threshold in force since
// the last change, so a stick held near a diagonal does not flicker.
//
//   zyn::PlayerStickInput stick(instance, 0);
//   stick.SetFrame(&desc);                  // or null: the default frame
//   stick.Feed(x0, y0, x1, y1);             // each frame: shapes and classifies the chain
//   (or: stick.raw[...] = ...; stick.ShapeStick(); stick.Classify(false);)
//   if (stick.current->Class() == zyn::StickDirection::kAlongForward) ...
//
// The player's camera comes through the camera seam (PlayerCameraService); without a camera
// component the headings stay as they were, mode 1 views along (0, 1, 0) and mode 2 keeps
// its axes. Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/stick/StickAxisStats.h"
#include "game/player/stick/StickFrameDesc.h"
#include "game/player/stick/StickResponseCurve.h"

namespace zyn {

class Instance;
class Player;
struct PlayerCameraView;

/// The classes of a stick direction against the control frame.
enum class StickDirection : int32_t {
  kNone = 0,
  kAlongForward = 1,
  kAgainstForward = 2,
  kAgainstSide = 3,
  kAlongSide = 4
};

/// The heading of a stick (x, y): pi/2 - atan2(y, x), wrapped into [0, 2pi).
float StickHeadingOf(float x, float y);

/// The shaped stick of one stick index (live) or its copy (snapshot).
struct StickRecord {
  float x = 0.0f;                    ///< shaped x
  float y = 0.0f;                    ///< shaped y
  float heading = 0.0f;              ///< heading of the stick in the world, [0, 2pi)
  float stickHeading = 0.0f;         ///< the stick's own heading plus pi, wrapped
  float relativeToReference = 0.0f;  ///< heading relative to the reference heading
  float relativeToFrame = 0.0f;      ///< stickHeading relative to the frame's forward axis
  float magnitude = 0.0f;            ///< length of (x, y), capped at 1
  float movement = 0.0f;             ///< distance between the previous and current shaped positions
  float frozenOffset = 0.0f;         ///< radians, set by FreezeFrame
  StickDirection direction = StickDirection::kNone;
  const StickResponseCurve* curveX = &IdentityStickCurve();  ///< never null
  const StickResponseCurve* curveY = &IdentityStickCurve();  ///< never null
};

/// The movement input's current frame entry: whether it is in use, its frame source (the
/// source's flag byte and second word, when it has one) and its two angle terms.
struct MoveInputFrameEntry {
  /// Bit of `sourceFlags`.
  static constexpr uint8_t kSourceFlagBit2 = 1u << 2;
  bool inUse = false;
  bool hasSource = false;
  uint8_t sourceFlags = 0;
  uint32_t sourceWord = 0;
  float angles[2] = {0.0f, 0.0f};
};

class PlayerStickInput {
 public:
  /// Bits of stateBits.
  static constexpr uint32_t kFrozen = 2;
  /// Slots of the threshold stack: the base and five pushes.
  static constexpr int32_t kThresholdSlots = 6;
  /// The base threshold: 5 degrees.
  static constexpr float kBaseThreshold = 0.08726646f;
  /// Indices of the raw values: x and previous x of each stick, then y and previous y.
  static constexpr uint32_t kRawCount = 8;
  /// The axes of the statistics: left x, y and combined, then right x, y and combined.
  static constexpr uint32_t kAxisLeftX = 0;
  static constexpr uint32_t kAxisRightX = 3;
  static constexpr uint32_t kAxisCount = 6;

  /// Bound to the owner and a stick index (0 or 1); the chain holds the object alone.
  PlayerStickInput(Instance* owner, int32_t stickIndex);
  /// Leaves the chain it is in.
  ~PlayerStickInput();
  PlayerStickInput(const PlayerStickInput&) = delete;
  PlayerStickInput& operator=(const PlayerStickInput&) = delete;

  // The frame (StickClassifier.cpp).
  /// Applies a description (null: mode 1 with both axes (0, 1, 0) from the frame pivot);
  /// true when the frame mode changed.
  bool SetFrame(const StickFrameDesc* desc);
  /// Shapes the bound stick from the raw values and refreshes the headings.
  void ShapeStick();
  /// A new reading of the pad's two sticks: the previous values are kept beside the new ones,
  /// and every stick input of the chain with the same owner takes them, shapes its stick and
  /// classifies it.
  void Feed(float x0, float y0, float x1, float y1);
  /// Recomputes the direction class and the frame heading.
  void Classify(bool force);
  /// Frame mode 2's axes from the camera's view of the two framed directions.
  void ComputeScreenAxes();
  /// Freezes the record: readers see the snapshot with its frozen offset; her markup facing
  /// is held while she has a current markup.
  void FreezeFrame();
  /// The current heading less the heading of the reversed held direction (not wrapped);
  /// with nothing held, her markup facing is held first while she has a current markup.
  float GetHeadingFromHeldDirection();
  /// Holds her markup facing while she has a current markup; false (nothing held) otherwise.
  bool HoldMarkupFacing();
  /// The frame rows that turn framed directions into the world, and the frame pivot.
  void SetFrameRows(const Vector3& r0, const Vector3& r1, const Vector3& r2, const Vector3& pivot);
  /// Appends another stick input to this one's chain.
  void AddToChain(PlayerStickInput& other);

  // Headings, thresholds and the camera (StickHeadings.cpp).
  void UpdateHeadings();
  void SetReferenceHeading(float heading, bool propagate);
  /// Only while the live magnitude is exactly 0: every heading word takes the heading.
  void SetRestHeading(float heading);
  void UnfreezeFrame();
  /// Pushes a threshold; false (logged, nothing changed) when the stack is full.
  bool PushThreshold(float angle);
  /// Pops to the threshold below and compares the next classification against the current
  /// stick; false (logged, nothing changed) at the base.
  bool PopThreshold();
  bool IsInDeadZone() const { return frameDesc.deadZone > current->magnitude; }
  bool UsesAlternateAxes() const { return useAlternateAxes; }
  float GetControlHeading() const;
  /// The point in the camera's view space, scaled by 192 / tan(field of view).
  static Vector3 ProjectToView(const PlayerCameraView& camera, const Vector3& point);
  /// Moves the end of the segment that lies nearer than the camera's near distance.
  static void ClipSegmentToNearPlane(Vector3& a, const PlayerCameraView& camera, Vector3& b);

  Instance* owner;
  PlayerStickInput* chainFirst;
  float referenceHeading[2] = {};
  float raw[kRawCount] = {};
  StickRecord live;
  StickRecord snapshot;
  StickRecord* current;
  StickFrameDesc frameDesc = {};
  PlayerStickInput* chainPrevious = nullptr;
  PlayerStickInput* chainNext = nullptr;
  int32_t stickIndex;
  uint32_t stateBits = 0;
  float lastClassHeading;
  Vector3 forwardAxis = {};
  Vector3 sideAxis = {};
  Vector3 frameRows[3] = {};
  Vector3 framePivot = {};
  Vector3 heldDirection = {};
  bool hasHeldDirection = false;
  StickAxisStats axisStats[kAxisCount];  ///< the feed steps the two x axes
  float thresholds[kThresholdSlots] = {kBaseThreshold};
  int32_t thresholdTop = 0;
  float frameHeading = 0.0f;
  bool forceClassify = true;
  bool useAlternateAxes = false;
  bool cameraLooksUp = false;
  MoveInputFrameEntry frameEntry;  ///< the current frame entry; not in use until one is pushed

 private:
  bool Frozen() const { return (stateBits & kFrozen) != 0; }
};

/// Makes the player's stick input (stick 0) and applies the default frame of its record (the
/// default frame when the record's array is refused, which is logged).
void CreateStickInput(Player& player);

}  // namespace zyn
