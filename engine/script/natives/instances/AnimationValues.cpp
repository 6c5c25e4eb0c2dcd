/*
 * Gives scripts two small value types and the natives that work on them: an animated value that
 * drives the animation layer of its holder's instance, and an animation value that says what to
 * play. Attach fills in the instance word, and each animated native resolves that word again when
 * it runs, treating null as "no instance". Calls to the layer go through a service slot whose
 * default does nothing, so the natives also run without a real layer. An animated value holds a
 * collector pin on its holder, so Attach, Assign and Destroy change that field only through
 * PinHolder.
 */
#include "engine/script/natives/instances/AnimationValues.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"
#include "engine/script/natives/events/WatcherThreads.h"

namespace zyn {

namespace {

constexpr float kSpeedPercent = 0.01f;
// Where an animation's initialiser record keeps its packed command.
constexpr uint32_t kCommandOffset = 4;
constexpr float kNormalSpeed = 1.0f;

// Stands in until a real layer is put in the slot: ending channels then reports 0, the frame reads
// 0.0 and commands have no effect, so callers need no null check on the layer.
class NoAnimationLayer final : public ScriptAnimationLayer {
 public:
  uint32_t ChannelCount(Instance&) override { return 0; }
  void EndEveryChannel(Instance&) override {}
  float CurrentFrame(Instance&) override { return 0.0f; }
  void SetChannelSpeed(Instance&, float) override {}
  void ExecuteCommand(Instance&, uint32_t, uint32_t) override {}
};

AnimatedValue& AnimatedAt(void* value) { return *static_cast<AnimatedValue*>(value); }

// The holder's instance, when the holder is an instance's script object.
Instance* HolderInstance(ScriptObject* holder) {
  int32_t introId = 0;
  // A null holder and a holder that is not an instance's script object both give null, so Attach
  // can test the result alone.
  if (holder == nullptr || !GetScriptOwnerKinds().InstanceIntroId(*holder, &introId)) return nullptr;
  return FindInstanceByIntroID(static_cast<uint32_t>(introId));
}

// Moves the value's pin to another slot; slot 0 means no holder, so passing 0 only releases. The
// new slot is pinned before the old one is released, so setting the slot already held never leaves
// the object unpinned in between.
void PinHolder(AnimatedValue& value, uint32_t slot) {
  IncrementalCollector& collector = RealGarbageCollector();
  if (slot != 0) collector.Pin(slot);
  if (value.holder != 0) collector.Unpin(value.holder);
  value.holder = slot;
}

// The value keeps a packed word and not a pointer, so the instance is looked up on each call;
// callers must test for null before using it.
Instance* AnimatedInstance(void* self) { return ResolveInstanceWord(AnimatedAt(self).instance); }

void EndChannels(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = AnimatedInstance(self);
  uint32_t channels = 0;
  if (instance != nullptr) {
    GetScriptAnimationLayer().EndEveryChannel(*instance);
    // The count is read after the channels were told to end, and stays 0 when there is no
    // instance.
    channels = GetScriptAnimationLayer().ChannelCount(*instance);
  }
  StoreIntResult(result, static_cast<int32_t>(channels));
}

void Frame(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = AnimatedInstance(self);
  StoreFloatResult(result, instance != nullptr ? GetScriptAnimationLayer().CurrentFrame(*instance) : 0.0f);
}

// The script passes a percentage: 150 becomes about 1.5, which is kept in the value and handed to
// the layer. Without an instance the call returns early and the stored speed stays as it was.
void Speed(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = AnimatedInstance(self);
  if (instance == nullptr) return;
  AnimatedAt(self).speed = FloatArgument(n, a, 0) * kSpeedPercent;
  GetScriptAnimationLayer().SetChannelSpeed(*instance, AnimatedAt(self).speed);
}

void HasInstance(void* self, uint32_t n, const uint32_t* a, void* result) {
  // The argument is only tested for presence; when it is missing the result is left unwritten,
  // which differs from storing false.
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  StoreBoolResult(result, AnimatedInstance(self) != nullptr);
}

void SameAnimated(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  Instance* mine = AnimatedInstance(self);
  // Compares the resolved instances, and the null test keeps two values without an instance from
  // counting as equal.
  StoreBoolResult(result, mine != nullptr && mine == ResolveInstanceWord(reinterpret_cast<const AnimatedValue*>(other)->instance));
}

// Two animation values match when they share the same initialiser record address; the instances
// they are bound to play no part. Values without an initialiser (word 0) match nothing, not even
// each other.
void SameAnimation(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  const uint32_t mine = static_cast<AnimationValue*>(self)->initialiser;
  StoreBoolResult(result, mine != 0 && mine == reinterpret_cast<const AnimationValue*>(other)->initialiser);
}

// Plays the animation on the holder's instance and leaves a thread that tells the holder
// when it ends; false without an instance or an animation.
bool PlayAnimation(void* self, uint32_t animationAddress) {
  Instance* instance = AnimatedInstance(self);
  const uint8_t* animation = ScriptAddress(animationAddress);
  if (instance == nullptr || animation == nullptr) return false;
  const auto& played = *reinterpret_cast<const AnimationValue*>(animation);
  // An animation without an initialiser record sends no command, yet the thread below still starts
  // and the call still returns true.
  if (const uint8_t* record = ScriptAddress(played.initialiser)) {
    uint16_t objectId = 0;
    // The object id fills only the first two bytes of the record, so it is copied as 16 bits and
    // widened for the call; the command word is read separately at byte 4.
    memcpy(&objectId, record, sizeof objectId);
    GetScriptAnimationLayer().ExecuteCommand(*instance, objectId, LoadWord(record + kCommandOffset));
  }
  const uint32_t holderSlot = AnimatedAt(self).holder;
  // The slot may be 0 or hold an object of another kind; both cases end as a null holder passed to
  // StartAnimatedThread.
  auto* holder = dynamic_cast<ScriptObject*>(holderSlot != 0 ? RealGarbageCollector().SlotObject(holderSlot) : nullptr);
  // Same order as the fields of AnimationValue: the bound instance first, then the initialiser.
  const uint32_t words[2] = {played.instance, played.initialiser};
  StartAnimatedThread(holder, words);
  return true;
}

void Play(void* self, uint32_t n, const uint32_t* a, void*) { PlayAnimation(self, WordArgument(n, a, 0)); }

ScriptSequence* PlayAndWait(void* self, uint32_t n, const uint32_t* a) {
  Instance* instance = AnimatedInstance(self);
  // True means PlayAnimation resolved the same word to an instance, which is why the next line
  // reads the handle without a null test of its own. A failed start returns no sequence, so there
  // is nothing to wait for.
  if (!PlayAnimation(self, WordArgument(n, a, 0))) return nullptr;
  return new NtAnimatedSequence(instance->handle);
}

// Waits on whatever the instance is playing without starting anything; without an instance there
// is no sequence.
ScriptSequence* WaitForTheEnd(void* self, uint32_t, const uint32_t*) {
  Instance* instance = AnimatedInstance(self);
  return instance != nullptr ? new NtAnimatedSequence(instance->handle) : nullptr;
}

// Each entry pairs a native's number with its function. Numbers 0 and 3 leave the plain function
// null and fill the third field, because they return a ScriptSequence instead of writing a result.
constexpr BuiltNative kAnimatedNatives[] = {
    {0, nullptr, &PlayAndWait}, {1, &Play},  {2, &EndChannels},      {3, nullptr, &WaitForTheEnd},
    {4, &Frame},                {5, &Speed}, {6, &HasInstance},      {7, &SameAnimated}};
constexpr BuiltNative kAnimationNatives[] = {{0, &SameAnimation}};

}  // namespace

ServiceSlot<ScriptAnimationLayer>& ScriptAnimationLayerSlot() {
  // Declared before the slot so that it is built first and destroyed last, and so outlives the
  // slot that was constructed with it.
  static NoAnimationLayer none;
  static ServiceSlot<ScriptAnimationLayer> slot(none);
  return slot;
}

ScriptAnimationLayer& GetScriptAnimationLayer() { return ScriptAnimationLayerSlot().Get(); }

void AnimatedNativeType::Construct(uint8_t* value, const void*) {
  // Overwrites the memory without releasing a holder, so it belongs on fresh storage; on a live
  // value the old pin would never be given back.
  if (value != nullptr) AnimatedAt(value) = AnimatedValue{0, 0, kNormalSpeed};
}

void AnimatedNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  // Must come before the reset below, which clears the slot number needed for the release.
  // Afterwards the holder is 0, so a second Destroy releases nothing.
  PinHolder(AnimatedAt(value), 0);
  AnimatedAt(value) = AnimatedValue{0, 0, kNormalSpeed};
}

// A copy takes the holder's pin anew, so each value releases its own.
void AnimatedNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  const AnimatedValue& from = *reinterpret_cast<const AnimatedValue*>(source);
  PinHolder(AnimatedAt(destination), from.holder);
  AnimatedAt(destination).instance = from.instance;
  AnimatedAt(destination).speed = from.speed;
}

// Binds the value to its owner's instance, replacing an earlier binding and its pin. An owner that
// is not an instance's script object leaves the value untouched, and the speed is kept in either
// case.
void AnimatedNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  Instance* instance = HolderInstance(owner);
  if (value == nullptr || instance == nullptr) return;
  PinHolder(AnimatedAt(value), owner->TableIndex());
  AnimatedAt(value).instance = PackInstanceWord(instance);
}

void AnimationNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value != nullptr) *reinterpret_cast<AnimationValue*>(value) = AnimationValue{0, Ptr32<const void>(initialValue).Word()};
}

void AnimationNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  // Binds only when no method record is given, and the test below keeps the first binding: once
  // the instance word is set, later attaches do not change it.
  if (value == nullptr || method != nullptr) return;
  auto& animation = *reinterpret_cast<AnimationValue*>(value);
  if (animation.instance != 0) return;
  animation.instance = PackInstanceWord(HolderInstance(owner));
}

std::span<const BuiltNative> AnimatedNatives() { return kAnimatedNatives; }
std::span<const BuiltNative> AnimationNatives() { return kAnimationNatives; }

}  // namespace zyn
