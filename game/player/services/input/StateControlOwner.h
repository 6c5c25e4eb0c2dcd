#pragma once
// What a state control asks of the character that owns it: the owner's animation layers and
// animation graph as the state control drives them, its health, its object-data value table,
// and, for a player, its four controllers, its input and target headings and the markup it
// targets. The player's owner (PlayerStateControlOwner.h) serves by default: it answers a
// player's controllers and, for what is not built yet, what no owner has: no animation, no
// graph, no health, no values.
//
//   zyn::StateControlOwner& owner = zyn::GetStateControlOwner();
//   if (zyn::StateAnimLayer* layer = owner.Layer(*instance, 2)) layer->SetChannelSpeed(1.5f);

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class StateControl;
struct StateControlScriptValue;

/// One animation layer of the owner's animation component, as the state control drives it.
/// Frames and lengths are in hundredths of a frame.
class StateAnimLayer {
 public:
  virtual ~StateAnimLayer() = default;
  /// Runs an animation command (kind 0 animation id, 1 request entry, 2 controller command).
  virtual void ExecuteCommand(uint16_t kind, int16_t argument, const void* parameter) = 0;
  /// Sets the playback speed of the layer's channel.
  virtual void SetChannelSpeed(float speed) = 0;
  /// The current animation's length and frame.
  virtual float Length() = 0;
  virtual float CurrentFrame() = 0;
  /// The layer's 0x20 flag.
  virtual bool Flag20() = 0;
  virtual void SetFlag20(bool on) = 0;
  /// Layer parameters 1..3.
  virtual float Parameter(uint32_t which) = 0;
  virtual void SetParameter(uint32_t which, float value) = 0;
  /// True when the first channel carries an active motion record.
  virtual bool HasActiveMotion() = 0;
  /// The first channel's flag 8.
  virtual void SetChannelFlag8(bool on) = 0;
  /// Returns the layer to the owner's default animation over a blend in seconds.
  virtual void ReturnToDefault(float blendSeconds) = 0;
  /// Restarts the owner's default animation on the layer with a blend value (0 none).
  virtual void PlayDefaultAnimation(float blend) = 0;
  /// The layer's weight, and the rate its weight moves at (0 or less: none set).
  virtual float Weight() = 0;
  virtual float WeightRate() = 0;
  /// Moves the layer's weight toward `weight` at `rate`.
  virtual void SetTargetWeight(float weight, float rate) = 0;
  /// The motion mode byte of the layer's current motion (0: none).
  virtual uint8_t MotionMode() = 0;
  /// The index of the animation the layer plays (-1: none).
  virtual int32_t CurrentAnimIndex() = 0;
  /// Where the bone lies from the root bone at a frame of the animation the layer plays, in
  /// the owner's frame (x negated while the layer is mirrored); zero without an animation.
  virtual Vector3 BoneOffsetAt(int32_t bone, float frame) = 0;
  /// The whole root translation of the animation the layer plays; zero without one.
  virtual Vector3 RootTranslation() = 0;
  /// The root target the layer's animation reaches at a frame: rotation and position.
  virtual void SetRootTarget(const Quaternion& rotation, const Vector3& position, float frame) = 0;
  /// The layer's motion target: a position alone, or a position and rotation, reached after
  /// `time` hundredths of a frame (negative: at the end of the layer's current animation).
  virtual void SetMotionTargetPosition(const Vector3& position, float time) = 0;
  virtual void SetMotionTarget(const Vector3& position, const Quaternion& rotation, float time) = 0;
  /// The position the layer's root motion is headed for; zero without a motion target.
  virtual Vector3 MotionTargetPosition() { return {}; }
  /// Sets the playback speed of one channel of the layer.
  virtual void SetChannelSpeedAt(uint32_t channel, float speed) = 0;
  /// Re-derives the layer's mirroring from its 0x20 flag after the flag changed.
  virtual void ResolveMirror() = 0;
  /// True while the current channel blends into a next one; a layer that cannot tell reads as
  /// not blending.
  virtual bool IsBlending() { return false; }
  /// The (start, end) frames of the current channel's range; a layer that keeps no range has
  /// none (false, the outs untouched).
  virtual bool CurrentFrameRange(float* /*start*/, float* /*end*/) { return false; }
  /// Starts an animation on the layer at a playback speed from a start frame (hundredths of a
  /// frame); a layer that plays no requests ignores it.
  virtual void StartRequest(int32_t /*animation*/, float /*speed*/, float /*startFrame*/) {}
  /// Sets every channel of the layer to a frame (hundredths of a frame); a layer that keeps
  /// no channels ignores it.
  virtual void SetAllChannelsFrame(float /*frame*/) {}
  /// Advances the layer's playback by `time` as a late start catches up; a layer that keeps no
  /// clock ignores it.
  virtual void AdvanceBy(float /*time*/) {}
};

/// The owner's health component as the base entries use it.
class StateHealth {
 public:
  virtual ~StateHealth() = default;
  virtual int32_t Current() = 0;
  virtual int32_t Maximum() = 0;
  /// Sets or clears a flag bit of the component (entry 94 uses 4).
  virtual void SetFlag(uint32_t bit, bool on) = 0;
  virtual bool HasFlag(uint32_t bit) = 0;
  /// Delivers damage built for the owner (damage type, kind, source).
  virtual void ReceiveDamage(float amount, int32_t damageType, int32_t kind, Instance* source) = 0;
  /// Counter `n` (0 or 1) of the component, in health points; which counters these are is the
  /// owner's choice (conditions compare them with amounts and with shares of the maximum).
  virtual float Counter(uint32_t n) = 0;
  /// Word `n` (0 to 2) of the component, compared with whole numbers; likewise the owner's choice.
  virtual int32_t Word(uint32_t n) = 0;
  /// The zone the component's hit test gives for a position; -1 in none.
  virtual int32_t ZoneAt(const Vector3& position) = 0;
};

class StateControlOwner {
 public:
  /// The goal slots of the owner's animation graph.
  enum GoalSlot : uint32_t { kMoveSet, kCluster, kState, kOverlay, kPortable, kSecondPortable };

  virtual ~StateControlOwner() = default;
  /// Layer `index` of the owner's animation component; null without one.
  virtual StateAnimLayer* Layer(Instance& owner, uint32_t index) = 0;
  /// True when the owner runs an animation graph.
  virtual bool HasAnimGraph(Instance& owner) = 0;
  /// Posts an event to the graph when it accepts events; the post's result.
  virtual bool PostGraphEvent(Instance& owner, EventId id) = 0;
  /// Sets a goal of the graph (a name-hash id).
  virtual void SetAnimGoal(Instance& owner, GoalSlot slot, uint32_t goal) = 0;
  /// The owner's health; null without a health component.
  virtual StateHealth* Health(Instance& owner) = 0;
  /// Entry `index` of the owner's object-data value table; null outside it.
  virtual const StateControlScriptValue* DataValue(Instance& owner, int32_t index) = 0;
  /// The heading sector limits of the owner's equipped weapon in degrees (A, B, C, D and the
  /// margin); false without an equipped weapon.
  virtual bool WeaponHeadingLimits(Instance& owner, float limits[5]) = 0;
  /// Controller `n` (0..3) of a player owner; null for another owner or a missing one.
  virtual StateControl* Controller(Instance& owner, uint32_t n) = 0;
  /// The heading (radians) of the player's camera-relative input; false without a player.
  virtual bool InputHeading(Instance& owner, float& heading) = 0;
  /// The heading of the player's current target record; false without one.
  virtual bool TargetHeading(Instance& owner, float& heading) = 0;
  /// The type byte of the player's target markup (else of its target link); -1 without one.
  virtual int32_t TargetMarkupType(Instance& owner) = 0;
};

ServiceSlot<StateControlOwner>& StateControlOwnerSlot();
/// The owner side in force; never null.
inline StateControlOwner& GetStateControlOwner() { return StateControlOwnerSlot().Get(); }

}  // namespace zyn
