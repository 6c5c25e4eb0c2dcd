/*
 * Builds the output one block at a time by pulling from the master group's head unit down through
 * the graph. MixBlock advances tick_, picks the real channels, evaluates the units and limits the
 * result, then moves on channels that were not heard and stops those that ended. tick_ ties these
 * steps together: a unit with the current tick returns its buffer as it stands, and a channel with
 * it is neither mixed nor advanced again. Prepare must run first, since it sets the block size and
 * channel count that buffers are sized from. The kit's lock must be held while a block is mixed.
 */
#include "platform/sound/KitMixer.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/processor/PortableMath.h"
#include "platform/sound/OnePole.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

namespace {

// Maps 16-bit samples to floats: -32768 becomes -1.0 and 16384 becomes 0.5.
constexpr float kPcmScale = 1.0f / 32768.0f;
constexpr float kTwoPi = 6.2831853f;
// e, for exponentials through the portable power.
constexpr int32_t kMaxOutChannels = 8;
// A one-block comb stands in for the room of the SFX reverb.
constexpr float kReverbDelaySeconds = 0.05f;

// Elapsed monotonic time, not processor time, so a load figure built on it includes any time the
// thread was preempted.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Hundredths of a decibel to a linear factor: 0 gives 1, -2000 (-20 dB) gives 0.1, and -10000 or
// less is treated as full silence.
float Decibels100ToGain(float millibels) { return millibels <= -10000.0f ? 0.0f : Pow(10.0f, millibels / 2000.0f); }

// A 3D channel pans by where its listener-relative position lies (x to the right), as far as
// its pan level allows.
float PanOf3D(const float position[3], float panLevel) {
  const float length = std::sqrt(position[0] * position[0] + position[1] * position[1] + position[2] * position[2]);
  // A source exactly at the listener has no direction; it stays centred, and the division by zero
  // below is avoided.
  if (length <= 0.0f) return 0.0f;
  // Position (3, 0, 4) has length 5, so at pan level 1 it pans 0.6 to the right, and at level 0.5
  // only 0.3.
  return std::clamp(panLevel * position[0] / length, -1.0f, 1.0f);
}

}  // namespace

KitMixer::~KitMixer() { kit_->Pool().Free(scratch_); }

// Takes the block size, channel count and rate from the kit. The old scratch block is freed before
// a new one is made, so it can be called again; false means out of memory.
bool KitMixer::Prepare() {
  frames_ = kit_->blockFrames_;
  outChannels_ = kit_->OutputChannels();
  kit_->Pool().Free(scratch_);
  scratch_ = static_cast<float*>(kit_->Pool().Alloc(sizeof(float) * frames_ * static_cast<uint32_t>(outChannels_)));
  limiter_.Prepare(kit_->rate_);
  return scratch_ != nullptr;
}

// Gives a group two units, the head that its parent sums and the mixer feeding it, so that effects
// can be placed between them. On false, the units that were made remain in the group's fields.
bool KitMixer::BuildGroup(KitChannelGroup* group) {
  SoundKit& kit = *kit_;
  group->head_ = KitNew<KitDsp>(kit.Pool(), &kit, kKitDspMixer);
  group->mixer_ = KitNew<KitDsp>(kit.Pool(), &kit, kKitDspMixer);
  if (group->head_ == nullptr || group->mixer_ == nullptr || group->head_->Connect(group->mixer_, 1.0f) == nullptr) {
    return false;
  }
  // Units start inactive and an inactive unit evaluates to nothing, so without this the whole
  // group would be silent.
  group->head_->active_ = true;
  group->mixer_->active_ = true;
  return true;
}

// Allocates a unit's block on first use and keeps it for later blocks; the unit's destructor frees
// it. Null means out of memory.
float* KitMixer::UnitBuffer(KitDsp* unit) {
  if (unit->buffer_ == nullptr) {
    unit->buffer_ = static_cast<float*>(kit_->Pool().Alloc(sizeof(float) * frames_ * static_cast<uint32_t>(outChannels_)));
  }
  return unit->buffer_;
}

// Multiplies the volumes from the group up to the root: 0.5 inside 0.8 gives 0.4. `paused` is only
// ever set to true, never cleared, so the caller must initialise it; one paused ancestor is
// enough.
float KitMixer::GroupGain(const KitChannelGroup* group, bool* paused) const {
  float gain = 1.0f;
  for (; group != nullptr; group = group->parent_) {
    gain *= group->volume_;
    if (group->paused_) *paused = true;
  }
  return gain;
}

// Tests the channel's own state only; a pause inherited from its groups is checked by MixChannel.
// A start clock that falls inside a block takes effect at the next one.
bool KitMixer::ChannelAudible(int32_t index) const {
  const SoundKit::ChannelState& state = kit_->channels_[index];
  return state.inUse && !state.paused && !state.isVirtual && state.startClock <= kit_->dspClock_ && !state.ended;
}

void KitMixer::ChooseRealChannels() {
  SoundKit& kit = *kit_;
  // Most audible first, the more important priority (smaller) breaking ties.
  int32_t candidates[SoundKit::kMaxChannelTable];
  int32_t count = 0;
  for (int32_t i = 0; i < kit.maxChannels_; ++i) {
    SoundKit::ChannelState& state = kit.channels_[i];
    if (!state.inUse) continue;
    bool paused = state.paused;
    state.audibility = state.volume * GroupGain(state.group, &paused);
    // Paused channels do not compete for software channels, and they keep their current virtual
    // flag.
    if (paused) continue;
    const bool silent = (kit.initFlags_ & kKitInitVolumeZeroVirtual) && state.audibility == 0.0f;
    if (!silent) candidates[count++] = i;
    // Reports only a change of state. The event is queued rather than calling the program's
    // callback in the middle of mixing.
    if (silent != state.isVirtual) {
      state.isVirtual = silent;
      if (state.callback != nullptr) {
        // Rebuilds the channel's handle: index 5 with generation 3 is 0x00030005. The generation
        // is widened first so the shift does not lose bits.
        kit.events_.push_back({KitChannel(static_cast<uint32_t>(i) | static_cast<uint32_t>(state.generation) << 16),
                               kKitChannelVirtualChange, state.callback});
      }
    }
  }
  if (count <= kit.softwareChannels_) return;
  std::sort(candidates, candidates + count, [&](int32_t a, int32_t b) {
    const auto& x = kit.channels_[a];
    const auto& y = kit.channels_[b];
    // Priority decides first, and audibility only between equal priorities: priority 10 at level
    // 0.1 is kept ahead of priority 128 at level 0.9.
    if (x.priority != y.priority) return x.priority < y.priority;
    return x.audibility > y.audibility;
  });
  // Everything past the software channel budget turns virtual: with 32 channels and 40 candidates,
  // the last 8 in sorted order.
  for (int32_t n = kit.softwareChannels_; n < count; ++n) {
    SoundKit::ChannelState& state = kit.channels_[candidates[n]];
    state.isVirtual = true;
    if (state.callback != nullptr) {
      kit.events_.push_back(
          {KitChannel(static_cast<uint32_t>(candidates[n]) | static_cast<uint32_t>(state.generation) << 16),
           kKitChannelVirtualChange, state.callback});
    }
  }
}

void KitMixer::MixBlock(float* out) {
  SoundKit& kit = *kit_;
  const double started = ThreadSeconds();
  // A new tick makes every unit's buffer and every channel's tick out of date, so each is computed
  // afresh for this block.
  ++tick_;
  // Virtual channels chosen by audibility this block come back when heard again.
  for (int32_t i = 0; i < kit.maxChannels_; ++i) {
    SoundKit::ChannelState& state = kit.channels_[i];
    // The audibility is still the previous block's. A channel that was silent stays virtual here;
    // ChooseRealChannels then clears the flag, with an event, once its new level is no longer
    // zero.
    if (state.inUse && state.isVirtual && !((kit.initFlags_ & kKitInitVolumeZeroVirtual) && state.audibility == 0.0f)) {
      state.isVirtual = false;
    }
  }
  ChooseRealChannels();
  const float* mixed = kit.master_ != nullptr ? Evaluate(kit.master_->head_) : nullptr;
  const uint32_t samples = frames_ * static_cast<uint32_t>(outChannels_);
  // A dropped block (the no-sound output) is limited in the scratch, so the meters hold for
  // every output.
  float* limited = out != nullptr ? out : scratch_;
  if (mixed != nullptr) {
    // Copied because the limiter works in place, and the master's buffer belongs to its head unit.
    memcpy(limited, mixed, sizeof(float) * samples);
    limiter_.Process(limited, frames_, outChannels_);
  } else if (out != nullptr) {
    memset(out, 0, sizeof(float) * samples);
  }
  // Channels not heard this block still move on.
  for (int32_t i = 0; i < kit.maxChannels_; ++i) {
    SoundKit::ChannelState& state = kit.channels_[i];
    if (!state.inUse) continue;
    // A channel that was mixed already carries this tick and has moved. The others, virtual ones
    // included, are advanced so that they return at the right place.
    if (state.tick != tick_ && !state.paused && state.startClock <= kit.dspClock_) {
      bool paused = false;
      GroupGain(state.group, &paused);
      if (!paused) Advance(i);
    }
    // Tested after mixing, so a channel sounds to the end of the block containing its end clock:
    // at clock 4096 with 1024 frames, an end of 5000 is reached now. This applies to paused
    // channels too.
    if (state.endClock != 0 && kit.dspClock_ + frames_ >= state.endClock) state.ended = true;
    // Stopping waits until the graph has been evaluated, because the units still refer to the
    // channel while they are read.
    if (state.ended) kit.StopChannel(static_cast<uint32_t>(i), true);
  }
  const double blockSeconds = static_cast<double>(frames_) / kit.rate_;
  // Time spent as a percentage of the block's playing time: 2 ms on a 20 ms block is 10, and above
  // 100 the mixer cannot keep up.
  usage_ = static_cast<float>((ThreadSeconds() - started) / blockSeconds * 100.0);
}

// Returns the unit's finished block, or null if it is inactive or has no memory. The buffer
// belongs to the unit and holds until the next tick.
const float* KitMixer::Evaluate(KitDsp* unit) {
  if (!unit->active_) return nullptr;
  float* buffer = UnitBuffer(unit);
  if (buffer == nullptr) return nullptr;
  // A unit feeding several outputs is computed once per block; running it again would advance its
  // filter and delay state twice.
  if (unit->tick_ == tick_) return buffer;
  unit->tick_ = tick_;  // set first: a loop in the graph reads this block's partial sum
  SumInputs(unit, buffer);
  if (unit->type_ == kKitDspChannel && unit->channel_ >= 0) {
    const SoundKit::ChannelState& state = kit_->channels_[unit->channel_];
    // A channel plays either a sound or a unit; with a source unit there are no samples to
    // resample, so only gain and pause are applied.
    if (state.source != nullptr) {
      // A unit played on a channel: its sum (already in) at the channel's volume.
      bool paused = state.paused;
      const float gain = state.volume * GroupGain(state.group, &paused);
      const uint32_t samples = frames_ * static_cast<uint32_t>(outChannels_);
      for (uint32_t i = 0; i < samples; ++i) buffer[i] = paused ? 0.0f : buffer[i] * gain;
    } else {
      // Mixed at full level, because the sum that pulls this unit applies the connection's mix
      // itself.
      MixChannel(unit->channel_, buffer, 1.0f);
    }
  }
  if (!unit->bypass_) Process(unit, buffer);
  return buffer;
}

void KitMixer::SumInputs(KitDsp* unit, float* buffer) {
  const uint32_t samples = frames_ * static_cast<uint32_t>(outChannels_);
  // Cleared first because everything below adds to the buffer, and it still holds the previous
  // block.
  memset(buffer, 0, sizeof(float) * samples);
  for (uint32_t n = 0; n < unit->inputs_.Count(); ++n) {
    const KitDspConnection* connection = unit->inputs_[n];
    KitDsp* input = connection->input;
    // With a second output, the direct route would be heard only in the first sum, as MixChannel
    // runs once per tick. With inputs, the head has an effect chain or source unit to evaluate.
    // Both cases go through a buffer of their own.
    if (input->type_ == kKitDspChannel && input->outputs_.Count() == 1 && input->inputs_.Count() == 0 &&
        input->channel_ >= 0) {
      // A channel heard only here mixes straight into the sum.
      MixChannel(input->channel_, buffer, connection->mix);
      continue;
    }
    const float* in = Evaluate(input);
    if (in == nullptr || in == buffer) continue;
    const float mix = connection->mix;
    for (uint32_t i = 0; i < samples; ++i) buffer[i] += in[i] * mix;
  }
}

void KitMixer::MixChannel(int32_t index, float* buffer, float mix) {
  SoundKit& kit = *kit_;
  SoundKit::ChannelState& state = kit.channels_[index];
  // Keeps a channel from being added, and its position moved, twice in one block.
  if (state.tick == tick_) return;
  if (!ChannelAudible(index)) return;
  bool paused = false;
  const float volume = state.volume * GroupGain(state.group, &paused) * mix;
  if (paused) return;
  KitSound* sound = state.sound;
  if (sound == nullptr) return;
  // Set only once the channel will really be read; earlier returns leave the tick old, so MixBlock
  // can still advance the channel.
  state.tick = tick_;
  const int32_t source = sound->channels_;
  const int32_t outs = outChannels_;
  // Gains: speaker levels when set, else a balance pan on the front pair.
  float gains[kMaxOutChannels][kMaxOutChannels] = {};
  for (int32_t s = 0; s < source && s < kMaxOutChannels; ++s) {
    // A 3D channel is placed by its position; its speaker mix carries only its LFE level.
    if (state.hasLevels && (state.mode & kKitMode3D) == 0) {
      // With speaker levels, each source channel goes to every speaker at that speaker's level, so
      // a stereo sound loses its separation.
      for (int32_t o = 0; o < outs; ++o) gains[s][o] = volume * state.levels[o];
    } else if (outs == 1) {
      gains[s][0] = volume;
    } else {
      const float pan = (state.mode & kKitMode3D) != 0 ? PanOf3D(state.position3D, state.panLevel) : state.pan;
      // A balance, not a constant-power pan: the centre leaves both sides at full volume, and pan
      // 0.25 lowers left to 0.75 and keeps right at 1.
      const float left = volume * (pan > 0.0f ? 1.0f - pan : 1.0f);
      const float right = volume * (pan < 0.0f ? 1.0f + pan : 1.0f);
      if (source == 1) {
        gains[0][0] = left;
        gains[0][1] = right;
      } else if (s < 2) {
        // Past mono, each source channel goes to the speaker of the same index; channels beyond
        // the output's count are dropped.
        gains[s][s] = s == 0 ? left : right;
      } else if (s < outs) {
        gains[s][s] = volume;
      }
    }
  }
  // Source frames per output frame: a 44100 sound on a 48000 output moves 0.91875 frames each
  // time.
  const double step = static_cast<double>(state.frequency) / kit.rate_;
  const uint32_t length = sound->lengthPcm_;
  const int16_t* data = sound->Samples();
  const bool stream = sound->ring_ != nullptr;
  // The stream thread publishes decoded frames before it moves this mark (acquire pairs).
  const uint64_t written = stream ? sound->ringWritten_.load(std::memory_order_acquire) : 0;
  // Loop points change only under the kit's lock, which the mixer holds.
  const uint32_t loopStart = sound->loopStart_.load(std::memory_order_relaxed);
  const uint32_t loopEnd = sound->loopEnd_.load(std::memory_order_relaxed);
  double position = state.position;
  // Frame by frame where a loop or the end is near; in between, a run without checks.
  const bool runs = !stream && outs == 2 && source <= 2 && step > 0.0 && length != 0;
  const float scaled[4] = {gains[0][0] * kPcmScale, gains[0][1] * kPcmScale, gains[1][0] * kPcmScale,
                           gains[1][1] * kPcmScale};
  uint32_t f = 0;
  while (f < frames_) {
    uint64_t at = static_cast<uint64_t>(position);
    bool looping = state.loopCount != 0;
    if (looping && at > loopEnd) {
      // loopEnd is the last frame inside the loop, hence the + 1: with a loop of 100 to 199,
      // position 200.5 returns to 100.5, and the fraction is kept so the pitch does not jump.
      position -= static_cast<double>(loopEnd + 1 - loopStart);
      if (state.loopCount > 0) --state.loopCount;
      at = static_cast<uint64_t>(position);
      // Re-read because the last repeat may just have been used up; the sound then plays past
      // loopEnd to its end. A negative count is never lowered, so it loops for good.
      looping = state.loopCount != 0;
    }
    uint64_t next = at + 1;
    if (stream) {
      // The last frame of an ended stream is heard too, held rather than blended forward.
      const bool ended = sound->streamEnded_.load(std::memory_order_acquire);
      // Blending needs the following frame as well: with 1000 frames written, frame 999 waits for
      // the next one unless the stream has ended.
      if (at >= written || (next >= written && !ended)) {
        if (ended) state.ended = true;
        break;  // starved: wait for the stream thread
      }
      if (next >= written) next = at;
    } else if (at >= length) {
      state.ended = true;
      break;
    }
    // Past the last sample there is nothing to blend towards, so a loop blends into its start and
    // a plain end holds the last frame.
    if (!stream && next >= length) next = looping ? loopStart : at;
    if (looping && next > loopEnd) next = loopStart;
    const float frac = static_cast<float>(position - static_cast<double>(at));
    const int16_t* a;
    const int16_t* b;
    if (stream) {
      // Stream positions count on without wrapping; only the ring index wraps, so position 5000 in
      // a ring of 4096 frames reads slot 904.
      a = sound->ring_ + (at % sound->ringFrames_) * source;
      b = sound->ring_ + (next % sound->ringFrames_) * source;
    } else {
      a = data + at * source;
      b = data + next * source;
    }
    float* frame = buffer + f * static_cast<uint32_t>(outs);
    for (int32_t s = 0; s < source && s < kMaxOutChannels; ++s) {
      // Linear blend of two neighbouring frames: samples 100 and 200 at fraction 0.25 give 125
      // before scaling.
      const float value = (static_cast<float>(a[s]) + (static_cast<float>(b[s]) - a[s]) * frac) * kPcmScale;
      for (int32_t o = 0; o < outs; ++o) frame[o] += value * gains[s][o];
    }
    position += step;
    ++f;
    if (!runs) continue;
    // Every frame of the run reads at and at + 1 inside [0, last].
    const uint64_t loopLast = loopEnd < length - 1 ? loopEnd : length - 1;
    const double last = static_cast<double>(state.loopCount != 0 ? loopLast : length - 1);
    if (position >= last) continue;
    // At position 10.5 with step 2 and last 100, 44 steps fit and 43 are taken; the final one
    // reads frames 94 and 95, well inside the limit.
    uint32_t run = static_cast<uint32_t>((last - position) / step);
    if (run > 0) --run;  // a frame of margin for the sum's rounding
    // The run must also stop at the end of the output block.
    if (run > frames_ - f) run = frames_ - f;
    float* out = buffer + f * 2;
    if (source == 1) {
      for (uint32_t k = 0; k < run; ++k) {
        const auto i = static_cast<uint32_t>(position);
        const float frac = static_cast<float>(position - i);
        // Same blend as above, but the 16-bit scale is already folded into the gains, saving a
        // multiplication per sample.
        const float a0 = data[i];
        const float value = a0 + (static_cast<float>(data[i + 1]) - a0) * frac;
        out[k * 2] += value * scaled[0];
        out[k * 2 + 1] += value * scaled[1];
        position += step;
      }
    } else {
      for (uint32_t k = 0; k < run; ++k) {
        const auto i = static_cast<uint32_t>(position);
        const float frac = static_cast<float>(position - i);
        const float l0 = data[i * 2];
        const float r0 = data[i * 2 + 1];
        const float left = l0 + (static_cast<float>(data[i * 2 + 2]) - l0) * frac;
        const float right = r0 + (static_cast<float>(data[i * 2 + 3]) - r0) * frac;
        // All four gains are needed because speaker levels send both source channels to both
        // sides; with a plain pan the cross terms are zero.
        out[k * 2] += left * scaled[0] + right * scaled[2];
        out[k * 2 + 1] += left * scaled[1] + right * scaled[3];
        position += step;
      }
    }
    f += run;
  }
  state.position = position;
  // Published after the block's last read from the ring; release order keeps those reads ahead of
  // the new mark.
  if (stream) sound->ringRead_.store(static_cast<uint64_t>(position), std::memory_order_release);
}

// Moves a channel by one block without producing sound, applying the same step, loop and end rules
// in bulk.
void KitMixer::Advance(int32_t index) {
  SoundKit::ChannelState& state = kit_->channels_[index];
  state.tick = tick_;
  KitSound* sound = state.sound;
  if (sound == nullptr) return;
  const double step = static_cast<double>(state.frequency) / kit_->rate_;
  const uint32_t loopStart = sound->loopStart_.load(std::memory_order_relaxed);
  const uint32_t loopEnd = sound->loopEnd_.load(std::memory_order_relaxed);
  double position = state.position + step * frames_;
  if (sound->ring_ != nullptr) {
    const double limit = static_cast<double>(sound->ringWritten_.load(std::memory_order_acquire));
    // A stream cannot be skipped past what has been decoded, so the position waits at the written
    // mark; at that mark, an ended stream is finished.
    if (position > limit) position = limit;
    if (sound->streamEnded_.load(std::memory_order_acquire) && position >= limit) state.ended = true;
    sound->ringRead_.store(static_cast<uint64_t>(position), std::memory_order_release);
  } else if (state.loopCount != 0 && loopEnd >= loopStart) {
    const double span = static_cast<double>(loopEnd + 1 - loopStart);
    // One block can cover a short loop several times: with a loop of 0 to 99, position 450 comes
    // back to 50 after four repeats, each lowering a positive count.
    while (position > loopEnd + 1.0 && state.loopCount != 0) {
      position -= span;
      if (state.loopCount > 0) --state.loopCount;
    }
    if (position >= sound->lengthPcm_) state.ended = true;
  } else if (position >= sound->lengthPcm_) {
    state.ended = true;
  }
  state.position = position;
}

// Applies the unit's effect to its summed block in place. State that must carry on between blocks
// lives in the unit, not here.
void KitMixer::Process(KitDsp* unit, float* buffer) {
  const uint32_t frames = frames_;
  const int32_t outs = outChannels_;
  const uint32_t samples = frames * static_cast<uint32_t>(outs);
  const float rate = static_cast<float>(kit_->rate_);
  const float* p = unit->parameters_;
  switch (unit->type_) {
    case kKitDspProgram:
      if (unit->read_ != nullptr) {
        // The callback needs separate input and output. The scratch is shared by all units, so its
        // contents last only for this call; `buffer` still holds the sum if the callback writes
        // nothing.
        memcpy(scratch_, buffer, sizeof(float) * samples);
        unit->read_(unit, scratch_, buffer, frames, outs, outs);
      }
      break;
    case kKitDspLowpass:
    case kKitDspItLowpass:
    case kKitDspLowpassSimple:
    case kKitDspHighpass: {
      // One pole per channel at the cutoff; the highpass keeps what the lowpass removes.
      const float cutoff = p[0] < 1.0f ? 1.0f : p[0];
      const float a = OnePoleStep(kTwoPi * cutoff / rate);
      const bool high = unit->type_ == kKitDspHighpass;
      for (int32_t c = 0; c < outs && c < 8; ++c) {
        // Each channel's filter resumes from the previous block's last value; starting from zero
        // would click at every block edge.
        float y = unit->filter_[c];
        for (uint32_t f = 0; f < frames; ++f) {
          float& x = buffer[f * static_cast<uint32_t>(outs) + c];
          // The output moves a fraction of the way to the input each frame; the highpass returns
          // the remaining difference.
          y += a * (x - y);
          x = high ? x - y : y;
        }
        unit->filter_[c] = y;
      }
      break;
    }
    case kKitDspDistortion: {
      // Capped below 1 because the next line divides by 1 - level.
      const float level = p[0] > 0.999f ? 0.999f : (p[0] < 0.0f ? 0.0f : p[0]);
      const float k = 2.0f * level / (1.0f - level);
      // Level 0.5 gives k = 2, so 0.5 becomes 0.5 * 3 / 2 = 0.75 while 1.0 stays 1.0; level 0
      // leaves the signal unchanged.
      for (uint32_t i = 0; i < samples; ++i) buffer[i] = buffer[i] * (1.0f + k) / (1.0f + k * std::fabs(buffer[i]));
      break;
    }
    case kKitDspSfxReverb: {
      // Dry level (p0) and room level (p1) in millibels; the room is one feedback comb
      // whose decay follows the decay time (p3).
      const float dry = Decibels100ToGain(p[0]);
      const float room = Decibels100ToGain(p[1]);
      const uint32_t delayFrames = static_cast<uint32_t>(kReverbDelaySeconds * rate);
      if (unit->delay_ == nullptr) {
        // Holds interleaved frames: 2400 frames at 48000 Hz in stereo take 4800 floats. A whole
        // number of frames keeps each channel reading its own past.
        unit->delayLength_ = delayFrames * static_cast<uint32_t>(outs);
        unit->delay_ = static_cast<float*>(kit_->Pool().Alloc(sizeof(float) * unit->delayLength_));
        // Without memory the sum passes through unchanged, and since delay_ stays null the next
        // block tries again.
        if (unit->delay_ == nullptr) break;
        memset(unit->delay_, 0, sizeof(float) * unit->delayLength_);
        unit->delayAt_ = 0;
      }
      const float decay = p[3] > 0.1f ? p[3] : 0.1f;
      // Chosen so the echo falls by 60 dB over the decay time: at 1.5 s each pass keeps 10^-0.1,
      // about 0.79, and 30 passes of 0.05 s give 0.001.
      const float feedback = Pow(10.0f, -3.0f * kReverbDelaySeconds / decay);
      for (uint32_t i = 0; i < samples; ++i) {
        float& delayed = unit->delay_[unit->delayAt_];
        // Read before the slot is overwritten, so what is heard is the sound from one delay length
        // ago.
        const float wet = delayed;
        delayed = buffer[i] + wet * feedback;
        buffer[i] = buffer[i] * dry + wet * room;
        if (++unit->delayAt_ == unit->delayLength_) unit->delayAt_ = 0;
      }
      break;
    }
    default:
      // The mixers, channel heads and the simple effect units pass their sum through.
      break;
  }
}

}  // namespace zyn
