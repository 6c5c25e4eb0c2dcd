#pragma once
// A layer of a camera component: a stack of camera controllers, each with its own state and
// a weight that blends in when pushed and out when popped. Only entries of the stack's active
// group can be its top; entries leave only through Update (faded out, or covered by a newer
// entry at full weight).
//
//   zyn::CameraStackEntry entry = zyn::CameraStackEntry::Owning(controller, groupId, from);
//   stack.Push(entry, options);          // activates, adopts, blends in over the hand-over
//   stack.groupId = groupId;
//   each frame: stack.Update(dt);
//   stack.FadeOut(0.5f, zyn::kBlendLinear);   // a pop: no top any more, entries blend out

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/containers/Array.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

class ICameraController;
struct HandOverOptions;
struct HandOverResult;

struct CameraStackEntry {
  /// groupId of the default entry and of the top layer's pushes.
  static constexpr int32_t kNoGroup = -1;

  /// An entry that owns its controller, at full weight, updated, with a copy of `from`.
  static CameraStackEntry Owning(ICameraController* controller, int32_t groupId, const CameraState& from);

  /// True while the weight blends towards 0.
  bool IsFadingOut() const { return weight.target == 0.0f; }
  /// True while the weight blends up to 1.
  bool IsBlendingIn() const { return weight.target == 1.0f && weight.progress != 1.0f; }
  /// Seconds left of the weight's blend.
  float RemainingTime() const { return (1.0f - weight.progress) * weight.duration; }

  BlendedFloat weight = BlendedFloat::At(1.0f);  ///< 0..1
  uint8_t contributed = 0;     ///< part of last frame's blend
  uint8_t ownsController = 0;  ///< the controller is deleted with the entry
  ICameraController* controller = nullptr;
  CameraState state;           ///< what the controller writes
  int32_t groupId = kNoGroup;  ///< camera data id it was pushed for
  uint8_t updateEnabled = 1;   ///< 0: the controller is not updated (its last state still blends)
};

class CameraStack {
 public:
  CameraStack() = default;
  /// Deletes the owned controllers.
  ~CameraStack();
  CameraStack(const CameraStack&) = delete;
  CameraStack& operator=(const CameraStack&) = delete;

  /// The controller of the newest entry of the active group; null when none.
  ICameraController* Top() const;
  /// The entry of Top(), null when none.
  CameraStackEntry* TopEntry();
  /// The entry holding the controller, null when none.
  CameraStackEntry* FindController(const ICameraController* controller);
  /// Points every controller's state at its entry's state (entries move when the stack grows).
  void RebindStates();
  /// Appends the entry, activates the controller, lets it adopt its state and blends its weight
  /// from 0 to 1 over the hand-over time; `result` (zeroed here) gets what AdoptState reports.
  /// An entry without a controller is refused (false, logged).
  bool Push(const CameraStackEntry& entry, const HandOverOptions& options, HandOverResult* result);
  /// Advances the weights; removes entries that faded out to 0 and those covered by a newer
  /// entry at exactly 1 (deleting owned controllers); rebinds when anything left.
  void Update(float dt);
  /// Blends every entry out (time 0: at once); an entry already fading out keeps the shorter of
  /// its remaining time and `time` when newest, else a fifth of what it has left. groupId = 0.
  void FadeOut(float time, int32_t curve);
  /// Removes every entry, deleting owned controllers.
  void Clear();

  uint32_t Count() const { return entries_.Count(); }
  bool IsEmpty() const { return entries_.IsEmpty(); }
  CameraStackEntry& operator[](uint32_t index) { return entries_[index]; }
  const CameraStackEntry& operator[](uint32_t index) const { return entries_[index]; }
  CameraStackEntry* begin() { return entries_.begin(); }
  CameraStackEntry* end() { return entries_.end(); }

  int32_t groupId = 0;  ///< the active group: only its entries can be the top

 private:
  /// Removes the entry at index (deleting an owned controller).
  void RemoveAt(uint32_t index);

  Array<CameraStackEntry> entries_;
};

}  // namespace zyn
