/*
 * Shapes how a child sound plays, through nodes that wrap one child, and also holds a leaf that
 * plays an oscillator DSP. Assignment, envelope and reaction write to their own parameter block
 * and build the child on the combined values of a context made from it, while effect passes its
 * parameters straight on and works on the owner's group. Update passes time down the tree and Stop
 * passes reasons down, each node deciding whether to forward, delay or translate them. A node
 * drops its block pointer when the block's data must no longer be read, and from then on only its
 * child is carried to an end. Children are deleted before the context whose values they point to.
 */
#include "engine/sound/plex/SoundPlexModifiers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundGameServices.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/plex/SoundPlexTimeIn.h"
#include "engine/sound/voice/SoundListener.h"

namespace zyn {

namespace {

constexpr float kLowestPitch = -60.0f;
constexpr float kHighestPitch = 59.996f;
// Serves two tests: a segment with less time than this left is over, and a final volume closer to
// zero than this counts as silence.
constexpr float kSegmentEnd = 0.001f;
constexpr uint8_t kHeadRelativeBit = 0x40;
constexpr uint32_t kPointLoop = 1u << 0;
constexpr uint32_t kPointRelease = 1u << 1;
constexpr uint32_t kParameterTargets = 4;  // volume, pitch, level two, level three

uint32_t gLiveOscillators = 0;

// The parameter a target index drives; null for targets past level three.
float* Parameter(SoundParams& params, uint32_t target) {
  switch (target) {
    case 0:
      return &params.volume;
    case 1:
      return &params.pitch;
    case 2:
      return &params.levelTwo;
    case 3:
      return &params.levelThree;
    default:
      return nullptr;
  }
}

// The 16-bit word at a byte offset of the assignment's speaker-level area.
uint16_t Word16(const float* words, uint32_t index) {
  uint16_t value;
  // The index counts floats, so index 3 reads the first two bytes of words[3]. The copy avoids
  // reading float storage through a uint16_t pointer.
  std::memcpy(&value, &words[index], sizeof value);
  return value;
}

}  // namespace

// Assignment ----------------------------------------------------------------------------------

SoundPlexAssignment::SoundPlexAssignment(SoundAssignmentBlock* block, const SoundParams* params,
                                         const SoundProperties* props, SoundOwner* owner)
    : SoundPlexSingleChild(params, props, owner, block->child.Get() != nullptr ? block->child->resourceId : 0),
      block_(block),
      ownProps_(UnsetSoundProperties()) {
  // Nothing random is drawn and no instance is counted here; that waits for Initialise on the
  // first Update, so a node stopped before then takes no place in the limit.
  SetState(kSoundStarted);
}

SoundPlexAssignment::~SoundPlexAssignment() {
  LeaveList();
  delete child_;
  child_ = nullptr;
  if (context_ != nullptr) SoundContext::Destroy(context_);
}

// Appends at the tail, which keeps the head the oldest linked instance. Only instances in
// stop-oldest mode are linked, while the list's count covers every instance that reached
// Initialise with a block.
void SoundPlexAssignment::JoinList(SoundInstanceList* list) {
  linked_ = true;
  SoundPlexAssignment* node = list->head.Get();
  if (node == nullptr) {
    list->head = this;
    return;
  }
  while (node->next_ != nullptr) node = node->next_;
  node->next_ = this;
}

void SoundPlexAssignment::LeaveList() {
  SoundInstanceList* list = list_;
  if (list == nullptr) return;
  // Cleared at once so a second call, for example from the destructor after a kill, returns early
  // and does not lower the count twice.
  list_ = nullptr;
  if (linked_) {
    linked_ = false;
    if (list->head.Get() == this) {
      list->head = next_;
    } else {
      for (SoundPlexAssignment* node = list->head.Get(); node != nullptr; node = node->next_) {
        if (node->next_ == this) {
          node->next_ = next_;
          break;
        }
      }
    }
    next_ = nullptr;
  }
  // Unlinked instances give their count back here too, and whichever instance leaves last frees
  // the list.
  if (--list->count == 0) {
    // The block may already be gone with its resource; only a block still pointing here is cleared.
    if (block_ != nullptr && block_->instances.Get() == list) block_->instances = nullptr;
    GameHeap().Free(list);
  }
}

// Counts the instance, applies the limit, draws the random values, and then builds context and
// child. A false return at any step makes Update finish the node, and the destructor undoes
// whatever was already set up.
bool SoundPlexAssignment::Initialise() {
  initialised_ = true;
  if (block_ == nullptr) return false;
  SoundInstanceList* list = block_->instances.Get();
  if (list == nullptr) {
    list = static_cast<SoundInstanceList*>(GameHeap().Alloc(sizeof(SoundInstanceList), kMemMisc));
    list->head = nullptr;
    list->count = 0;
    block_->instances = list;
  }
  list_ = list;
  ++list->count;
  const uint8_t mode = block_->limitBits & 7;
  // The count already includes this instance: with a limit of 2, the third one sees 3 > 2 and is
  // refused or displaces the oldest.
  if (block_->instanceLimit != 0 && list->count > block_->instanceLimit) {
    if (mode == kLimitModeRefuse) return false;
    if (mode == kLimitModeStopOldest && list->head.Get() != nullptr) {
      SoundPlexAssignment* oldest = list->head.Get();
      // It leaves the list before being stopped, so its place is free even if its child takes time
      // to end. The list survives this because the new instance is already counted.
      oldest->LeaveList();
      oldest->Stop(kSoundStopKill);
    }
  }
  // Joined only after the oldest was picked, otherwise a new instance could find itself at the
  // head and stop itself.
  if (mode == kLimitModeStopOldest) JoinList(list);
  ownParams_.volume = RandomSpread(block_->volumeBase, block_->volumeSpread);
  if (block_->pitchSpread == 0.0f) {
    ownParams_.pitch = block_->pitchBase;
  } else {
    // Maps a draw of 0 to base - spread and 32767 to base + spread: base 2 with spread 3 runs from
    // -1 to 5. Without a spread no random number is consumed and the base is used unclamped.
    const float draw = static_cast<float>(StepRandomLcg()) / 32767.0f;
    ownParams_.pitch =
        std::clamp(block_->pitchBase + (draw * 2.0f - 1.0f) * block_->pitchSpread, kLowestPitch, kHighestPitch);
  }
  ownParams_.levelTwo = 1.0f;
  ownParams_.levelThree = block_->levelThree;
  ownParams_.flags = 0;
  const float delay = RandomSpread(block_->delayBase, block_->delaySpread);
  lifetime_ = RandomSpread(block_->lifetimeBase, block_->lifetimeSpread);
  ownProps_ = UnsetSoundProperties();
  ownProps_.entry = block_->entry;
  // True means the listener is out of reach, so the sound ends before a context or child is
  // created.
  if (Fill(true)) return false;
  context_ = SoundContext::CreateAssignment(params_, props_, &ownParams_, &ownProps_, &owner_->group);
  if (context_ == nullptr) return false;
  const SoundNodeRecord* child = block_->child.Get();
  if (child == nullptr) return false;
  if (delay > 0.0f) {
    // A positive delay puts a time-in node between this node and the child, so the child record is
    // handed over instead of being built here.
    child_ = new SoundPlexTimeIn(delay, child, &context_->Combined(), &context_->CombinedProperties(), owner_);
  } else {
    child_ = Build(child, &context_->Combined(), &context_->CombinedProperties());
  }
  return child_ != nullptr;
}

// Copies the block into the node's properties, on each Update as well as at the start, so edits to
// the block reach a playing sound. Only the first call can return true, which means the sound is
// too far away to begin.
bool SoundPlexAssignment::Fill(bool first) {
  const SoundAssignmentBlock& b = *block_;
  SoundProperties& p = ownProps_;
  p.type = b.type;
  p.levels[0] = b.levels[0];
  p.levels[1] = b.levels[1];
  p.maxDistance = b.maxDistance;
  p.minDistance = b.minDistance;
  p.nearPan = b.nearPan;
  p.lfeLevel = b.lfeLevel;
  p.curve = b.curve;
  p.headRelative = (b.limitBits & kHeadRelativeBit) != 0 ? 1 : Word16(b.speakerLevels, kAssignHeadRelative);
  const float* words = b.speakerLevels;
  switch (b.type) {
    case 1: {
      // A negative value means unset and takes its fallback from the speaker-level area, which
      // type 1 does not use for speaker levels. For the curve, zero is the unset mark.
      if (p.maxDistance < 0.0f) p.maxDistance = words[kAssignMaxFallback];
      if (p.minDistance < 0.0f) p.minDistance = words[kAssignMinFallback];
      if (p.nearPan < 0.0f) p.nearPan = words[kAssignNearFallback];
      if (p.lfeLevel < 0.0f) p.lfeLevel = words[kAssignLfeFallback];
      if (p.curve == 0) p.curve = Word16(words, kAssignCurveFallback);
      p.farPan = words[kAssignFarPan];
      p.spread = words[kAssignSpread];
      p.cullMargin = words[kAssignCullMargin];
      if (!first || owner_->props.position[0] == 0.0f) return false;
      const SoundListener* listener = GetActiveSoundListener();
      // A negative margin switches the distance test off.
      if (listener == nullptr || p.cullMargin < 0.0f) return false;
      const float distance = listener->DistanceTo(owner_->props.position);
      const float reach = p.maxDistance > 0.0f ? p.maxDistance : DefaultSoundProperties().maxDistance;
      // With a maximum distance of 50 and a margin of 10, a sound at 60 still starts and one at 61
      // does not.
      return distance > reach + p.cullMargin;
    }
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
      // For these types the same sixteen words are real per-speaker levels, not fallbacks.
      std::copy(words, words + 16, p.speakerLevels);
      return false;
    case 6:
      p.pan = words[0];
      return false;
    default:
      return false;
  }
}

SoundPlex* SoundPlexAssignment::Update(float dt) {
  if (!initialised_) {
    if (!Initialise()) return Finish();
    // Replays a stop that arrived before the first Update, now that there is a child to receive
    // it.
    if (deferredStop_ >= 0) Stop(deferredStop_);
  }
  // A lifetime drawn as zero or less sets no limit. Once it runs out it stays at or below zero, so
  // the stop is sent to the child just once.
  if (lifetime_ > 0.0f && dt != kSoundProbeStep) {
    lifetime_ -= dt;
    if (lifetime_ <= 0.0f && child_ != nullptr) child_->Stop(kSoundStopNormal);
  }
  if (child_ != nullptr) {
    if (block_ == nullptr) {
      // Without a block there is nothing left to follow: the child is killed and moved on with the
      // probe step instead of real time.
      child_->Stop(kSoundStopKill);
      child_ = child_->Update(kSoundProbeStep);
    } else {
      Fill(false);
      child_ = child_->Update(dt);
    }
  }
  if (child_ == nullptr) return Finish();
  status_ = child_->Status();
  return this;
}

void SoundPlexAssignment::OnParameterChanged(const void* address, bool structural) {
  if (block_ != nullptr && address == &block_->volumeBase) {
    // An edited base replaces the drawn value outright, so the spread no longer shows in this
    // instance.
    ownParams_.volume = block_->volumeBase;
  } else if (block_ != nullptr && address == &block_->pitchBase) {
    ownParams_.pitch = block_->pitchBase;
  } else if (block_ != nullptr && address == &block_->levelThree) {
    ownParams_.levelThree = block_->levelThree;
  } else {
    SoundPlexSingleChild::OnParameterChanged(address, structural);
  }
}

void SoundPlexAssignment::Stop(int32_t reason) {
  if (!initialised_) {
    if (reason == kSoundStopKill) {
      // With no block, Initialise fails and the first Update finishes the node, so a killed node
      // never builds its child.
      block_ = nullptr;
    } else {
      deferredStop_ = reason;
    }
    return;
  }
  if (ResourceGone()) block_ = nullptr;
  // A kill gives up the instance's place immediately instead of waiting for the child to end and
  // the node to be destroyed.
  if (reason >= kSoundStopKill) LeaveList();
  if (child_ != nullptr) child_->Stop(reason);
  lifetime_ = 0.0f;
}

// Envelope ------------------------------------------------------------------------------------

SoundPlexEnvelope::SoundPlexEnvelope(SoundEnvelopeBlock* block, const SoundParams* params,
                                     const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlexSingleChild(params, props, owner, resourceId), block_(block) {
  context_ = SoundContext::CreateOther(params, &ownParams_, &owner->group);
  // Built before the curves are read; a failed context or child leaves the node done and without
  // cursors.
  if (context_ != nullptr) child_ = Build(block->child.Get(), &context_->Combined(), props);
  if (child_ == nullptr) {
    SetState(kSoundDone);
    return;
  }
  SetState(kSoundStarted);
  SetHeld(child_->IsHeld());
  const uint32_t count = block->curves.Get() != nullptr ? block->curveCount : 0;
  cursors_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const SoundEnvelopeCurve* curve = Curve(i);
    if (curve == nullptr) continue;
    SoundEnvelopePoints* points = curve->points.Get();
    // The loop and release indices are rewritten from the point flags.
    points->loopIndex = -1;
    points->releaseIndex = -1;
    for (uint32_t j = 0; j < points->count; ++j) {
      const uint32_t flags = points->Points()[j].flags;
      // The first flagged point wins: loop flags on points 2 and 5 give a loop index of 2.
      if ((flags & kPointLoop) != 0 && points->loopIndex < 0) points->loopIndex = static_cast<int32_t>(j);
      if ((flags & kPointRelease) != 0 && points->releaseIndex < 0) points->releaseIndex = static_cast<int32_t>(j);
    }
    // One curve that loops or does not hold is enough to give the envelope a release phase. If
    // there is none, Stop hands the reason straight to the child.
    if (points->loopIndex >= 0 || curve->hold == 0) noRelease_ = false;
  }
  // A second pass is needed because NextSegment can call Stop, which reads noRelease_ and the
  // release index of every curve. A kill from there clears block_, which ends this loop.
  for (uint32_t i = 0; i < count && block_ != nullptr; ++i) {
    const SoundEnvelopeCurve* curve = Curve(i);
    // A curve without points passes: it drives nothing.
    if (curve == nullptr || curve->points->count == 0) continue;
    Cursor& cursor = cursors_[i];
    cursor.parameter = Parameter(ownParams_, curve->target);
    if (cursor.parameter != nullptr) *cursor.parameter = curve->points->Points()[0].value;
    cursor.point = 0;
    cursor.running = true;
    NextSegment(i);
  }
}

SoundPlexEnvelope::~SoundPlexEnvelope() {
  delete child_;
  child_ = nullptr;
  if (context_ != nullptr) SoundContext::Destroy(context_);
}

// Returns null if any link from block to points is missing, so callers can use the points directly
// after one test.
const SoundEnvelopeCurve* SoundPlexEnvelope::Curve(uint32_t index) const {
  if (block_ == nullptr || block_->curves.Get() == nullptr || index >= block_->curveCount) return nullptr;
  const SoundEnvelopeCurve* curve = block_->curves[index].Get();
  return curve != nullptr && curve->points.Get() != nullptr ? curve : nullptr;
}

// Moves a cursor to its next point. Until the envelope is ending, the release point is a gate: it
// sends a looping curve back and stops an envelope whose curve has no loop. Once ending, the
// cursor walks past it towards the last point.
void SoundPlexEnvelope::NextSegment(uint32_t index) {
  const SoundEnvelopeCurve* curve = Curve(index);
  Cursor& cursor = cursors_[index];
  if (curve == nullptr) {
    cursor.running = false;
    return;
  }
  const SoundEnvelopePoints& points = *curve->points;
  const auto at = static_cast<int32_t>(cursor.point);
  const bool onRelease = at == points.releaseIndex;
  // Stop can move the envelope to the ending state, which is why the next line reads the state
  // again instead of reusing this result.
  if (onRelease && points.loopIndex < 0 && State() < kSoundEnding) Stop(kSoundStopNormal);
  if (onRelease && State() < kSoundEnding) {
    // With loop point 1 and release point 3, the cursor goes from 3 to 2 and heads for that value.
    // If both are the same point the cursor stays there, repeating a segment towards its own
    // value, which sustains it.
    if (points.loopIndex != at) cursor.point = static_cast<uint32_t>(points.loopIndex + 1);
  } else {
    ++cursor.point;
  }
  if (cursor.point >= points.count) {
    const float last = points.Points()[points.count - 1].value;
    cursor.running = false;
    // A volume curve that ends at silence kills the child, since it would otherwise go on playing
    // unheard. Any other curve just leaves its last value in place.
    if (curve->target == 0 && std::fabs(last) < kSegmentEnd) Stop(kSoundStopKill);
    return;
  }
  const SoundEnvelopePoint* p = points.Points();
  const uint32_t b = cursor.point;
  cursor.target = p[b].value;
  // Point times count from the start of the curve, so points at 0.5 and 1.25 give a segment of
  // 0.75.
  cursor.remaining = b > 0 ? p[b].time - p[b - 1].time : p[b].time;
}

SoundPlex* SoundPlexEnvelope::Update(float dt) {
  // A probe step means the block must no longer be read; the curves stop where they are and only
  // the child is updated.
  if (dt == kSoundProbeStep) block_ = nullptr;
  const bool paused = context_ == nullptr || (context_->Combined().flags & kSoundParamPaused) != 0;
  const bool wait = paused || IsHeld();
  const float step = dt >= 0.0f ? ScaledSoundStep(dt) : dt;
  if (block_ != nullptr && !wait) {
    for (uint32_t i = 0; i < cursors_.size(); ++i) {
      Cursor& cursor = cursors_[i];
      if (!cursor.running) continue;
      // Moving by step / before of the distance left gives a straight line however the time is
      // divided. From 0 to 1 with 1.0 left, a step of 0.25 gives 0.25, and the next adds 0.75 *
      // 0.25 / 0.75 to reach 0.5.
      const float before = cursor.remaining;
      cursor.remaining -= step;
      if (cursor.remaining < kSegmentEnd) {
        // Lands exactly on the target. Time beyond the segment's end is not carried into the next
        // one.
        if (cursor.parameter != nullptr) *cursor.parameter = cursor.target;
        NextSegment(i);
      } else if (cursor.parameter != nullptr) {
        *cursor.parameter += (cursor.target - *cursor.parameter) * step / before;
      }
    }
  }
  // A paused or held child is still updated, with a zero step, so it can react to state changes.
  // Without a block the raw dt goes down, which lets the probe value reach the child unscaled.
  UpdateChild(block_ == nullptr ? dt : (wait ? 0.0f : step));
  if (child_ == nullptr) return Finish();
  SetHeld(child_->IsHeld());
  if (State() == kSoundStarted && child_->State() > kSoundStarted) SetState(kSoundPlaying);
  return this;
}

void SoundPlexEnvelope::OnParameterChanged(const void* address, bool structural) {
  if (structural && block_ != nullptr && address == block_->curves.Get()) {
    // The cursors were sized and placed for the previous curve array, so a structural change to it
    // ends the sound.
    Stop(kSoundStopKill);
  } else {
    SoundPlexSingleChild::OnParameterChanged(address, structural);
  }
}

void SoundPlexEnvelope::Stop(int32_t reason) {
  if (ResourceGone()) block_ = nullptr;
  switch (reason) {
    case 0:
    case 2:
      if (child_ != nullptr) child_->Stop(0);
      return;
    case 3:
      if (child_ != nullptr) child_->Stop(3);
      return;
    case 1:
    case 4:
    case 5:
      SetState(kSoundEnding);
      // Nothing to release, so the child gets the reason itself.
      if (noRelease_ || block_ == nullptr) {
        if (child_ != nullptr) child_->Stop(reason);
        return;
      }
      for (uint32_t i = 0; i < cursors_.size(); ++i) {
        const SoundEnvelopeCurve* curve = Curve(i);
        if (curve == nullptr || curve->hold != 0 || curve->points->count == 0) continue;
        Cursor& cursor = cursors_[i];
        const int32_t release = curve->points->releaseIndex;
        // Puts the cursor on the release point, or on the last point if none is flagged. In a
        // four-point curve released at 2, the next Update advances to 3; without a release flag it
        // runs off the end and the final-value test applies.
        cursor.point = release >= 0 ? static_cast<uint32_t>(release) : curve->points->count - 1;
        // The current value becomes the target of a segment with no time left, so the release
        // starts from wherever the parameter is now, without a jump.
        cursor.target = cursor.parameter != nullptr ? *cursor.parameter : 0.0f;
        cursor.remaining = 0.0f;
        cursor.running = true;
      }
      return;
    case kSoundStopKill:
      SetState(kSoundEnding);
      if (child_ != nullptr) child_->Stop(kSoundStopKill);
      block_ = nullptr;
      return;
    default:
      return;
  }
}

// Reaction ------------------------------------------------------------------------------------

SoundPlexReaction::SoundPlexReaction(const SoundReactionBlock* block, const SoundParams* params,
                                     const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlexSingleChild(params, props, owner, resourceId), block_(block) {
  context_ = SoundContext::CreateOther(params, &ownParams_, &owner->group);
  // The test against the owner waits for the first Update, where the waiting state makes it run
  // once.
  SetState(context_ != nullptr ? kSoundWaiting : kSoundDone);
}

SoundPlexReaction::~SoundPlexReaction() {
  delete child_;
  child_ = nullptr;
  if (context_ != nullptr) SoundContext::Destroy(context_);
}

float SoundControllerRamp(float value, float low, float high) {
  // Equal ends make a step rather than 0/0.
  if (high == low) return value >= high ? 1.0f : 0.0f;
  // With ends 10 and 20, a value of 15 gives 0.5, while 5 and 25 are held to 0 and 1.
  return std::clamp((value - low) / (high - low), 0.0f, 1.0f);
}

float SoundControllerCurve(const SoundCurvePoint* points, uint32_t count, float x) {
  if (count == 0 || points == nullptr) return x;
  // Searching from the end makes the last of several points with the same x win. With points (0,
  // 0) and (0.5, 1), x = 0.25 gives 0.5; x past the last point gives its y, and x before the first
  // gives the first y.
  for (uint32_t i = count; i-- > 0;) {
    if (points[i].x > x) continue;
    if (i + 1 == count) return points[i].y;
    const float span = points[i + 1].x - points[i].x;
    if (span <= 0.0f) return points[i + 1].y;
    return points[i].y + (points[i + 1].y - points[i].y) * (x - points[i].x) / span;
  }
  return points[0].y;
}

// Folds every enabled controller into the node's parameters and returns a stop reason, or -1 for
// none. If several controllers ask for a stop, the last one in order decides.
int32_t SoundPlexReaction::Evaluate() {
  int32_t stop = -1;
  const SoundController* controllers = block_->controllers.Get();
  const uint32_t count = controllers != nullptr ? block_->controllerCount : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const SoundController& c = controllers[i];
    if ((c.disabled & 1) != 0) continue;
    // The control word packs source in bits 0 to 7, kind in 8 and 9, mode in 10 and 11, and target
    // above. For example, 0x1103 is source 3, kind 1, mode 0 and target 1, the pitch.
    const uint32_t source = c.control & 0xFF;
    const uint32_t kind = (c.control >> 8) & 3;
    const uint32_t mode = (c.control >> 10) & 3;
    const uint32_t target = c.control >> 12;
    float input = 0.0f;
    if (kind == 0) {
      input = owner_->FloatVariable(source);
    } else if (kind == 1) {
      input = GetSoundVariable(source);
    } else if (kind == 2 && source == 9) {
      input = RandomFloatLcg(c.inputLow, c.inputHigh);
    }
    if (mode == 0) input = std::fabs(input);
    if (mode == 2) input = -input;
    bool below = false;
    bool above = false;
    float output = 0.0f;
    // A negative input counts as below even when inputLow is lower still. The output stays 0,
    // which silences a volume target but leaves pitch unchanged.
    if (input < 0.0f) {
      below = true;
    } else {
      below = input < c.inputLow;
      above = input > c.inputHigh;
      const float ramp = SoundControllerRamp(input, c.inputLow, c.inputHigh);
      output = c.outputLow + SoundControllerCurve(c.points.Get(), c.pointCount, ramp) * (c.outputHigh - c.outputLow);
    }
    // Only the four parameters take a controller's output; other targets drive nothing.
    if (target < kParameterTargets) {
      // Pitch adds up while the other parameters multiply: two volume controllers giving 0.5 each
      // leave 0.25.
      float* parameter = Parameter(ownParams_, target);
      *parameter = target == 1 ? *parameter + output : *parameter * output;
    }
    // Bits 0 and 1 enable the stop below and above the range, with the reasons in bits 2 to 4 and
    // 5 to 7. A value of 0x05 stops with reason 1 when below.
    if (target == 0 && below && (c.stopBits & 1) != 0) stop = (c.stopBits >> 2) & 7;
    if (target == 0 && above && (c.stopBits & 2) != 0) stop = (c.stopBits >> 5) & 7;
  }
  return stop;
}

SoundPlex* SoundPlexReaction::Update(float dt) {
  if (dt != kSoundProbeStep && block_ != nullptr) {
    if (State() == kSoundWaiting) {
      // Starting from the owner's own value lets a node without a deciding controller pass. Owner
      // variables 1 to 4 and 7 demand an owner whose setUp is 0 and end the search, while 0 and 6
      // ask for 1 unless one of the former follows.
      uint8_t applies = owner_->setUp;
      const SoundController* controllers = block_->controllers.Get();
      const uint32_t count = controllers != nullptr ? block_->controllerCount : 0;
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t source = controllers[i].control & 0xFF;
        if (((controllers[i].control >> 8) & 3) != 0) continue;
        if ((source >= 1 && source <= 4) || source == 7) {
          applies = 0;
          break;
        }
        if (source == 0 || source == 6) applies = 1;
      }
      if (applies != owner_->setUp) return Finish();
      SetState(kSoundStarted);
    }
    // Back to neutral on each Update, since Evaluate adds to and multiplies what it finds;
    // otherwise the outputs would pile up from one Update to the next.
    ownParams_.volume = 1.0f;
    ownParams_.pitch = 0.0f;
    ownParams_.levelTwo = 1.0f;
    ownParams_.levelThree = 1.0f;
    const int32_t stop = Evaluate();
    if (stop >= 0 || ownParams_.volume == 0.0f) {
      // A silent or out-of-range reaction stops its child only if the block's flag asks for it;
      // otherwise the child plays on with the new parameters. In either case no new child is built
      // in this Update.
      if (child_ != nullptr && (block_->flags & 1) != 0 && child_->State() < kSoundEnding) {
        child_->Stop(stop >= 0 ? stop : kSoundStopNormal);
      }
    } else if (child_ == nullptr && State() < kSoundEnding) {
      child_ = Build(block_->child.Get(), &context_->Combined(), props_);
    }
  }
  UpdateChild(dt);
  if (child_ != nullptr) {
    if (State() == kSoundStarted) SetState(kSoundPlaying);
    SetHeld(child_->IsHeld());
    return this;
  }
  // While the owner's setUp is 0 a childless reaction stays alive, so a later change of its
  // variables can build the child, even again after an earlier one ended. With setUp nonzero the
  // node ends as soon as a normal Update leaves it without a child.
  if (State() >= kSoundEnding || (owner_->setUp != 0 && dt != kSoundProbeStep)) return Finish();
  return this;
}

void SoundPlexReaction::Stop(int32_t reason) {
  if (ResourceGone()) block_ = nullptr;
  switch (reason) {
    case 0:
      if (State() != kSoundStarted) return;
      if (child_ != nullptr) child_->Stop(0);
      return;
    case 2:
      if (child_ != nullptr) child_->Stop(0);
      return;
    case 3:
      if (child_ != nullptr) child_->Stop(3);
      return;
    case 1:
    case 4:
    case 5:
    case 6:
      SetState(kSoundEnding);
      // Without the block Evaluate no longer runs, so the parameters keep their last values while
      // the child ends, and no child is built again.
      block_ = nullptr;
      if (child_ != nullptr) child_->Stop(reason);
      return;
    default:
      if (child_ != nullptr) child_->Stop(reason);
      return;
  }
}

// Effect --------------------------------------------------------------------------------------

SoundPlexEffect::SoundPlexEffect(const SoundEffectNodeBlock* block, const SoundParams* params,
                                 const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlexSingleChild(params, props, owner, resourceId), block_(block) {
  // An id of zero stands for no effect, which is what RemoveEffect tests.
  if (block->effect.kind != 0) effectId_ = owner->group.AddEffect(&block->effect);
  child_ = Build(block->child.Get(), params, props);
  if (child_ == nullptr) {
    SetState(kSoundDone);
  } else {
    status_ = child_->Status();
  }
}

SoundPlexEffect::~SoundPlexEffect() {
  // The child goes first, so the effect stays on the group for as long as the child exists.
  delete child_;
  child_ = nullptr;
  RemoveEffect();
}

void SoundPlexEffect::RemoveEffect() {
  if (effectId_ != 0) owner_->group.RemoveEffect(effectId_);
  // Clearing the id lets the destructor call this again after a kill without removing the effect
  // twice.
  effectId_ = 0;
}

SoundPlex* SoundPlexEffect::Update(float dt) {
  UpdateChild(dt);
  if (child_ == nullptr) return Finish();
  status_ = child_->Status();
  return this;
}

void SoundPlexEffect::OnParameterChanged(const void* address, bool structural) {
  if (block_ != nullptr) owner_->group.ChangeEffect(&block_->effect, structural);
  SoundPlexSingleChild::OnParameterChanged(address, structural);
}

void SoundPlexEffect::Stop(int32_t reason) {
  if (child_ != nullptr) child_->Stop(reason);
  // Only a kill takes the effect off at once. After other reasons it remains while the child ends,
  // and goes with the node.
  if (reason == kSoundStopKill) {
    RemoveEffect();
    block_ = nullptr;
  }
}

// Oscillator ----------------------------------------------------------------------------------

SoundPlexOscillator::SoundPlexOscillator(const SoundOscillatorBlock* block, const SoundParams* params,
                                         const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId), block_(block), remaining_(block->duration) {
  SetState(kSoundStarted);
  ++gLiveOscillators;
  SoundSystemState& system = GetSoundSystem();
  if (system.kit == nullptr || system.kit->CreateDspByType(kKitDspOscillator, &unit_) != kKitOk) {
    // A node without a unit still counts down its duration, silently, so the timing of the
    // surrounding tree does not change.
    unit_ = nullptr;
    return;
  }
  // Played paused, so that the channel is in the owner's group before any sound comes out.
  if (system.kit->PlayDsp(unit_, true, &channel_) != kKitOk) return;
  KitDsp* output = nullptr;
  unit_->GetOutput(0, &output, &connection_);
  if (KitChannelGroup* group = owner->group.KitGroup()) channel_.SetChannelGroup(group);
  channel_.SetPaused(false);
}

SoundPlexOscillator::~SoundPlexOscillator() {
  --gLiveOscillators;
  if (unit_ == nullptr) return;
  channel_.Stop();
  unit_->Remove();
  unit_->Release();
}

SoundPlex* SoundPlexOscillator::Update(float dt) {
  if (State() == kSoundDone) return Finish();
  // The probe step is a marker, not elapsed time, so it must not shorten the duration. A block
  // with zero duration ends on its first Update.
  if (dt != kSoundProbeStep) remaining_ -= dt;
  if (remaining_ <= 0.0f) return Finish();
  SetState(kSoundPlaying);
  if (unit_ != nullptr && block_ != nullptr) {
    // Sent again on each Update so that edits to the block are heard while it plays; after a kill
    // the last settings remain.
    unit_->SetParameter(0, static_cast<float>(block_->waveform));
    unit_->SetParameter(1, block_->rate);
  }
  if (connection_ != nullptr) connection_->SetMix(std::min(params_->volume, 1.0f));
  return this;
}

void SoundPlexOscillator::Stop(int32_t reason) {
  // Every reason ends the oscillator alike: the next Update finishes the node, and the channel
  // itself is stopped in the destructor.
  SetState(kSoundDone);
  if (reason == kSoundStopKill) block_ = nullptr;
}

uint32_t LiveSoundOscillators() { return gLiveOscillators; }

}  // namespace zyn
