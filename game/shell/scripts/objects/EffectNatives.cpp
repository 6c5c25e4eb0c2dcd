/*
 * Starts, stops and watches effects for scripts through a small value that holds no pointer to the
 * running effect. Start draws a new serial from a global counter and hands it to the spawn; later
 * calls walk the live effect list for that serial. The natives copy the value out of script
 * memory, change the copy and write it back. Waiting works on a separate copy, which a sequence
 * polls until the effect has ended. Attach has to supply the instance before a start can do
 * anything.
 */
#include "game/shell/scripts/objects/EffectNatives.h"

#include <cstring>
#include <iterator>

#include "engine/fx/EffectInstance.h"
#include "engine/fx/spawn/SpawnEffect.h"
#include "engine/instance/Instance.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"

using zyn::BuiltNative;
using zyn::EffectInstance;

namespace effect_natives {
namespace {

// Shared by all effect values; it is raised before use, so the first serial handed out is 1 and 0
// keeps meaning that nothing was started.
uint32_t g_lastSerial = 0;

EffectValue ReadEffect(const void* place) {
  EffectValue value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

void WriteEffect(void* place, const EffectValue& value) { std::memcpy(place, &value, sizeof value); }

/// A live effect still running (not being killed) that was spawned with the serial.
bool IsActiveWithSerial(const EffectInstance& effect, uint32_t serial) {
  // A stop request alone does not end the match: an effect that is winding down still counts as
  // active until it is killed or leaves the list.
  return (effect.state & EffectInstance::kKillRequested) == 0 && effect.callerByte != 0 && effect.callerValue == serial;
}

EffectInstance* FindActive(uint32_t serial) {
  for (EffectInstance* effect = zyn::GetEffectList(); effect != nullptr; effect = effect->next)
    if (IsActiveWithSerial(*effect, serial)) return effect;
  return nullptr;
}

void Start(EffectValue& value) {
  zyn::Instance* instance = zyn::ResolveInstanceWord(value.instance);
  const zyn::EffectReference* reference = value.reference.Get();
  if (instance == nullptr || reference == nullptr) return;
  // The check needs stopped to be 0, so a start right after a stop spawns a second effect even
  // while the first winds down. If the first had serial 5, the value now follows 6 and no longer
  // finds 5.
  if (value.stopped == 0 && IsEffectPlaying(value)) return;  // an effect that plays is not started twice
  value.stopped = 0;
  value.serial = NextEffectSerial();
  // The outcome of the spawn is not looked at; if no effect appears, the next playing test finds
  // no serial and marks the value stopped.
  zyn::SpawnEffect(instance, instance->objectData, nullptr, *reference, false, nullptr, 1, value.serial);
}

void Stop(EffectValue& value) {
  // Set even when no effect is found, so this value answers "not playing" at once, while copies
  // with the same serial go on following the effect to its end.
  value.stopped = 1;
  EffectInstance* effect = FindActive(value.serial);
  if (effect != nullptr && (effect->state & EffectInstance::kStopRequested) == 0)
    zyn::RequestEffect(*effect, EffectInstance::kStopRequested);
}

// 0: the same non-null instance; no argument leaves the result.
void SameEffect(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  if (self == nullptr || other == nullptr) return;
  const uint32_t mine = ReadEffect(self).instance;
  // Only the instance words are compared, so two values with different effect references on one
  // instance count as the same.
  zyn::StoreBoolResult(result, mine != 0 && mine == ReadEffect(other).instance && zyn::ResolveInstanceWord(mine) != nullptr);
}

// 2: start; 3 and 4: stop.
void StartEffect(void* self, uint32_t, const uint32_t*, void*) {
  if (self == nullptr) return;
  EffectValue value = ReadEffect(self);
  Start(value);
  WriteEffect(self, value);
}
void StopEffect(void* self, uint32_t, const uint32_t*, void*) {
  if (self == nullptr) return;
  EffectValue value = ReadEffect(self);
  Stop(value);
  WriteEffect(self, value);
}

// 6: the playing test.
void IsPlaying(void* self, uint32_t, const uint32_t*, void* result) {
  if (self == nullptr) return;
  EffectValue value = ReadEffect(self);
  zyn::StoreBoolResult(result, IsEffectPlaying(value));
  // The test can mark the value stopped, and that has to reach the script's own copy.
  WriteEffect(self, value);
}

// 5: a wait on a copy of the value; 1: start, then that wait.
zyn::ScriptSequence* WaitForEffect(void* self, uint32_t, const uint32_t*) {
  // The sequence keeps the serial of this moment; a later start of the script's value does not
  // prolong the wait.
  return self != nullptr ? new NtEffectSequence(ReadEffect(self)) : nullptr;
}
zyn::ScriptSequence* StartAndWait(void* self, uint32_t n, const uint32_t* a) {
  StartEffect(self, n, a, nullptr);
  // The value is read again after the start, so the wait follows the new serial. If the start did
  // nothing on a stopped value, the wait is over at its first test.
  return WaitForEffect(self, n, a);
}

constexpr BuiltNative kEffectNatives[] = {
    {0, &SameEffect},
    {1, nullptr, &StartAndWait},
    {2, &StartEffect},
    {3, &StopEffect},
    {4, &StopEffect},
    {5, nullptr, &WaitForEffect},
    {6, &IsPlaying},
};
static_assert(std::size(kEffectNatives) == 7);

}  // namespace
}  // namespace effect_natives

bool IsEffectPlaying(EffectValue& value) {
  if (value.stopped != 0) return false;
  if (effect_natives::FindActive(value.serial) != nullptr) return true;
  // Remembering the end spares later tests the walk through the list, until the next start clears
  // it.
  value.stopped = 1;
  return false;
}

uint32_t NextEffectSerial() { return ++effect_natives::g_lastSerial; }

bool NtEffectSequence::IsPending() const { return active_ && IsEffectPlaying(value_); }

void EffectNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  EffectValue fresh;
  // The value points into the initial data instead of copying the reference, so that data must
  // outlive it.
  if (initialValue != nullptr)
    fresh.reference = reinterpret_cast<const zyn::EffectReference*>(static_cast<const uint8_t*>(initialValue) +
                                                                      kEffectReferenceOffset);
  effect_natives::WriteEffect(value, fresh);
}

void EffectNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, sizeof(EffectValue));
}

void EffectNativeType::Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord*) {
  const auto* holder = dynamic_cast<zyn::NsInstance*>(owner);
  if (value == nullptr || holder == nullptr) return;
  // Read first, so that the reference set by Construct survives; only the instance word changes.
  EffectValue attached = effect_natives::ReadEffect(value);
  attached.instance = zyn::PackInstanceWord(holder->GetInstance());
  effect_natives::WriteEffect(value, attached);
}

std::span<const BuiltNative> EffectNatives() { return effect_natives::kEffectNatives; }
