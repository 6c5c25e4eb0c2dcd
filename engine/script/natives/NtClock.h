#pragma once
// Script clocks: a clock value is one counted reference to a clock; copies share it. A
// clock counts while running, fires its owner's clock event once its duration has passed
// (every duration when it repeats), and pauses with the game. Its thread steps it each
// frame and outlives it by at most one frame.
//
//   ClockNativeType descriptor(row);   // the "clock" descriptor registration makes

#include <cstdint>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/execution/ScriptThread.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class NtClockThread;
struct WeakRefProxy;

class NtClockInst final : public RCObject {
 public:
  enum State : uint32_t { kStopped = 0, kPaused = 1, kRunning = 2 };

  /// Stopped, all zero; registers its thread with the script manager.
  NtClockInst();
  ~NtClockInst() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// Sets the owner (the script object whose value the clock is); null clears it.
  void SetOwner(uint32_t tableIndex);
  uint32_t Owner() const { return owner_; }
  /// One step of the clock's thread.
  void Step(float timeStep);

  uint32_t state = kStopped;
  float elapsed = 0.0f;
  float duration = 0.0f;
  uint8_t fired = 0;
  uint8_t repeat = 0;

 private:
  RCObjectRef<NtClockThread> thread_;
  uint32_t owner_ = 0;  // pinned collector slot, 0: none
};

class NtClockThread final : public ScriptThread {
 public:
  explicit NtClockThread(NtClockInst* clock);
  ~NtClockThread() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  void Update(float timeStep) override;
  bool IsAlive() const override;
  void Detach() override {}
  bool IsPausable() const override;
  void Pause() override;
  void Resume() override;

 private:
  // The clock, or null once it is gone (the proxy is then let go).
  NtClockInst* Clock() const;
  mutable WeakRefProxy* clock_;
};

class ClockNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The clock a value refers to, or null.
NtClockInst* ClockOf(const uint8_t* value);

}  // namespace zyn
