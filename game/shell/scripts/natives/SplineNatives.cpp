/*
 * Gives scripts control of the spline playback of an instance. A script value holds only the
 * instance's handle in two words, written by Attach, and the natives resolve it again on each use,
 * so an instance that has gone is simply not found. Playback state lives in the SplinePlayback
 * service and not in the value. Most natives require a spline component. The two waiting natives
 * instead return a sequence, which checks the playback in its Update until the wait is over.
 */
#include "game/shell/scripts/natives/SplineNatives.h"

#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/SplinePlayback.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"

namespace zyn {

namespace {

// Serves both as a clip end, meaning the track's last frame, and as a wait target, meaning the end
// of playback.
constexpr int32_t kEndOfPlayback = -1;
constexpr int32_t kNoComponentMode = -1;
// These are the mode numbers scripts see; the component stores modes as flag bits, which ModeOf
// translates back.
constexpr int32_t kModeOnce = 1, kModeLoop = 2, kModeCounted = 3, kModeBackAndForth = 4;

// The slot index comes first and the unique id second, the same order Attach writes them in.
InstanceHandle SplineHandleOf(const uint8_t* value) {
  if (value == nullptr) return {0, 0};
  return {LoadWord(value), LoadWord(value + sizeof(uint32_t))};
}

// The instance of the value when it has a spline component, else null.
Instance* SplineSelf(void* self) {
  Instance* instance = SplineInstanceOf(static_cast<const uint8_t*>(self));
  return instance != nullptr && GetSplinePlayback().HasComponent(*instance) ? instance : nullptr;
}

int32_t ModeOf(uint32_t flags) {
  // Masks out unrelated flags such as playing or backwards. No mode bit, or a combination of them,
  // falls to the default and gives 0.
  switch (flags & kSplineModeBits) {
    case kSplineModeOnce: return kModeOnce;
    case kSplineModeLoop: return kModeLoop;
    case kSplineModeCounted: return kModeCounted;
    case kSplineModeBackAndForth: return kModeBackAndForth;
    default: return 0;
  }
}

int32_t TrackFrame(Instance& instance, bool end) {
  SplinePlayback& splines = GetSplinePlayback();
  // A component may have no track yet, and both frames then read as 0.
  if (!splines.HasTrack(instance)) return 0;
  return end ? splines.EndFrame(instance) : splines.CurrentFrame(instance);
}

// Sets the play mode, then the clip (see the natives): the end used, or -1 when start 0 and
// end -1 leave the clip as it was.
int32_t SetClip(Instance& instance, int32_t mode, int32_t start, int32_t end) {
  SplinePlayback& splines = GetSplinePlayback();
  // The mode changes even when the clip is left as it was.
  splines.SetPlayMode(instance, mode);
  if (end == kEndOfPlayback) {
    // With a last frame of 120, start 10 and end -1 make the clip 10 to 120 and return 120. Start
    // 0 and end -1 return -1 here and touch no clip.
    if (start == 0) return kEndOfPlayback;
    end = TrackFrame(instance, true);
  }
  // Without a track no clip is set, yet the end is still returned: start 10 and end 50 give 50,
  // and start 10 and end -1 give 0.
  if (splines.HasTrack(instance)) {
    splines.ChangeFlags(instance, kSplineClipActive, 0);
    splines.SetClipRange(instance, start, end);
  }
  return end;
}

void SplineEndFrame(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = SplineSelf(self);
  StoreIntResult(result, instance != nullptr ? TrackFrame(*instance, true) : 0);
}

void SplineCurrentFrame(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = SplineSelf(self);
  StoreIntResult(result, instance != nullptr ? TrackFrame(*instance, false) : 0);
}

void SplineSetFrame(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = SplineSelf(self);
  if (instance == nullptr) return;
  int32_t frame = IntArgument(n, a, 0);
  const int32_t end = TrackFrame(*instance, true);
  // Any frame outside the track goes to its end, negative ones included: with a last frame of 120,
  // both -1 and 500 become 120.
  if (frame < 0 || frame > end) frame = end;
  GetSplinePlayback().SetFrame(*instance, frame);
}

void SplinePlayMode(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = SplineSelf(self);
  // -1 means the instance or component is absent, while 0 means a component with no single mode
  // set.
  StoreIntResult(result, instance != nullptr ? ModeOf(GetSplinePlayback().Flags(*instance)) : kNoComponentMode);
}

void SplineClip(void* self, uint32_t n, const uint32_t* a, void* result) {
  // Arguments are mode, start and end. With no component the result is not written at all.
  if (Instance* instance = SplineSelf(self))
    StoreIntResult(result, SetClip(*instance, IntArgument(n, a, 0), IntArgument(n, a, 1), IntArgument(n, a, 2)));
}

// One body serves starting, stopping and switching the clip off; the template arguments name the
// flags to set and to clear.
template <uint32_t set, uint32_t clear>
void SplineFlags(void* self, uint32_t, const uint32_t*, void*) {
  if (Instance* instance = SplineSelf(self)) GetSplinePlayback().ChangeFlags(*instance, set, clear);
}

template <uint32_t flag>
void SplineHasFlag(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = SplineSelf(self);
  StoreBoolResult(result, instance != nullptr && (GetSplinePlayback().Flags(*instance) & flag) != 0);
}

void SplinePlayTo(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = SplineSelf(self))
    GetSplinePlayback().PlayToFrame(*instance, IntArgument(n, a, 0), IntArgument(n, a, 1));
}

void SplineDirection(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = SplineSelf(self);
  // Without a component the result is left as it was, since neither -1 nor 1 would be true.
  if (instance != nullptr)
    StoreIntResult(result, (GetSplinePlayback().Flags(*instance) & kSplineBackwards) != 0 ? -1 : 1);
}

void SplineSetDirection(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = SplineSelf(self))
    GetSplinePlayback().SetDirection(*instance, IntArgument(n, a, 0) < 0 ? -1 : 1);
}

void SplineRepeatCount(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = SplineSelf(self);
  StoreIntResult(result, instance != nullptr ? GetSplinePlayback().RepeatCount(*instance) : 0);
}

void SplineSetRepeatCount(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = SplineSelf(self))
    GetSplinePlayback().SetRepeatCount(*instance, static_cast<uint16_t>(IntArgument(n, a, 0)));
}

template <int32_t mode>
void SplineModeClip(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = SplineSelf(self))
    StoreIntResult(result, SetClip(*instance, mode, IntArgument(n, a, 0), IntArgument(n, a, 1)));
}

void SplineCountedClip(void* self, uint32_t n, const uint32_t* a, void* result) {
  Instance* instance = SplineSelf(self);
  if (instance == nullptr) return;
  // The repeat count is argument 0, so start and end move up to 1 and 2.
  StoreIntResult(result, SetClip(*instance, kModeCounted, IntArgument(n, a, 1), IntArgument(n, a, 2)));
  GetSplinePlayback().SetRepeatCount(*instance, static_cast<uint16_t>(IntArgument(n, a, 0)));
}

void SplineOnce(void* self, uint32_t, const uint32_t*, void*) {
  // Sets the mode alone and leaves a clip in place, unlike the loop and back-and-forth natives.
  if (Instance* instance = SplineSelf(self)) GetSplinePlayback().SetPlayMode(*instance, kModeOnce);
}

void SplineSetZone(void* self, uint32_t n, const uint32_t* a, void*) {
  // The zone's identifying word is the last script argument but the first one the service takes.
  if (Instance* instance = SplineSelf(self))
    GetSplinePlayback().SetZone(*instance, WordArgument(n, a, 2), IntArgument(n, a, 0), IntArgument(n, a, 1));
}

void SplineHasZone(void* self, uint32_t n, const uint32_t* a, void* result) {
  Instance* instance = SplineSelf(self);
  StoreBoolResult(result, instance != nullptr && GetSplinePlayback().HasZone(*instance, WordArgument(n, a, 0)));
}

void SplineRemoveZone(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = SplineSelf(self)) GetSplinePlayback().RemoveZone(*instance, WordArgument(n, a, 0));
}

ScriptSequence* SplineWaitForEnd(void* self, uint32_t, const uint32_t*) {
  // The sequence gets a copy of the handle and not the row's address, so it does not depend on the
  // script value staying alive.
  return new NtSplineSequence(SplineHandleOf(static_cast<const uint8_t*>(self)), kEndOfPlayback);
}

ScriptSequence* SplineWaitForFrame(void* self, uint32_t n, const uint32_t* a) {
  // A frame of -1 equals kEndOfPlayback, so it waits for the end of playback instead.
  return new NtSplineSequence(SplineHandleOf(static_cast<const uint8_t*>(self)), IntArgument(n, a, 0));
}

// Compares handles only, so two values can match without a spline component or a live instance. A
// null argument leaves the result unwritten.
void SplineSame(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other != nullptr)
    StoreBoolResult(result, SplineHandleOf(static_cast<const uint8_t*>(self)) == SplineHandleOf(other));
}

// Entries 22 and 23 leave the plain function null and fill the third field, because they return a
// sequence to wait on.
constexpr BuiltNative kSplineNatives[] = {
    {0, &SplineEndFrame},
    {1, &SplineCurrentFrame},
    {2, &SplineSetFrame},
    {3, &SplinePlayMode},
    {4, &SplineClip},
    {5, &SplineFlags<kSplinePlaying, 0>},
    {6, &SplineFlags<0, kSplinePlaying>},
    {7, &SplineHasFlag<kSplinePlaying>},
    {8, &SplinePlayTo},
    {9, &SplineDirection},
    {10, &SplineSetDirection},
    {11, &SplineRepeatCount},
    {12, &SplineSetRepeatCount},
    {13, &SplineModeClip<kModeLoop>},
    {14, &SplineCountedClip},
    {15, &SplineOnce},
    {16, &SplineModeClip<kModeBackAndForth>},
    {17, &SplineHasFlag<kSplineClipActive>},
    {18, &SplineFlags<0, kSplineClipActive>},
    {19, &SplineSetZone},
    {20, &SplineHasZone},
    {21, &SplineRemoveZone},
    {22, nullptr, &SplineWaitForEnd},
    {23, nullptr, &SplineWaitForFrame},
    {24, &SplineSame},
};

}  // namespace

Instance* SplineInstanceOf(const uint8_t* value) {
  const InstanceHandle handle = SplineHandleOf(value);
  return handle.IsSet() ? GetInstance(handle) : nullptr;
}

void NtSplineSequence::Update(float) {
  // Once the wait is over, later updates do nothing, even if the spline starts again.
  if (!pending_) return;
  Instance* instance = instance_.IsSet() ? GetInstance(instance_) : nullptr;
  SplinePlayback& splines = GetSplinePlayback();
  const bool component = instance != nullptr && splines.HasComponent(*instance);
  if (target_ == kEndOfPlayback) {
    // With no component there is no playback to wait for.
    if (!component || (splines.Flags(*instance) & kSplinePlaying) == 0) pending_ = false;
    return;
  }
  const int32_t frame = component ? TrackFrame(*instance, false) : 0;
  // Only an exact match ends the wait. Without a component or track the frame reads as 0, so a
  // wait for frame 0 ends on the first update.
  if (frame == target_) pending_ = false;
}

void SplineNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  const auto* object = dynamic_cast<const NsInstance*>(owner);
  Instance* instance = object != nullptr ? object->GetInstance() : nullptr;
  // An owner that is no instance object, or has no instance, leaves the words untouched.
  if (value == nullptr || instance == nullptr) return;
  StoreWord(value, instance->handle.slotIndex);
  StoreWord(value + sizeof(uint32_t), instance->handle.uniqueId);
  SplinePlayback& splines = GetSplinePlayback();
  // The first value attached stays the registered one; later values for the same instance hold the
  // handle but do not replace it.
  if (splines.HasComponent(*instance) && splines.RegisteredValue(*instance) == nullptr)
    splines.RegisterValue(*instance, value);
}

std::span<const BuiltNative> SplineNatives() { return kSplineNatives; }

}  // namespace zyn
