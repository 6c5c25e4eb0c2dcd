/*
 * Resolves a script sound cell to its NtSoundInst record and runs the natives on it; cells copied
 * by Assign share one record, and so one sound handle. A tracked play takes two steps: a held
 * sound is obtained if none lives, then Track lets it run and makes sure a thread exists. The
 * thread's Update calls Follow, which counts down a cue's time limit, raises the owner's events
 * and moves the sound with its anchor. The record counts its thread but the thread's pointer back
 * is uncounted, so it must be cleared before the record lets go.
 */
#include "game/shell/scripts/natives/NtSound.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/sound/plex/SoundPlex.h"
#include "engine/sound/plex/SoundPlexData.h"

namespace zyn {

namespace {

// The end type native 10 and an expired cue stop with: at once.
constexpr int32_t kSoundEndAtOnce = 6;
// The root state a held (cued) sound waits in, and the one that reports the cue point.
constexpr uint8_t kCueWaitingState = kSoundStarted;
constexpr uint8_t kCueReachedState = kSoundEnding;

}  // namespace

// Reads the cell's 32-bit word as a record pointer without taking a count, so the result is only
// good while some cell or reference still holds the record.
NtSoundInst* SoundOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<NtSoundInst>::FromWord(LoadWord(value)).Get() : nullptr;
}

// Takes a use of the resource only when both a resource and an owner cell are given. A non-null
// countedResource_ therefore means one use is still to be given back, while resource_ alone is
// just what gets played.
NtSoundInst::NtSoundInst(SoundDefinition* resource, const uint8_t* ownerValue) : resource_(resource) {
  if (resource == nullptr || ownerValue == nullptr) return;
  ++resource->useCount;
  countedResource_ = resource;
  ownerValue_ = ownerValue;
}

// The script manager may still hold the thread, so its pointer is cleared to make IsAlive false
// and Update idle. SetOwner(0) gives back the collector pin.
NtSoundInst::~NtSoundInst() {
  if (thread_.Get() != nullptr) thread_->sound_ = nullptr;
  SetOwner(0);
  delete anchor_;
}

void* NtSoundInst::operator new(size_t size) { return ScriptAlloc(size); }
void NtSoundInst::operator delete(void* block) { ScriptFree(block); }
// Being noexcept, a null return makes the new expression yield null without running the
// constructor, which is what EnsureThread tests for.
void* NtSoundThread::operator new(size_t size) noexcept { return ScriptAlloc(size); }
void NtSoundThread::operator delete(void* block) { ScriptFree(block); }

// Keeps one pin for a non-zero owner: the old slot is unpinned before the index is overwritten,
// since afterwards it could no longer be found.
void NtSoundInst::SetOwner(uint32_t tableIndex) {
  IncrementalCollector& collector = RealGarbageCollector();
  if (owner_ != 0) collector.Unpin(owner_);
  owner_ = tableIndex;
  if (owner_ != 0) collector.Pin(owner_);
}

void NtSoundInst::EnsureThread() {
  if (thread_.Get() != nullptr) return;
  auto* thread = new NtSoundThread(this);
  if (thread == nullptr) return;  // the sound plays untracked
  thread_ = thread;
  RealScriptManager().AddObjectThread(thread);
}

// The back pointer is cleared first because dropping this count need not destroy the thread.
void NtSoundInst::EndThread() {
  if (thread_.Get() != nullptr) thread_->sound_ = nullptr;
  thread_ = nullptr;
}

// In the copy case sound_ is untouched, so a caller that asks Live() afterwards gets the earlier
// sound and tracks that one, not the copy.
void NtSoundInst::StartOrCopy() {
  if (Live() != nullptr) {
    // The live sound stays tracked; the copy plays to its end on its own.
    SoundHandle copy;
    PlaySoundNow(&copy, resource_);
    return;
  }
  PlaySound(&sound_, resource_, 0.0f);
}

// Clearing timed cancels a cue's limit: after Cue(2) and a play one second later, Follow no longer
// counts down. Clearing cueNotified lets the ending event be raised for this play.
void NtSoundInst::Track(SoundOwner* owner) {
  EnsureThread();
  owner->Unfreeze();
  timed = 0;
  tracking = 1;
  cueNotified = 0;
}

void NtSoundInst::Play() {
  StartOrCopy();
  if (SoundOwner* owner = Live()) Track(owner);
}

// The record owns a clone, so it does not depend on the script's anchor value staying around. The
// address test avoids deleting the anchor that was just passed in, and a value without an anchor
// drops the old one.
void NtSoundInst::PlayAtAnchor(const uint8_t* anchorValue) {
  IAnchor* given = AnchorOfValue(anchorValue);
  if (given != anchor_) {
    delete anchor_;
    anchor_ = given != nullptr ? given->Clone() : nullptr;
  }
  Vector3 at{};
  if (anchor_ != nullptr) anchor_->GetPosition(&at);
  StartOrCopy();
  if (SoundOwner* owner = Live()) {
    owner->SetPosition(&at.x);
    Track(owner);
  }
}

// The anchor is dropped first; otherwise the next Follow would move the sound away from the given
// point.
void NtSoundInst::PlayAt(const float position[4]) {
  delete anchor_;
  anchor_ = nullptr;
  if (Live() == nullptr) PlaySound(&sound_, resource_, 0.0f);
  if (SoundOwner* owner = Live()) {
    owner->SetPosition(position);
    Track(owner);
  }
}

// Does nothing while a sound lives. Tracking is not set here, so until a play Follow only runs the
// limit: Cue(0.5) with steps of 0.2 leaves 0.3, then 0.1, then about -0.1, and the third step
// stops the sound. Zero seconds sets no limit.
void NtSoundInst::Cue(float seconds) {
  if (Live() != nullptr) return;
  EnsureThread();
  PlaySound(&sound_, resource_, 0.0f);
  if (seconds != 0.0f) timed = 1;
  timeLeft = seconds;
  CallOwner(kSoundStartedEvent);
}

void NtSoundInst::StopWith(int32_t endType) {
  if (SoundOwner* owner = Live()) owner->Stop(endType);
}

// Unlike StopWith, this empties the handle, so Live() is null at once. If the play was tracked,
// the next Follow sees that and raises the ended event.
void NtSoundInst::Stop() {
  StopWith(kSoundEndAtOnce);
  sound_.Reset();
  timed = 0;
}

// Acts only for the cell named at construction, and once, as ownerValue_ is cleared. With two
// cells counting one resource, the first brings the count from 2 to 1 and stops its own record's
// sound with the resource's end type; the second reaches 0 and stops the whole resource.
void NtSoundInst::ReleaseCell(const uint8_t* value) {
  if (value == nullptr || value != ownerValue_ || countedResource_ == nullptr) return;
  ownerValue_ = nullptr;
  if (countedResource_->useCount != 0) --countedResource_->useCount;
  if (countedResource_->useCount == 0) {
    StopResource(countedResource_);
    resource_ = nullptr;
    countedResource_ = nullptr;
    return;
  }
  StopWith(countedResource_->endType);
}

void NtSoundInst::CallOwner(uint32_t method) {
  auto* owner = dynamic_cast<ScriptObject*>(owner_ != 0 ? RealGarbageCollector().SlotObject(owner_) : nullptr);
  if (owner == nullptr) return;
  // The method takes a value of this record by address, in script memory, holding a count.
  RCObjectRef<NtSoundInst> held(this);
  auto* value = static_cast<uint8_t*>(ScriptAlloc(sizeof(uint32_t)));
  if (value == nullptr) return;
  // This count belongs to the temporary cell. It is taken after the allocation check, so the early
  // return leaks nothing, and is given back by hand because Destroy is not run on the cell.
  AddRef();
  StoreWord(value, Ptr32<NtSoundInst>(this).Word());
  const uint32_t argument = Ptr32<uint8_t>(value).Word();
  RaiseGameEvent(owner, method, 1, &argument);
  Release();
  ScriptFree(value);
}

void NtSoundInst::Follow(float dt) {
  RCObjectRef<NtSoundInst> held(this);  // a callback may drop the last value of the record
  bool expired = false;
  if (timed != 0) {
    timeLeft -= dt;
    expired = timeLeft < 0.0f;
  }
  // A timed-out cue ends its thread right here, so no ended event follows.
  if (expired) {
    Stop();
    EndThread();
    return;
  }
  if (tracking == 0) return;
  if (SoundOwner* owner = Live()) {
    if (owner->GetState() == kCueReachedState && cueNotified == 0) {
      cueNotified = 1;
      CallOwner(kSoundPlayingEvent);
      // Leaves for this step, since the callback may have stopped the sound that owner points to;
      // the anchor is followed again from the next step.
      return;
    }
    if (anchor_ != nullptr) {
      Vector3 at{};
      anchor_->GetPosition(&at);
      owner->SetPosition(&at.x);
    }
    return;
  }
  tracking = 0;
  CallOwner(kSoundEndedEvent);
  EndThread();
}

void NtSoundThread::Update(float timeStep) {
  if (sound_ != nullptr) sound_->Follow(timeStep);
}

// The wait ends as soon as one condition fails: the sequence was stopped, the sound died, it is no
// longer held, or it left the starting state.
bool NtCueingSoundSequence::IsPending() const {
  if (!active_ || sound_.Get() == nullptr) return false;
  SoundOwner* owner = sound_->Live();
  return owner != nullptr && owner->IsHeld() && owner->GetState() == kCueWaitingState;
}

void SoundNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  SoundDefinition* resource = nullptr;
  if (initialValue != nullptr)
    resource = Ptr32<SoundDefinition>::FromWord(LoadWord(static_cast<const uint8_t*>(initialValue))).Get();
  // An empty value still gets a record, but its cell is not made an owner cell as there is no use
  // to give back.
  auto* sound = new NtSoundInst(resource, resource != nullptr ? value : nullptr);
  sound->AddRef();
  StoreWord(value, Ptr32<NtSoundInst>(sound).Word());
}

void SoundNativeType::Destroy(uint8_t* value) {
  if (NtSoundInst* sound = SoundOf(value)) {
    // Must come before Release, which may delete the record.
    sound->ReleaseCell(value);
    sound->Release();
  }
  if (value != nullptr) StoreWord(value, 0);
}

void SoundNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  NtSoundInst* incoming = SoundOf(source);
  // Counting the incoming record before releasing the old one keeps a self-assignment from
  // deleting a record whose count is 1.
  if (incoming != nullptr) incoming->AddRef();
  if (NtSoundInst* old = SoundOf(destination)) old->Release();
  StoreWord(destination, Ptr32<NtSoundInst>(incoming).Word());
}

// The owner belongs to the record, so for cells sharing one the last Attach wins.
void SoundNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (NtSoundInst* sound = SoundOf(value)) sound->SetOwner(owner != nullptr ? owner->TableIndex() : 0);
}

namespace {

NtSoundInst* SoundSelf(void* self) { return SoundOf(static_cast<const uint8_t*>(self)); }

void SoundSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  NtSoundInst* mine = SoundSelf(self);
  // Compares records, not resources: two separately built values of one resource differ, and two
  // null references are not the same.
  StoreBoolResult(result, mine != nullptr && mine == SoundOf(other));
}

void SoundPlayAtAnchor(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* anchor = ScriptAddress(WordArgument(n, a, 0));
  NtSoundInst* sound = SoundSelf(self);
  if (anchor != nullptr && sound != nullptr) sound->PlayAtAnchor(anchor);
}

void SoundPlayAt(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* point = ScriptAddress(WordArgument(n, a, 0));
  NtSoundInst* sound = SoundSelf(self);
  if (point == nullptr || sound == nullptr) return;
  // Only three floats are read from script memory; the fourth stays 0.
  float position[4] = {};
  memcpy(position, point, 3 * sizeof(float));
  sound->PlayAt(position);
}

void SoundPlay(void* self, uint32_t, const uint32_t*, void*) {
  if (NtSoundInst* sound = SoundSelf(self)) sound->Play();
}

void SoundStopWith(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* endType = ScriptAddress(WordArgument(n, a, 0));
  NtSoundInst* sound = SoundSelf(self);
  if (endType == nullptr || sound == nullptr) return;
  // The end type is a 16-bit word in script memory, so StopWith receives 0 to 65535.
  uint16_t type = 0;
  memcpy(&type, endType, sizeof type);
  sound->StopWith(type);
}

// The sequence copies the handle, so it waits for the sound held at this moment and not for one
// started later.
ScriptSequence* SoundWait(void* self, uint32_t, const uint32_t*) {
  NtSoundInst* sound = SoundSelf(self);
  return new SoundSequence(sound != nullptr ? sound->Sound() : SoundHandle());
}

ScriptSequence* SoundPlayAtAnchorAndWait(void* self, uint32_t n, const uint32_t* a) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return nullptr;
  SoundPlayAtAnchor(self, n, a, nullptr);
  return SoundWait(self, n, a);
}

// The play must come first, or the copied handle would be the one from before it.
ScriptSequence* SoundPlayAndWait(void* self, uint32_t n, const uint32_t* a) {
  SoundPlay(self, n, a, nullptr);
  return SoundWait(self, n, a);
}

ScriptSequence* SoundWaitForCue(void* self, uint32_t, const uint32_t*) {
  return new NtCueingSoundSequence(SoundSelf(self));
}

void SoundCue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NtSoundInst* sound = SoundSelf(self)) sound->Cue(FloatArgument(n, a, 0));
}

void SoundStop(void* self, uint32_t, const uint32_t*, void*) {
  if (NtSoundInst* sound = SoundSelf(self)) sound->Stop();
}

void SoundIsPlaying(void* self, uint32_t, const uint32_t*, void* result) {
  NtSoundInst* sound = SoundSelf(self);
  StoreBoolResult(result, sound != nullptr && sound->Live() != nullptr);
}

// Natives that return at once fill the second member; those that give the script a sequence to
// wait on leave it null and fill the third.
constexpr BuiltNative kSoundNatives[] = {
    {0, &SoundSame},
    {1, nullptr, &SoundPlayAtAnchorAndWait},
    {2, nullptr, &SoundPlayAndWait},
    {3, &SoundPlayAtAnchor},
    {4, &SoundPlayAt},
    {5, &SoundPlay},
    {6, &SoundStopWith},
    {7, nullptr, &SoundWait},
    {8, nullptr, &SoundWaitForCue},
    {9, &SoundCue},
    {10, &SoundStop},
    {11, &SoundIsPlaying},
};

}  // namespace

std::span<const BuiltNative> SoundNatives() { return kSoundNatives; }

}  // namespace zyn
