/*
 * Plays pad vibrations for scripts through ScriptPadShock and tells the owning object when a named
 * one ends. A value's word holds one count on an NtPadshockInst, which keeps the parameters, the
 * running effect and the owner's table index. Play starts the vibration, the thread made in the
 * constructor calls Watch from its updates, and Watch raises the ended event on the owner that
 * Attach supplied. Script waits poll the same effect through NtPadshockSequence.
 */
#include "game/shell/scripts/natives/NtPadshock.h"

#include <cmath>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "game/shell/scripts/natives/ScriptPadShock.h"

namespace zyn {

namespace {

constexpr const char* kShock = "shock";
constexpr const char* kShockLow = "shock0";
constexpr const char* kShockHigh = "shock1";
constexpr const char* kBadInit = "Bad Padshock Init";
// The initial-value record: name, controller, then duration and p1-p4.
constexpr uint32_t kInitialName = 0;
constexpr uint32_t kInitialController = 4;
// The floats follow a 4-byte name address and a 4-byte controller number; five of them fill bytes
// 8 to 27.
constexpr uint32_t kInitialFloats = 8;
constexpr uint32_t kParameterCount = 5;

// Raw commands take whole numbers: each float truncated toward zero (0 beyond an int).
int32_t PadshockWhole(float value) {
  // Converting a NaN or an out-of-range float to an int is undefined, so those become 0 first. The
  // bound is the largest float below 2^31. 3.9 gives 3, -3.9 gives -3 and 3e9 gives 0.
  return std::isfinite(value) && std::fabs(value) < 2147483520.0f ? static_cast<int32_t>(value) : 0;
}

char* PadshockCopyName(const char* name) {
  // A null name is copied as an empty string. The copy makes the instance independent of the
  // script's own text.
  const size_t length = name != nullptr ? strlen(name) : 0;
  auto* copy = static_cast<char*>(ScriptAlloc(length + 1));
  if (copy == nullptr) return nullptr;
  if (length != 0) memcpy(copy, name, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

NtPadshockInst* PadshockOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<NtPadshockInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

NtPadshockInst::NtPadshockInst(const char* name, int32_t controllerIn, const float (&parameters)[5])
    : controller(controllerIn),
      duration(parameters[0]),
      p1(parameters[1]),
      p2(parameters[2]),
      p3(parameters[3]),
      p4(parameters[4]),
      name_(PadshockCopyName(name)) {
  thread_ = new NtPadshockThread(this);
  // Registering the thread is what gets Watch called; without it no ended event would be raised.
  RealScriptManager().AddObjectThread(thread_.Get());
}

NtPadshockInst::~NtPadshockInst() {
  // Unpins the owner, which would otherwise stay pinned in the collector after the vibration is
  // gone.
  SetOwner(0);
  ScriptFree(name_);
}

// Instances live on the script heap, so the two operators must stay a matching pair.
void* NtPadshockInst::operator new(size_t size) { return ScriptAlloc(size); }
void NtPadshockInst::operator delete(void* block) { ScriptFree(block); }

void NtPadshockInst::SetOwner(uint32_t tableIndex) {
  IncrementalCollector& collector = RealGarbageCollector();
  // The old owner is unpinned before the new index is stored, which keeps one pin for each owner
  // held. Index 0 means no owner and is never pinned.
  if (owner_ != 0) collector.Unpin(owner_);
  owner_ = tableIndex;
  if (owner_ != 0) collector.Pin(owner_);
}

void NtPadshockInst::Play() {
  const char* name = Name();
  // The three reserved names send raw commands and leave playing and effect alone, so Watch has no
  // end to report for them. The full command takes p1 to p4, the low one p1 and p2, the high one
  // p3 and p4.
  if (strcmp(name, kShock) == 0) {
    ScriptPadShock::Rumble(controller, PadshockWhole(p1), PadshockWhole(p2), PadshockWhole(p3), PadshockWhole(p4));
  } else if (strcmp(name, kShockLow) == 0) {
    ScriptPadShock::RumbleLow(controller, PadshockWhole(p1), PadshockWhole(p2));
  } else if (strcmp(name, kShockHigh) == 0) {
    ScriptPadShock::RumbleHigh(controller, PadshockWhole(p3), PadshockWhole(p4));
  } else {
    playing = 1;
    // Duration and strength are set on the new effect before it starts. A named effect uses p1 as
    // its strength and ignores p2 to p4.
    effect = ScriptPadShock::PlayNamed(controller, name);
    ScriptPadShock::SetDuration(effect, duration);
    ScriptPadShock::SetStrength(effect, p1);
    ScriptPadShock::Start(effect);
  }
}

void NtPadshockInst::Watch() {
  if (playing == 0 || ScriptPadShock::IsActive(effect)) return;
  // Cleared before the event is raised, so each end is reported once and a handler that calls Play
  // again can set it anew.
  playing = 0;
  auto* owner = dynamic_cast<ScriptObject*>(owner_ != 0 ? RealGarbageCollector().SlotObject(owner_) : nullptr);
  if (owner == nullptr) return;
  // The event takes a value of this vibration by address, in script memory, holding a count.
  RCObjectRef<NtPadshockInst> held(this);
  auto* value = static_cast<uint8_t*>(ScriptAlloc(sizeof(uint32_t)));
  if (value == nullptr) return;
  // This count belongs to the temporary value's word and is given back after the event.
  AddRef();
  StoreWord(value, Ptr32<NtPadshockInst>(this).Word());
  const uint32_t argument = Ptr32<uint8_t>(value).Word();
  RaiseGameEvent(owner, kPadshockEndedEvent, 1, &argument);
  Release();
  ScriptFree(value);
}

void NtPadshockThread::Update(float) {
  if (NtPadshockInst* shock = Followed()) shock->Watch();
}

bool NtPadshockSequence::IsPending() const {
  // The instance is tested before its effect is read, so a sequence made from an empty value is
  // finished at once.
  return active_ && shock_.Get() != nullptr && ScriptPadShock::IsActive(shock_->effect);
}

void PadshockNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  const char* name = "";
  int32_t controller = 0;
  // Without an initial record the name is empty, the controller is 0 and all five floats are 1.0.
  float parameters[kParameterCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  if (initialValue != nullptr) {
    const auto* initial = static_cast<const uint8_t*>(initialValue);
    const uint8_t* text = ScriptAddress(LoadWord(initial + kInitialName));
    name = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    memcpy(&controller, initial + kInitialController, sizeof controller);
    memcpy(parameters, initial + kInitialFloats, sizeof parameters);
  }
  auto* shock = new NtPadshockInst(name, controller, parameters);
  // This count belongs to the value; Destroy or a later Assign gives it back.
  shock->AddRef();
  StoreWord(value, Ptr32<NtPadshockInst>(shock).Word());
}

void PadshockNativeType::Destroy(uint8_t* value) {
  if (NtPadshockInst* shock = PadshockOf(value)) shock->Release();
  if (value != nullptr) StoreWord(value, 0);
}

void PadshockNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  NtPadshockInst* incoming = PadshockOf(source);
  // Counted before the old one is released, so assigning a value to itself cannot free its
  // instance.
  if (incoming != nullptr) incoming->AddRef();
  if (NtPadshockInst* old = PadshockOf(destination)) old->Release();
  StoreWord(destination, Ptr32<NtPadshockInst>(incoming).Word());
}

void PadshockNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // The owner is kept in the shared instance, not in the value, so the latest Attach decides it
  // for all copies. A null owner removes the pin.
  if (NtPadshockInst* shock = PadshockOf(value)) shock->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
}

namespace {

NtPadshockInst* PadshockSelf(void* self) { return PadshockOf(static_cast<const uint8_t*>(self)); }

void PadshockSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  NtPadshockInst* mine = PadshockSelf(self);
  // Two empty values are not the same here, since a null instance answers false.
  StoreBoolResult(result, mine != nullptr && mine == PadshockOf(other));
}

void PadshockPlay(void* self, uint32_t, const uint32_t*, void*) {
  if (NtPadshockInst* shock = PadshockSelf(self)) shock->Play();
}

ScriptSequence* PadshockWait(void* self, uint32_t, const uint32_t*) { return new NtPadshockSequence(PadshockSelf(self)); }

ScriptSequence* PadshockPlayAndWait(void* self, uint32_t n, const uint32_t* a) {
  // Played first, so that the wait finds the effect already started.
  PadshockPlay(self, n, a, nullptr);
  return PadshockWait(self, n, a);
}

template <bool release>
void PadshockStopEffect(void* self, uint32_t, const uint32_t*, void*) {
  // The flag goes straight to ScriptPadShock::Stop; native 4 passes true and native 5 false.
  if (NtPadshockInst* shock = PadshockSelf(self)) ScriptPadShock::Stop(shock->effect, release);
}

void PadshockIsActive(void* self, uint32_t, const uint32_t*, void* result) {
  NtPadshockInst* shock = PadshockSelf(self);
  StoreBoolResult(result, shock != nullptr && ScriptPadShock::IsActive(shock->effect));
}

void PadshockHasSustain(void* self, uint32_t, const uint32_t*, void* result) {
  NtPadshockInst* shock = PadshockSelf(self);
  StoreBoolResult(result, shock != nullptr && ScriptPadShock::HasSustain(shock->effect));
}

void PadshockSetDuration(void* self, uint32_t n, const uint32_t* a, void*) {
  // Changes the current effect only. The instance keeps its own duration, which the next Play of a
  // named effect applies again.
  if (NtPadshockInst* shock = PadshockSelf(self)) ScriptPadShock::SetDuration(shock->effect, FloatArgument(n, a, 0));
}

void PadshockSetStrength(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NtPadshockInst* shock = PadshockSelf(self)) ScriptPadShock::SetStrength(shock->effect, FloatArgument(n, a, 0));
}

void PadshockPrintName(void* self, uint32_t n, const uint32_t* a, void*) {
  NtPadshockInst* shock = PadshockSelf(self);
  // An empty value logs the fixed error text in place of a name.
  AppendLogLine(shock != nullptr ? shock->Name() : kBadInit, BoolArgument(n, a, 0));
}

void PadshockScreenName(void* self, uint32_t n, const uint32_t* a, void*) {
  NtPadshockInst* shock = PadshockSelf(self);
  AppendScreenLine(shock != nullptr ? shock->Name() : kBadInit, FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

// Natives 2 and 3 make sequences, so their plain function is null.
constexpr BuiltNative kPadshockNatives[] = {
    {0, &PadshockSame},
    {1, &PadshockPlay},
    {2, nullptr, &PadshockWait},
    {3, nullptr, &PadshockPlayAndWait},
    {4, &PadshockStopEffect<true>},
    {5, &PadshockStopEffect<false>},
    {6, &PadshockIsActive},
    {7, &PadshockHasSustain},
    {8, &PadshockSetDuration},
    {9, &PadshockSetStrength},
    {10, &PadshockPrintName},
    {11, &PadshockScreenName},
};

}  // namespace

std::span<const BuiltNative> PadshockNatives() { return kPadshockNatives; }

}  // namespace zyn
