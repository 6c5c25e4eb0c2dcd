#pragma once
// What the graph nodes use of an instance's animated component: its named values, its
// source-override instance, its skeleton, its listeners and its transform flag. The
// animated component implements it; tests give a fake.
//
//   if (AnimComponentAccess* component = ctx->component) component->Notify(kAnimBlendFinished, this, 0);

#include <cstdint>

#include "engine/anim/graph/TypedValue.h"

namespace zyn {

struct AnimClip;
class AnimTransitionTimeStack;
class Skeleton;

/// Listener notification: a blender finished its blend (data: the blender).
inline constexpr uint32_t kAnimNotifyBlendFinished = 14;
/// Listener question: which bone the blend-from pose unwraps specially (answer >= 0).
inline constexpr uint32_t kAnimNotifySpecialBone = 1003;

/// A sync group's entry: where the clip or blend that published it stands.
struct SyncGroupEntry {
  enum Flags : uint32_t { kWrapped = 1u << 0, kLooping = 1u << 1 };
  float position;
  float duration;
  float phase;
  uint32_t flags;
};

class AnimComponentAccess {
 public:
  virtual ~AnimComponentAccess() = default;
  /// The named value of a symbol read as `kind` (float 0 when missing).
  virtual TypedValue GetNamedValue(uint16_t name, int32_t kind) = 0;
  /// The named-value source mode of the source-override record (0 without one).
  virtual uint32_t SourceOverrideMode() const = 0;
  /// Stores a named value of the instance; false (nothing stored) when it has no named-value table.
  virtual bool SetNamedValue(uint16_t name, const TypedValue& value) = 0;
  /// The source-override instance's animated component, or null.
  virtual AnimComponentAccess* SourceOverrideComponent() const = 0;
  /// The skeleton being animated, or null.
  virtual const Skeleton* GetSkeleton() const = 0;
  /// Tells the component's listeners; answers their result (-1 when none answers).
  virtual int32_t Notify(uint32_t kind, void* data, int32_t argument) = 0;
  /// The blend durations of the instance's blending state graphs, or null.
  virtual AnimTransitionTimeStack* TransitionTimes() = 0;
  /// The loaded clip of entry `index` of the object type's animation list, or null.
  virtual const AnimClip* GetClip(uint16_t index) = 0;
  /// Hands an event id to the graph's request handling (queued while an advance runs).
  virtual void PostRequest(uint32_t eventId) = 0;
  /// The entry of sync group `key`, or null when none was published.
  virtual const SyncGroupEntry* FindSyncGroup(int32_t key) = 0;
  /// Publishes (inserts or replaces) the entry of sync group `key`.
  virtual void SetSyncGroup(int32_t key, const SyncGroupEntry& entry) = 0;
  /// Removes the entry of sync group `key` (none: nothing happens).
  virtual void RemoveSyncGroup(int32_t key) = 0;
  /// Whether component condition `id` (0 to 4) holds now.
  virtual bool TestCondition(int32_t id) = 0;
  /// Marks the instance's transforms as changed.
  virtual void MarkTransformsChanged() = 0;
};

}  // namespace zyn
