#pragma once
// The shared block between handles and the middleware object they name (the target). The
// block outlives its target, so a handle can always tell whether the object still exists,
// and it can exist before the target does while a queued task is to make it.
//
// State word: bits 0-23 the count (wrapping within them), 24-27 the state (unbound,
// pending, bound, bound and pending, gone), 28-29 the mode (counted: the target and each
// task hold a reference too and the block goes at count zero; owning: the last handle's
// release destroys the target), 30-31 left as found.
//
//   bfx::HandleBlock* block = target->GetHandle();   // one reference for the caller
//   ...
//   block->Release();                                // under the middleware lock

#include <cstdint>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class HandleTargetBase;

class HandleBlock : public MemoryObject {
 public:
  enum State : uint32_t { kUnbound = 0, kPending = 1, kBound = 2, kBoundPending = 3, kGone = 4 };
  enum Mode : uint32_t { kCounted = 0, kOwning = 1 };

  static constexpr uint32_t kCountMask = 0x00FFFFFF;
  static constexpr uint32_t kStateShift = 24;
  static constexpr uint32_t kStateMask = 0xFu << kStateShift;
  static constexpr uint32_t kModeShift = 28;
  static constexpr uint32_t kModeMask = 0x3u << kModeShift;

  /// A new block without target: count 0, unbound, in `mode`.
  static HandleBlock* Create(Mode mode = kCounted);

  /// Gives the block `target` and the bound state (a null target only binds); nothing when
  /// it already has a target. In counted mode the target takes a reference.
  void Bind(HandleTargetBase* target);
  /// Count + 1, within the 24 count bits.
  void AddRef() { word_ = (word_ & ~kCountMask) | ((word_ + 1) & kCountMask); }
  /// Count - 1; at zero, in owning mode, cancels the queued task of a pending block and
  /// destroys the target, then frees the block. Call with the middleware lock held.
  void Release();

  HandleTargetBase* GetTarget() const { return target_; }
  uint32_t GetCount() const { return word_ & kCountMask; }
  State GetState() const { return static_cast<State>((word_ & kStateMask) >> kStateShift); }
  Mode GetMode() const { return static_cast<Mode>((word_ & kModeMask) >> kModeShift); }
  /// True for the pending states (a task for the block is queued).
  bool IsPending() const { return GetState() == kPending || GetState() == kBoundPending; }
  /// Whether tasks and the target hold references of their own.
  bool IsCounted() const { return GetMode() == kCounted; }
  uint32_t GetWord() const { return word_; }

  void SetState(State state) { word_ = (word_ & ~kStateMask) | (uint32_t{state} << kStateShift); }
  /// Marks a block pending for a task: unbound becomes pending, bound becomes bound and pending.
  void MarkPending();
  /// The target went: no target, state gone.
  void LoseTarget() {
    target_ = nullptr;
    SetState(kGone);
  }
  /// Sets the count field (the other bits kept).
  void SetCount(uint32_t count) { word_ = (word_ & ~kCountMask) | (count & kCountMask); }

 private:
  HandleBlock() = default;

  HandleTargetBase* target_ = nullptr;
  uint32_t word_ = 0;
};

}  // namespace bfx
