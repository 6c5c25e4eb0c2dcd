/*
 * Drives an instance along its path one frame at a time and applies the play rules when the path's
 * end, a clip edge or a target frame is reached. CreateAtBirth puts the component on its first
 * frame; Update then advances the channels, applies them to the instance, lets the target, clip or
 * end rules correct the result, and finally compares the old and new frame with the registered
 * ranges. Playing and reverse are held twice, in flags and in state, so the methods here change
 * both together. Effects outside the instance go through the installed SplineComponentParts.
 */
#include "engine/spline/SplineComponent.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/drawing/DebugPrimitiveSink.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/spline/SplineMotion.h"

namespace zyn {

namespace {

// Fills the slot until other parts are installed: notifications vanish and FindSavedPlay reports
// no record, so callers need no null check.
class LeastSplineComponentParts final : public SplineComponentParts {
 public:
  void OnDirectionChanged(Instance&, uint32_t, int32_t) override {}
  void OnLoopModeChanged(Instance&, uint32_t, int32_t, int32_t) override {}
  void OnClipWrapped(Instance&, uint32_t, int32_t, int32_t) override {}
  void OnFrameRange(Instance&, uint32_t, uint32_t, int32_t, bool) override {}
  void MoveSegments(Instance&, const Vector3&) override {}
  void SetThirdVector(Instance&, const Vector3&) override {}
  bool FindSavedPlay(const Instance&, SplineSavedPlay&) override { return false; }
  void DebugText(const char*) override {}
};

// The loop modes 1 to 4: their play flag and the loop mode their channels take.
struct LoopModeRule {
  uint16_t flag;
  uint8_t channelMode;
};
// Indexed by mode - 1, so the order must match the mode numbers. Back and forth gives its channels
// play-once, since EndRules turns the direction when they report an end.
constexpr LoopModeRule kLoopModes[] = {{SplineComponent::kPlayOnce, kSplinePlayOnce},
                                       {SplineComponent::kLoopForever, kSplineLoop},
                                       {SplineComponent::kLoopCounted, kSplineCounted},
                                       {SplineComponent::kBackAndForth, kSplinePlayOnce}};
constexpr int32_t kLoopModeCount = 4;

// The path kinds that play, in loop mode order.
constexpr uint32_t kPlayingPathKinds[] = {1, 2, 4, 8};

// Tests the modes in ascending order, so with several mode bits set the lowest wins: 0x0060 gives
// 2. No mode bit gives 0.
int32_t ModeOfFlags(uint16_t flags) {
  for (int32_t mode = 1; mode <= kLoopModeCount; ++mode) {
    if ((flags & kLoopModes[mode - 1].flag) != 0) return mode;
  }
  return 0;
}

// Both ends count as inside, so a range with first equal to last covers one frame.
bool Inside(int32_t frame, const SplineComponent::FrameEvent& event) {
  return frame >= event.first && frame <= event.last;
}

// Room for one trace line; a longer object name is cut.
constexpr size_t kTraceLineBytes = 256;

// A null name becomes an empty string because %s must not be given a null pointer.
const char* TracedName(const Instance& owner) {
  const char* name = owner.GetObjectName();
  return name != nullptr ? name : "";
}

// A frame's trace while the instance debug switch is on.
void TraceFrame(const Instance& owner, int32_t prev, int32_t frame) {
  if (!IsInstanceDebugOptionA()) return;
  char line[kTraceLineBytes];
  std::snprintf(line, sizeof line, "Spline %s%d prevFrame=%d, frame=%d\n", TracedName(owner), owner.placementNumber,
                prev, frame);
  SplineComponentPartsSlot().Get().DebugText(line);
}

void TraceClipFrame(const Instance& owner, int32_t clipStart, int32_t clipEnd, int32_t prev, int32_t frame) {
  if (!IsInstanceDebugOptionA()) return;
  char line[kTraceLineBytes];
  std::snprintf(line, sizeof line, "Spline %s%d : clip(%d,%d) prevFrame=%d, frame=%d\n", TracedName(owner),
                owner.placementNumber, clipStart, clipEnd, prev, frame);
  SplineComponentPartsSlot().Get().DebugText(line);
}

}  // namespace

// The fallback is declared first because the slot is built on it; it is therefore also destroyed
// after the slot.
ServiceSlot<SplineComponentParts>& SplineComponentPartsSlot() {
  static LeastSplineComponentParts least;
  static ServiceSlot<SplineComponentParts> slot(least);
  return slot;
}

// Without a motion kNoPath is set, which makes Update return at once.
SplineComponent::SplineComponent(Instance& instance, SplineMotion* path) : owner(&instance), motion(path) {
  if (motion == nullptr) state |= kNoPath;
}

SplineComponent* SplineComponent::CreateAtBirth(Instance& owner, const IntroRecord* placement,
                                                const BirthOptions& options, const SavedPlay* saved) {
  SplineMotion* motion = SplineMotionOf(placement);
  if (motion == nullptr || options.pathDisabled) return nullptr;
  if (const uint32_t dropped = motion->DropBrokenChannels())
    Log("[Spline] %u broken channel(s) of the path of instance %u dropped", dropped, owner.uniqueId);
  // Allocated with new and handed to the caller; nothing here stores it in the instance's spline
  // field, where GetSplineComponent looks.
  auto* spline = new SplineComponent(owner, motion);
  if (!options.startsStopped) spline->state |= kPlayingState;
  if (saved != nullptr) {
    spline->SeekFrame(saved->frame);
    // SeekFrame leaves previousPosition alone, so it is set here; otherwise the jump to the saved
    // frame would look like movement.
    owner.previousPosition = owner.position;
    spline->flags = saved->flags;
    // Must follow the flags assignment, which would otherwise overwrite the kClipActive bit that
    // SetClip raises.
    spline->SetClip(saved->clipStart, saved->clipEnd);
    // The reverse of SavePlay: the record carries both states as flag bits, and they are copied
    // back into the state word that Update checks.
    spline->state = (spline->state & ~(kReverseState | kPlayingState)) |
                    ((saved->flags & kReverse) != 0 ? kReverseState : 0) |
                    ((saved->flags & kPlaying) != 0 ? kPlayingState : 0);
    // The saved loop mode reaches the channels even though the flags carry it already.
    if (const int32_t mode = ModeOfFlags(saved->flags)) motion->SetLoopMode(kLoopModes[mode - 1].channelMode);
    return spline;
  }
  spline->SeekFrame(0);
  const uint32_t kind = motion->pathWord & SplineMotion::kPathKindBits;
  // The kind must equal one table entry exactly. Kind 4 sits at index 2 and so becomes loop mode
  // 3, counted; a mix such as 3 matches nothing and the path starts stopped.
  const uint32_t* playing = std::find(std::begin(kPlayingPathKinds), std::end(kPlayingPathKinds), kind);
  const bool plays = playing != std::end(kPlayingPathKinds);
  if (plays) {
    spline->Play();
  } else {
    spline->Stop();
  }
  spline->SetReverse((motion->pathWord & SplineMotion::kPathReverse) != 0);
  // Comes after Play, Stop and SetReverse because it may overrule them: a target away from the
  // current frame starts play and picks its own direction, while a target equal to it stops play.
  if ((motion->pathWord & SplineMotion::kPathTargetFrame) != 0) spline->MoveToFrame(motion->targetFrame);
  if ((motion->pathWord & SplineMotion::kPathClip) != 0) spline->SetClip(motion->clipStart, motion->clipEnd);
  if (plays) spline->SetLoopMode(static_cast<int32_t>(playing - std::begin(kPlayingPathKinds)) + 1);
  return spline;
}

int32_t SplineComponent::GetFrame() const { return motion != nullptr ? motion->CurrentFrame() : 0; }

int32_t SplineComponent::GetLastFrame() const { return motion != nullptr ? motion->LastFrame() : 0; }

// A negative frame goes to the end, not the start: with a last frame of 120, -1 seeks to 120. Play
// flags and direction stay as they are.
void SplineComponent::SeekFrame(int32_t frame) {
  if (motion == nullptr) return;
  const int32_t last = GetLastFrame();
  if (frame < 0 || frame > last) frame = last;
  motion->SetTime(static_cast<float>(frame));
  ApplyPosition(false);
  ApplyRotationAndThird();
}

void SplineComponent::ApplyChannels() {
  if (motion == nullptr) return;
  ApplyPosition(true);
  if (motion->rotation.Get() != nullptr) state |= kRotationApplied;
  ApplyRotationAndThird();
}

// Without a position channel the instance stays where it is. The delta has to be taken before
// owner->position is overwritten, since MoveSegments shifts the segments by that difference.
void SplineComponent::ApplyPosition(bool alsoPrevious) {
  if (motion->position.Get() == nullptr) return;
  const Vector3 at = motion->GetPosition();
  Vector3 delta = at;
  delta.SubAssign(owner->position);
  owner->position = at;
  if (alsoPrevious) {
    owner->previousPosition = at;
  } else {
    SplineComponentPartsSlot().Get().MoveSegments(*owner, delta);
  }
}

void SplineComponent::ApplyRotationAndThird() {
  Vector3 third = {};
  if (motion->GetThird(third)) SplineComponentPartsSlot().Get().SetThirdVector(*owner, third);
  motion->ApplyRotation();
}

bool SplineComponent::Advance(int32_t direction) {
  if (motion == nullptr) return false;
  const bool ended = motion->Advance(static_cast<float>(direction) * GetFrameTimeScale().Get());
  ApplyRotationAndThird();
  // A step writes the position only: unlike a seek, it does not call MoveSegments, and
  // previousPosition keeps its value.
  if (motion->position.Get() != nullptr) owner->position = motion->GetPosition();
  return ended;
}

// Changes flag and state together and tells nobody; callers that want the script to know send
// OnDirectionChanged themselves.
void SplineComponent::SetReverse(bool reverse) {
  if (reverse) {
    flags |= kReverse;
    state |= kReverseState;
  } else {
    flags &= static_cast<uint16_t>(~kReverse);
    state &= ~kReverseState;
  }
}

// Direction() is 1 or -1, so repeating the current one returns before the notification. Zero or
// less means reverse.
void SplineComponent::SetDirection(int32_t direction) {
  const int32_t old = Direction();
  if (direction == old) return;
  SetReverse(direction <= 0);
  SplineComponentPartsSlot().Get().OnDirectionChanged(*owner, listener, old);
}

void SplineComponent::ToggleDirection() { SetDirection(-Direction()); }

int32_t SplineComponent::LoopMode() const { return ModeOfFlags(flags); }

// Setting the current mode again does nothing. A mode outside 1 to 4 clears the mode bits and
// leaves the channels at mode 0, and the listener still receives the number that was passed.
void SplineComponent::SetLoopMode(int32_t mode) {
  const int32_t old = LoopMode();
  if (mode == old) return;
  if (motion != nullptr) motion->SetLoopMode(0);
  flags &= static_cast<uint16_t>(~kLoopModeFlags);
  if (mode >= 1 && mode <= kLoopModeCount) {
    const LoopModeRule& rule = kLoopModes[mode - 1];
    if (motion != nullptr) motion->SetLoopMode(rule.channelMode);
    flags |= rule.flag;
  }
  if (listener != 0) SplineComponentPartsSlot().Get().OnLoopModeChanged(*owner, listener, mode, old);
}

void SplineComponent::Play() {
  state |= kPlayingState;
  flags |= kPlaying;
}

void SplineComponent::Stop() {
  state &= ~kPlayingState;
  flags &= static_cast<uint16_t>(~kPlaying);
}

// Stores the range unchecked; ClipStep brings it within the path on the next clipped step, so an
// end of -1 may be passed for the last frame.
void SplineComponent::SetClip(int16_t start, int16_t end) {
  if (motion == nullptr) return;
  flags |= kClipActive;
  clipStart = start;
  clipEnd = end;
}

// On frame 30 going forward, a target of 10 turns play to reverse and reports old direction 1. If
// the frame is already reached, the seek still puts the channel time on the whole frame before
// play stops.
void SplineComponent::MoveToFrame(int16_t frame) {
  const int32_t current = GetFrame();
  if (current == frame) {
    SeekFrame(frame);
    Stop();
    return;
  }
  state |= kPlayingState;
  flags |= kPlaying | kTargetMode;
  targetFrame = frame;
  const bool reverse = (flags & kReverse) != 0;
  if (frame < current && !reverse) {
    SetReverse(true);
    SplineComponentPartsSlot().Get().OnDirectionChanged(*owner, listener, 1);
  } else if (frame > current && reverse) {
    SetReverse(false);
    SplineComponentPartsSlot().Get().OnDirectionChanged(*owner, listener, -1);
  }
}

void SplineComponent::PlayToFrame(int16_t frame, int32_t direction) {
  const int32_t current = GetFrame();
  if (current == frame) {
    SeekFrame(frame);
    Stop();
    return;
  }
  state |= kPlayingState;
  flags |= kPlaying | kTargetMode;
  targetFrame = frame;
  SetDirection(direction);
  // Read after SetDirection, because the test depends on the new direction. At frame 80 going
  // forward, target 20 is behind, so the path must loop past its end to get there. The loop mode
  // stays set after arrival.
  const bool behind = (flags & kReverse) == 0 ? frame < current : frame > current;
  constexpr int32_t kLoopModeLoop = 2;
  if (behind) SetLoopMode(kLoopModeLoop);
}

void SplineComponent::SetFrameEvent(uint32_t id, int16_t first, int16_t last) {
  // Inserting at the lower bound keeps the list sorted by id, which the binary search in
  // HasFrameEvent relies on. A known id gets its range replaced, so ids stay unique.
  const auto at = std::lower_bound(frameEvents.begin(), frameEvents.end(), id,
                                   [](const FrameEvent& event, uint32_t key) { return event.id < key; });
  if (at != frameEvents.end() && at->id == id) {
    at->first = first;
    at->last = last;
  } else {
    frameEvents.insert(at, {id, first, last});
  }
}

bool SplineComponent::HasFrameEvent(uint32_t id) const {
  // Only the id is compared; the zeros merely fill the search key.
  return std::binary_search(frameEvents.begin(), frameEvents.end(), FrameEvent{id, 0, 0},
                            [](const FrameEvent& a, const FrameEvent& b) { return a.id < b.id; });
}

void SplineComponent::RemoveFrameEvent(uint32_t id) {
  std::erase_if(frameEvents, [id](const FrameEvent& event) { return event.id == id; });
}

SplineComponent::SavedPlay SplineComponent::SavePlay() const {
  // The play direction and the playing state live in `state`; the record keeps them in the flags.
  uint16_t word = static_cast<uint16_t>(flags & ~(kReverse | kPlaying));
  if ((state & kReverseState) != 0) word |= kReverse;
  if ((state & kPlayingState) != 0) word |= kPlaying;
  return {word, static_cast<int16_t>(GetFrame()), clipStart, clipEnd};
}

// Tells whether this step touched or passed the target, also across a wrap. Forward with last 100
// and target 5, a step from 95 to 8 fails the plain test but passes the wrapped one, as 8 is below
// 95 and not below 5. A step from 95 to 3 has not arrived yet.
bool SplineComponent::ReachedTarget(int32_t direction, int32_t prev, int32_t frame, int32_t last) const {
  const int32_t target = targetFrame;
  if (direction > 0) {
    prev = std::min(prev, last);
    return (frame >= target && target >= prev) || (frame < prev && frame >= target && prev <= target + last);
  }
  return (frame <= target && target <= prev) || (prev < frame && frame <= target && prev + last >= target) ||
         frame >= last;
}

// Applies the clip range to the step just made and returns true only when play should end there.
// With clip 10 to 50 going forward, a step from 48 to 51 hits the end, and so does any frame below
// 10. Loop forever then seeks to 10 and reports a wrap from 50 to 10.
bool SplineComponent::ClipStep(int32_t direction, int32_t prev, int32_t frame, int32_t last) {
  if (clipStart < 0) clipStart = 0;
  // The limits are written back to the fields, so SavePlay later records the resolved range
  // instead of -1.
  if (clipEnd == -1 || clipEnd > last) clipEnd = static_cast<int16_t>(last);
  TraceClipFrame(*owner, clipStart, clipEnd, prev, frame);
  const bool hit = direction == 1 ? (prev <= clipEnd && clipEnd <= frame) || frame < clipStart
                                  : (frame <= clipStart && clipStart <= prev) || frame > clipEnd;
  if (!hit) return false;
  const int32_t nearEnd = direction == 1 ? clipEnd : clipStart;
  const int32_t farEnd = direction == 1 ? clipStart : clipEnd;
  SplineComponentParts& parts = SplineComponentPartsSlot().Get();
  if ((flags & kBackAndForth) != 0) {
    SeekFrame(nearEnd);
    ToggleDirection();
  } else if ((flags & kLoopForever) != 0) {
    SeekFrame(farEnd);
    parts.OnClipWrapped(*owner, listener, nearEnd, farEnd);
  } else if ((flags & kLoopCounted) != 0 && loopsLeft != 0) {
    SeekFrame(farEnd);
    --loopsLeft;
    parts.OnClipWrapped(*owner, listener, nearEnd, farEnd);
  } else {
    SeekFrame(nearEnd);
    return true;  // ends as though the path had
  }
  return false;
}

// Runs when a channel or the clip ended. A counted loop restarts at the opposite end until
// loopsLeft is 0, then falls through to Stop; loop forever needs nothing here.
void SplineComponent::EndRules(int32_t direction) {
  if ((flags & kBackAndForth) != 0) {
    SetDirection(-Direction());
  } else if ((flags & kLoopCounted) != 0 && loopsLeft != 0) {
    --loopsLeft;
    SeekFrame(direction == 1 ? 0 : GetLastFrame());
  } else if ((flags & kLoopForever) == 0) {
    Stop();
  }
}

void SplineComponent::FrameEvents(int32_t prev) {
  if (listener == 0 || frameEvents.empty()) return;
  // Read again instead of passed in, because the rules may have sought elsewhere since the step. A
  // range of 10 to 20 reports entry for 9 to 12, but nothing for 5 to 25, where neither frame is
  // inside.
  const int32_t frame = GetFrame();
  const int32_t direction = Direction();
  SplineComponentParts& parts = SplineComponentPartsSlot().Get();
  for (const FrameEvent& event : frameEvents) {
    const bool now = Inside(frame, event);
    const bool before = Inside(prev, event);
    if (now != before) parts.OnFrameRange(*owner, listener, event.id, direction, now);
  }
}

void SplineComponent::Update() {
  if ((state & kNoPath) != 0 || (state & kPlayingState) == 0) return;
  // With the state set but the kPlaying flag clear, direction is 0: the channels are applied again
  // without time passing.
  const int32_t direction = (flags & kPlaying) == 0 ? 0 : Direction();
  const int32_t prev = GetFrame();
  bool ended = Advance(direction);
  const int32_t frame = GetFrame();
  const int32_t last = GetLastFrame();
  if (flags == 0) {
    TraceFrame(*owner, prev, frame);
  } else if ((flags & kTargetMode) != 0) {
    if (ReachedTarget(direction, prev, frame, last)) {
      Stop();
      // Puts play exactly on the target after an overshoot. The return skips EndRules, so an end
      // reached in the same step cannot restart or turn the play.
      SeekFrame(targetFrame);
      flags &= static_cast<uint16_t>(~kTargetMode);
      FrameEvents(prev);
      return;
    }
  } else if ((flags & kClipActive) != 0) {
    // ClipStep stands first so that it runs even when a channel has already ended.
    ended = ClipStep(direction, prev, frame, last) || ended;
  }
  if (ended) EndRules(direction);
  FrameEvents(prev);
}

// Accepts a null instance, so callers can pass on a failed lookup.
SplineComponent* GetSplineComponent(const Instance* instance) {
  return instance != nullptr ? static_cast<SplineComponent*>(instance->spline) : nullptr;
}

}  // namespace zyn
