/*
 * Implements the clock value, the shared clock behind it and the thread that advances it. A
 * value's word is a 32-bit pointer that owns one count; the descriptor's methods keep that count
 * right while natives change the clock's state directly. Each thread update reaches Step, which
 * adds time and raises the clock event on the owner set by Attach. The clock holds its thread
 * strongly and the thread holds the clock weakly, so the two do not keep each other alive.
 */
#include "engine/script/natives/NtClock.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/events/CoreEvents.h"
#include "engine/script/natives/NativeArguments.h"

namespace zyn {

namespace {

// The initial-value record of a clock: running byte, duration, repeat byte.
constexpr uint32_t kInitialRunning = 0;
constexpr uint32_t kInitialDuration = 4;
constexpr uint32_t kInitialRepeat = 8;

NtClockInst* NewClock() {
  auto* clock = new NtClockInst();
  // This count belongs to the value that will store the pointer; Destroy or Assign gives it back.
  clock->AddRef();
  return clock;
}

}  // namespace

NtClockInst* ClockOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<NtClockInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

NtClockInst::NtClockInst() {
  thread_ = new NtClockThread(this);
  RealScriptManager().AddObjectThread(thread_.Get());
}

// Gives back the pin on the owner's collector slot, which would otherwise outlast the clock.
NtClockInst::~NtClockInst() { SetOwner(0); }

void* NtClockInst::operator new(size_t size) { return ScriptAlloc(size); }
void NtClockInst::operator delete(void* block) { ScriptFree(block); }

void NtClockInst::SetOwner(uint32_t tableIndex) {
  IncrementalCollector& collector = RealGarbageCollector();
  if (owner_ != 0) collector.Unpin(owner_);
  owner_ = tableIndex;
  if (owner_ != 0) collector.Pin(owner_);
}

void NtClockInst::Step(float timeStep) {
  if (state != kRunning) return;
  elapsed += timeStep;
  // With a duration of 0 this passes on the first running step.
  if (fired != 0 || duration > elapsed) return;
  if (repeat == 0) fired = 1;
  else elapsed -= duration;
  // At most one event per step: a repeating clock with duration 2 that reaches 5 fires and keeps
  // 3, then fires again on the next step. Keeping the remainder stops drift: 2.1 goes on from 0.1.
  // A single-shot clock sets fired and goes on counting. All this is settled before the event, so
  // a handler's own changes to the clock are not overwritten afterwards.
  auto* owner = dynamic_cast<ScriptObject*>(owner_ != 0 ? RealGarbageCollector().SlotObject(owner_) : nullptr);
  if (owner == nullptr) return;
  // The event takes the clock value by address, in script memory; it holds its own count.
  RCObjectRef<NtClockInst> held(this);
  auto* value = static_cast<uint8_t*>(ScriptAlloc(sizeof(uint32_t)));
  if (value == nullptr) return;
  StoreWord(value, Ptr32<NtClockInst>(this).Word());
  const uint32_t argument = Ptr32<uint8_t>(value).Word();
  RaiseCoreEvent(owner, CoreEvent::kClock, 1, &argument);
  ScriptFree(value);
}

NtClockThread::NtClockThread(NtClockInst* clock) : clock_(WeakRef::Acquire(clock)) {}
NtClockThread::~NtClockThread() { WeakRef::Release(clock_); }

void* NtClockThread::operator new(size_t size) { return ScriptAlloc(size); }
void NtClockThread::operator delete(void* block) { ScriptFree(block); }

// The proxy member is mutable because this const lookup may release it.
NtClockInst* NtClockThread::Clock() const {
  if (clock_ == nullptr) return nullptr;
  auto* clock = static_cast<NtClockInst*>(WeakRef::Resolve(clock_));
  if (clock == nullptr) WeakRef::Release(clock_);
  return clock;
}

void NtClockThread::Update(float timeStep) {
  if (NtClockInst* clock = Clock()) clock->Step(timeStep);
}

// Turns false once the clock is gone, which marks the thread as finished.
bool NtClockThread::IsAlive() const { return Clock() != nullptr; }
bool NtClockThread::IsPausable() const { return Clock() != nullptr; }

void NtClockThread::Pause() {
  NtClockInst* clock = Clock();
  if (clock != nullptr && clock->state == NtClockInst::kRunning) clock->state = NtClockInst::kPaused;
}

void NtClockThread::Resume() {
  NtClockInst* clock = Clock();
  if (clock != nullptr && clock->state == NtClockInst::kPaused) clock->state = NtClockInst::kRunning;
}

// Treats the value as raw memory: whatever word it held is overwritten, not released. Without an
// initial record the clock is stopped, with duration 0 and no repeat.
void ClockNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  NtClockInst* clock = NewClock();
  if (initialValue != nullptr) {
    const auto* initial = static_cast<const uint8_t*>(initialValue);
    clock->state = initial[kInitialRunning] != 0 ? NtClockInst::kRunning : NtClockInst::kStopped;
    memcpy(&clock->duration, initial + kInitialDuration, sizeof clock->duration);
    clock->repeat = initial[kInitialRepeat];
  }
  StoreWord(value, Ptr32<NtClockInst>(clock).Word());
}

void ClockNativeType::Destroy(uint8_t* value) {
  if (NtClockInst* clock = ClockOf(value)) clock->Release();
  // The zero word makes a repeated Destroy harmless.
  if (value != nullptr) StoreWord(value, 0);
}

void ClockNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  NtClockInst* incoming = ClockOf(source);
  // Counted before the old clock is released: when both values share one clock, releasing first
  // could delete it.
  if (incoming != nullptr) incoming->AddRef();
  if (NtClockInst* old = ClockOf(destination)) old->Release();
  StoreWord(destination, Ptr32<NtClockInst>(incoming).Word());
}

void ClockNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // The owner lives in the shared clock, so attaching one copy changes who gets the event for all
  // copies.
  if (NtClockInst* clock = ClockOf(value)) clock->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
}

namespace {

NtClockInst* Self(void* self) { return ClockOf(static_cast<const uint8_t*>(self)); }

void ClockStart(void* self, uint32_t, const uint32_t*, void*) {
  NtClockInst* clock = Self(self);
  // A running clock is left as it is; a paused one starts again from zero, unlike with
  // ClockResume.
  if (clock == nullptr || clock->state == NtClockInst::kRunning) return;
  clock->elapsed = 0.0f;
  clock->fired = 0;
  clock->state = NtClockInst::kRunning;
}

void ClockStop(void* self, uint32_t, const uint32_t*, void*) {
  // The elapsed time stays readable after a stop; the next start clears it.
  if (NtClockInst* clock = Self(self)) clock->state = NtClockInst::kStopped;
}

void ClockPause(void* self, uint32_t, const uint32_t*, void*) {
  NtClockInst* clock = Self(self);
  if (clock != nullptr && clock->state == NtClockInst::kRunning) clock->state = NtClockInst::kPaused;
}

void ClockResume(void* self, uint32_t, const uint32_t*, void*) {
  NtClockInst* clock = Self(self);
  if (clock != nullptr && clock->state == NtClockInst::kPaused) clock->state = NtClockInst::kRunning;
}

void ClockIsRunning(void* self, uint32_t, const uint32_t*, void* result) {
  NtClockInst* clock = Self(self);
  StoreBoolResult(result, clock != nullptr && clock->state == NtClockInst::kRunning);
}

void ClockElapsed(void* self, uint32_t, const uint32_t*, void* result) {
  NtClockInst* clock = Self(self);
  StoreFloatResult(result, clock != nullptr ? clock->elapsed : 0.0f);
}

void ClockDuration(void* self, uint32_t, const uint32_t*, void* result) {
  NtClockInst* clock = Self(self);
  StoreFloatResult(result, clock != nullptr ? clock->duration : 0.0f);
}

void ClockSetDuration(void* self, uint32_t n, const uint32_t* a, void*) {
  NtClockInst* clock = Self(self);
  if (clock == nullptr) return;
  clock->duration = FloatArgument(n, a, 0);
  // Elapsed time is kept and the clock is armed again: one that fired at 2 and now reads 2.5 fires
  // at 5 if given 5, or on its next running step if given 1.
  clock->fired = 0;
}

void ClockSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Compares identity, not settings: two clocks with equal durations differ. With a null argument
  // the result is not written.
  if (other != nullptr) StoreBoolResult(result, Self(self) == ClockOf(other));
}

constexpr BuiltNative kClockNatives[] = {
    {0, &ClockStart},    {1, &ClockStop},     {2, &ClockPause},       {3, &ClockResume}, {4, &ClockIsRunning},
    {5, &ClockElapsed},  {6, &ClockDuration}, {7, &ClockSetDuration}, {8, &ClockSame},
};

}  // namespace

std::span<const BuiltNative> ClockNatives() { return kClockNatives; }

}  // namespace zyn
