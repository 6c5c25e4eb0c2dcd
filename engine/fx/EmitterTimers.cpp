/*
 * Advances an emitter's clocks: its life and loops, its fade with the intensity scale that follows
 * from it, and one cue row per view that blends a vision cue in and out. StepEmitterLife marks the
 * end of life and StepEmitterFade turns that mark into the finished state for emitters that do not
 * loop, so life has to be stepped first for the end to show in the same step. Cue rows turn the
 * distances stored by MeasureViewDistances into delays. ResetEmissionState prepares flags and
 * timers for a new emission but leaves age, life and the life-ended flag alone.
 */
#include "engine/fx/EmitterTimers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

constexpr int kTimerOptionKeepLast = 1;
constexpr int kTimerOptionPlacement = 3;
constexpr int kTimerOptionFourth = 4;
constexpr int kTimerOptionExtraCount = 7;
constexpr int kTimerOptionLoops = 10;
constexpr int kTimerOptionGravityOnY = 32;
constexpr int kTimerParamFadeIn = 6;
constexpr int kTimerParamFadeOut = 7;
constexpr int kTimerParamCueIn = 24;
constexpr int kTimerParamCueOut = 25;
constexpr int kTimerTrackFadeIn = 0;
constexpr int kTimerTrackFadeOut = 1;
constexpr uint32_t kDefinitionFlagNoAttachBlend = 1u << 21;
constexpr uint32_t kDefinitionFlagCueRows = 1u << 22;
constexpr uint8_t kTimerDataFlagSimple = 0x80;
constexpr uint8_t kTimerPlacementSecond = 2;
constexpr uint32_t kEmissionModeMask = 0x7;
constexpr uint32_t kEmissionModeOverLife = 1;
// Two bits, enough for the count of 0 to 2 that ResetEmissionState stores.
constexpr uint32_t kStateEventListsMask = 0x3u << EmitterInstance::kStateEventListsShift;
constexpr int kIntensityScale = 1;
constexpr uint32_t kStateClearedAtReset = 1u << 25;

// A row runs from idle, through a delay if the cue has a speed, to fading in, on and fading out,
// and is then reset.
enum CueState : uint8_t { kCueIdle = 0, kCueOn = 1, kCueFadingIn = 2, kCueFadingOut = 3, kCueDelayed = 4 };

bool DataFlagSimple(const EmitterDefinition& d) {
  return d.record != nullptr && (d.record->flagsC & kTimerDataFlagSimple) != 0;
}

void ResetCueRow(EmitterCueRow& row) { row = EmitterCueRow{}; }

/// One row's step; false when the row was reset (the rows after it reset with it).
bool StepCueRow(EmitterCueRow& row, const EmitterDefinition& d, float dt, const VisionCue& cue, float distance) {
  const bool active = cue.active != 0;
  const float in = d.params[kTimerParamCueIn];
  const float out = d.params[kTimerParamCueOut];
  switch (row.state) {
    case kCueIdle:
      if (!active) return true;
      if (cue.speed > 0.0f) {
        row.state = kCueDelayed;
        // The cue spreads at a finite speed: at distance 100 and speed 50 the row waits 2 units of
        // time, so farther views take it up later.
        row.timer = distance / cue.speed;
      } else {
        // Taken up at once: the row carries the cue's id as a delayed one does when it ends.
        row.state = kCueFadingIn;
        row.timer = 0.0f;
        row.id = cue.id;
      }
      return true;
    case kCueOn:
      if (active) return true;
      // Without a fade-out time the row skips that state and is reset at once.
      if (out > 0.0f) {
        row.state = kCueFadingOut;
        return true;
      }
      break;
    case kCueFadingIn:
      if (active) {
        // With an `in` of 2 and a dt of 0.5 the blend grows by 0.25 a step; the fourth step
        // reaches 1 and the fifth passes it, is clamped and switches the row on.
        row.blend += dt / in;
        if (row.blend > 1.0f) {
          row.blend = 1.0f;
          row.state = kCueOn;
        }
        return true;
      }
      // A cue lost halfway fades out from the blend it had reached; one lost before any blend
      // resets the row directly.
      if (row.blend > 0.0f) {
        row.state = kCueFadingOut;
        return true;
      }
      break;
    case kCueFadingOut:
      // The cue is not consulted here, so one that comes back during the fade-out is taken up only
      // after the row has been reset.
      row.blend -= dt / out;
      if (row.blend > 0.0f) return true;
      break;
    case kCueDelayed:
      // A cue that ends during the delay resets the row without ever having shown.
      if (active) {
        row.timer -= dt;
        if (row.timer < 0.0f) {
          row.state = in > 0.0f ? kCueFadingIn : kCueOn;
          row.blend = in > 0.0f ? 0.0f : 1.0f;
          row.id = cue.id;
          row.timer = 0.0f;
        }
        return true;
      }
      break;
    default:
      break;
  }
  // Reached by the cases that break. The false result makes StepEmitterCueRows clear the later
  // rows as well.
  ResetCueRow(row);
  return false;
}

}  // namespace

void StepEmitterLife(EmitterInstance& e, const EmitterDefinition& d, float dt) {
  e.lastStep = dt;
  if ((e.flags & EmitterInstance::kFlagLifeEnded) != 0) return;
  // An emitter that lost its effect ends now, with its age set to the full life, however young it
  // was.
  if (e.owningEffect == nullptr) {
    e.flags |= EmitterInstance::kFlagLifeEnded;
    e.age = e.life;
    return;
  }
  // A spawn timer that is not zero holds the age still, while totalTime below goes on counting.
  float t = e.spawnTimer != 0.0f ? e.age : e.age + dt;
  const uint8_t kind = d.Kind();
  // Kinds 6 and 7 do not end or loop by age; here only the loss of the effect ends them.
  const bool fixedKind = kind == 6 || kind == 7;
  if (!fixedKind && t >= e.life) {
    // The overshoot carries into the next loop: with a life of 2, a time of 2.25 becomes 0.25. If
    // more than a whole life remains, as with a time of 5, the loop starts at 0.
    t -= e.life;
    if (t > e.life) t = 0.0f;
    if (d.options[kTimerOptionLoops] != 0) {
      // Drawn only after the wrap, which has to use the life that just ended.
      e.life = RandomEmitterLife(d);
      e.randomExtra = RandomIntLcg(0, d.options[kTimerOptionExtraCount]);
      const uint32_t mode = (e.flags >> EmitterInstance::kEmissionModeShift) & kEmissionModeMask;
      // In this mode the emitted mark holds for one loop, so it is cleared for the next; kind 3
      // keeps it.
      if (mode == kEmissionModeOverLife && kind != 3) e.flags &= ~EmitterInstance::kFlagHasEmitted;
      const bool handsOver = (e.stateFlags & EmitterInstance::kStateBoneSamples) != 0 &&
                             (d.flags & kDefinitionFlagNoAttachBlend) != 0 && !e.IsParked() && e.lastBone != 0;
      if (handsOver) {
        // Takes the life just drawn, so it must follow the draw above.
        e.handOverTime = e.life;
        e.stateFlags |= EmitterInstance::kStateHandOver;
        e.attachBlend = 0.0f;
        e.carrier = {0, 0};
      }
    } else {
      e.flags |= EmitterInstance::kFlagLifeEnded;
      t = e.life;
    }
  }
  e.age = t;
  e.totalTime += dt;
}

// The sign of fadeTime gives the direction: positive is the time left of a fade-in, negative the
// time left of a fade-out, zero no fade. The result is multiplied into the caller's intensity
// scale, so that must hold a value beforehand.
void StepEmitterFade(EmitterInstance& e, const EmitterDefinition& d, float dt, float scales[3]) {
  // Emitters that do not loop skip fading altogether and are finished once their life has ended.
  if (d.options[kTimerOptionLoops] == 0) {
    if ((e.flags & EmitterInstance::kFlagLifeEnded) != 0) e.stateFlags |= EmitterInstance::kStateFinished;
    return;
  }
  float f = e.fadeTime;
  if (f > 0.0f) {
    f -= dt;
    const float length = d.params[kTimerParamFadeIn];
    if (f >= 0.0f) {
      // Time left becomes time elapsed: with a length of 2 and 0.5 left, the track is read at 1.5.
      const TrackPosition at = GetTrackPosition(length - f, length);
      scales[kIntensityScale] *= GetTrackValue(d, kTimerTrackFadeIn, at.index, at.fraction);
    } else {
      f = 0.0f;
    }
    e.fadeTime = f;
    // A fade-in takes back a finished mark set earlier.
    e.stateFlags &= ~EmitterInstance::kStateFinished;
  } else if (f < 0.0f) {
    f += dt;
    const float length = d.params[kTimerParamFadeOut];
    // Passing zero completes the fade-out. No scale is applied in this step; the finished mark
    // stands for the end.
    if (f > 0.0f) {
      e.stateFlags |= EmitterInstance::kStateFinished;
      f = 0.0f;
    } else if (length > 0.0f) {
      // Here f is negative, so adding the length gives the elapsed time: -0.5 with a length of 2
      // reads the track at 1.5.
      const TrackPosition at = GetTrackPosition(f + length, length);
      scales[kIntensityScale] *= GetTrackValue(d, kTimerTrackFadeOut, at.index, at.fraction);
    }
    e.fadeTime = f;
  } else if (e.owningEffect == nullptr) {
    e.stateFlags |= EmitterInstance::kStateFinished;
  }
}

void StepEmitterCueRows(EmitterInstance& e, const EmitterDefinition& d, float dt, const FXView* views, int count) {
  if ((d.flags & kDefinitionFlagCueRows) == 0) return;
  const int rows = std::min(count, EmitterInstance::kMostViews);
  for (int i = 0; i < rows; ++i) {
    if (StepCueRow(e.cueRows[i], d, dt, views[i].cue, e.viewDistances[i])) continue;
    // Runs to the last possible row and not just to the view count, so rows of views no longer
    // passed in are cleared too.
    for (int j = i + 1; j < EmitterInstance::kMostViews; ++j) ResetCueRow(e.cueRows[j]);
    return;
  }
}

void ResetEmissionState(EmitterInstance& e, const EmitterDefinition& d, bool hasSpawnRecord, int32_t a, int32_t b) {
  const uint8_t kind = d.Kind();
  const bool trailish = kind == 2 || kind == 3;
  // A simple emitter gets neither `keep` nor `shared`, so it starts unparked unless the kind test
  // further down parks it.
  const bool simple = d.options[kTimerOptionGravityOnY] != 0 || DataFlagSimple(d) || (kind >= 4 && kind <= 7) || trailish;
  bool keep = false;
  bool shared = false;
  if (!simple) {
    shared = (d.flags & EmitterDefinition::kFlagTrack2Constant) != 0;
    // `keep` is set for a world-placed emitter, by the option, without a spawn record, or when
    // both `a` and `b` are 0.
    if ((e.flags & EmitterInstance::kFlagWorldPlaced) != 0 || d.options[kTimerOptionKeepLast] != 0 || !hasSpawnRecord) {
      keep = true;
    } else if (a != 0 || b != 0) {
      shared = false;
    } else {
      keep = true;
    }
  }
  bool parked = keep && shared;
  // Kinds 2 and 4 count as simple, so `parked` is still false here. Without the record's simple
  // bit kind 2 parks, and kind 4 parks unless it has a referenceB.
  if ((kind == 2 || kind == 4) && !DataFlagSimple(d)) parked = !(kind == 4 && d.referenceB != nullptr);

  // The definition's flag outranks a living carrier. A random blend is drawn only when neither
  // applies, `keep` is off and `b` is set.
  if ((d.flags & kDefinitionFlagNoAttachBlend) != 0) e.attachBlend = 0.0f;
  else if (GetInstance(e.carrier) != nullptr) e.attachBlend = 1.0f;
  else if (!keep && b != 0) e.attachBlend = RandomFloatLcg(0.0f, 1.0f);
  else e.attachBlend = 0.0f;

  const uint32_t eventLists = (d.integers[1] != 0 ? 1u : 0u) + (d.integers[2] != 0 ? 1u : 0u);
  // The old count must be cleared before the new one is merged: 1 merged into a leftover 2 would
  // read as 3.
  e.stateFlags &= ~(kStateEventListsMask | EmitterInstance::kStateOption3Not2 | EmitterInstance::kStateWaiting |
                    EmitterInstance::kStateAttachCached | kStateClearedAtReset | EmitterInstance::kStateFinished);
  e.stateFlags |= eventLists << EmitterInstance::kStateEventListsShift;
  if (d.options[kTimerOptionPlacement] != kTimerPlacementSecond) e.stateFlags |= EmitterInstance::kStateOption3Not2;
  // The parked flag decides which list ListByState names, so the emitter should be off its state
  // list while this runs.
  e.flags &= ~(EmitterInstance::kFlagKeepLast | EmitterInstance::kFlagParked | EmitterInstance::kFlagOption4 |
               EmitterInstance::kFlagHasEmitted | EmitterInstance::kFlagSecondSpare);
  if (keep) e.flags |= EmitterInstance::kFlagKeepLast;
  if (parked) e.flags |= EmitterInstance::kFlagParked;
  if ((d.options[kTimerOptionFourth] & 1) != 0) e.flags |= EmitterInstance::kFlagOption4;

  e.settleTime = 0.0f;
  for (int32_t& serial : e.rememberedParticles) serial = -1;
  e.fadeTime = 0.0f;
  ResetCueRow(e.cueRows[0]);
}

void MeasureViewDistances(EmitterInstance& e, const FXView* views, int count) {
  Vector3 from = e.position;
  // A sleeping emitter is measured from its owner's position; if the owner is gone, its own
  // position serves.
  if (e.IsAsleep()) {
    if (const Instance* owner = GetInstance(e.owner)) from = owner->position;
  }
  const int rows = std::min(count, EmitterInstance::kMostViews);
  // Entries past the given view count keep their earlier distances.
  for (int i = 0; i < rows; ++i) e.viewDistances[i] = std::sqrt(DistanceSquared3(from, views[i].GetEye()));
}

}  // namespace zyn
