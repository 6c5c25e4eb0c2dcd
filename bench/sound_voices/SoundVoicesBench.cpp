// The voice manager's frame over 512 positional voices (listener gain with its curve, spread,
// pan level, frequency, and channel writes only where a value changed), and the context pass
// over 4000 contexts, each beside a plain loop of the same formulas over flat arrays written
// here. The plain voice loop writes what changed to kit channels of its own, as the voices
// write theirs. An eighth of the sources move each frame, so some writes happen every frame.
// Counters: voices and contexts per frame, the gain sum after the same last eight frames and the
// combined-volume sum (equal for both sides when the work matches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/sound/KitSoundRecord.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/voice/SoundListener.h"
#include "engine/sound/voice/SoundVoice.h"
#include "platform/sound/SoundKit.h"

namespace {

// Times the engine's voice update and context update, each against a loop that computes the same
// values from plain arrays. VoiceScene gives the voices pointers into its params and props, so a
// source moves by a write to props before the next Update. FlatFrame does the same frame over
// FlatVoices, which also remembers the values last sent to the channels. Iteration counts differ
// between runs, so both voice benchmarks end with the same eight untimed frames, which makes their
// gain sums comparable.
constexpr uint32_t kVoices = 512;
constexpr uint32_t kContexts = 4000;
constexpr uint32_t kMovers = 8;  // one source in this many moves each frame
constexpr uint32_t kSoundFrames = 48000;
constexpr float kMax = 60.0f;
constexpr float kMin = 2.0f;
constexpr float kSpread = 3.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 0.2f;
constexpr float kTolerance = 0.001f;
constexpr uint32_t kSettleFrame = 800;  // a multiple of kMovers
// The listener as the sound layer sets it up: at the origin, its settings' defaults.
constexpr float kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr float kDirectionLow = -2.0f;
constexpr float kDirectionHigh = -1.5f;
constexpr float kNearRange = 1.0f;

// The kit's clock while a scene exists. Nothing advances it, so the time it reports stays at 0.
double g_clock = 0.0;
double Clock() { return g_clock; }

// The base is a whole number from -48 to 48: voice 3 on axis 0 gives 111 % 97 - 48 = -34. A
// source's turn adds up to 0.49, which it keeps until its next turn, as callers write only the
// sources that move. In the closing frames voice 3 moves at frame 803 and ends at -33.97.
float Position(uint32_t i, uint32_t axis, uint32_t frame) {
  const float base = static_cast<float>((i * 37 + axis * 11) % 97) - 48.0f;
  const bool moves = i % kMovers == frame % kMovers;
  return base + (moves ? 0.01f * static_cast<float>(frame % 50) : 0.0f);
}

/// The sound system on its no-sound output with one looping sound.
struct SoundScene {
  // Shuts down whatever an earlier benchmark left, then puts the kit's script, with an empty
  // driver list, and the clock hook in place before InitSound starts the engine.
  SoundScene() {
    zyn::SoundKit& kit = zyn::GetSoundKit();
    zyn::ShutdownSoundEngine();
    kit.Release();
    kit.script = zyn::KitScript{};
    kit.script.drivers = std::vector<zyn::KitDriver>{};
    kit.SetClockHook(&Clock);
    zyn::InitSound();
    samples.assign(kSoundFrames, 1000);
    zyn::KitCreateInfo info;
    info.length = kSoundFrames * 2;
    info.channels = 1;
    info.defaultFrequency = 48000;
    info.format = zyn::KitFormat::kPcm16;
    kit.CreateSound(samples.data(), zyn::kKitModeOpenMemoryPoint | zyn::kKitModeOpenRaw | zyn::kKitModeLoopNormal,
                    &info, &sound);
    record = zyn::CreateKitSoundRecord(zyn::kKitSoundInMemory, info.length, -1, 0, 48000);
    record->sound = sound;
  }
  ~SoundScene() {
    zyn::ReleaseKitSoundUse(record);
    zyn::ShutdownSoundEngine();
    zyn::GetSoundKit().SetClockHook(nullptr);
  }

  std::vector<int16_t> samples;
  zyn::KitSound* sound = nullptr;
  zyn::KitSoundRecord* record = nullptr;
};

/// 512 voices of the scene's sound.
struct VoiceScene : SoundScene {
  // The base class has already made the record, and is destroyed after this class, so the voices
  // come and go while the record and the engine exist. Both arrays get their full size first,
  // because the voices hold pointers to the elements and a later resize would break them.
  VoiceScene() {
    params.assign(kVoices, zyn::kDefaultSoundParams);
    props.assign(kVoices, zyn::UnsetSoundProperties());
    for (uint32_t i = 0; i < kVoices; ++i) {
      zyn::SoundProperties& p = props[i];
      p.type = 1;
      p.positional = 1;
      p.maxDistance = kMax;
      p.minDistance = kMin;
      p.curve = static_cast<uint16_t>(1 + i % 6);
      p.spread = kSpread;
      p.nearPan = kNear;
      p.farPan = kFar;
      p.lfeLevel = 0.0f;
      for (uint32_t a = 0; a < 3; ++a) p.position[a] = Position(i, a, 0);
      params[i].pitch = static_cast<float>(i % 12);
      zyn::SoundVoice* voice = zyn::GetSoundVoiceManager().CreateVoice(record);
      voice->params = &params[i];
      voice->props = &props[i];
      voices.push_back(voice);
    }
  }
  ~VoiceScene() {
    for (zyn::SoundVoice* voice : voices) zyn::GetSoundVoiceManager().ReleaseVoice(voice);
  }
  // Touches 64 of the 512 sources: frame 3 moves 3, 11, 19 and so on up to 507. Eight frames in a
  // row move each source once.
  void Move(uint32_t frame) {
    for (uint32_t i = frame % kMovers; i < kVoices; i += kMovers) {
      for (uint32_t a = 0; a < 3; ++a) props[i].position[a] = Position(i, a, frame);
    }
  }

  std::vector<zyn::SoundParams> params;
  std::vector<zyn::SoundProperties> props;
  std::vector<zyn::SoundVoice*> voices;
};

/// The plain loop's channel state, the ranges of each voice and the kit channels it writes.
struct FlatVoices {
  // Index i is the same voice in every array. gain, spread, panLevel and frequency are not inputs:
  // they hold what was last sent to the channel.
  std::vector<float> x, y, z, gain, spread, panLevel, frequency, pitch, volume;
  std::vector<float> maxDistance, minDistance, spreadSize, nearPan, farPan;
  std::vector<uint16_t> curve;
  std::vector<zyn::KitChannel> channels;
  std::vector<std::array<float, 3>> relative;
};

/// The listener as the plain loop reads it: values in memory, as the voices read their
/// listener, not constants the compiler could fold into the loop.
struct FlatListener {
  float axes[3][3];
  float direction[3];  // where directions are measured from
  float distance[3];   // where distances are measured from
  float low, high, nearRange, scale;
};

// Falls from 1 at the minimum to 0 at the maximum. With limits 2 and 60, d = 31 gives t = 0.5:
// curve 2 makes 0.25, curve 3 0.75, curve 4 0.0625, curve 5 0.9375, and curve 6 and the default
// 0.5. Equal limits return before the division, since each d meets one of the first two tests.
float CurveGain(float d, float minimum, float maximum, uint32_t curve) {
  if (d >= maximum) return 0.0f;
  if (d <= minimum) return 1.0f;
  const float t = 1.0f - (d - minimum) / (maximum - minimum);
  switch (curve) {
    case 2: return t * t;
    case 3: return t * (2.0f - t);
    case 4: return t * t * t * t;
    case 5: { const float u = (t - 1.0f) * (t - 1.0f); return 1.0f - u * u; }
    case 6: return 3.0f * t * t - 2.0f * t * t * t;
    default: return t;
  }
}

// Computes each value afresh and calls the channel only where it differs from the stored one.
// gainSum is overwritten, not added to, so after several calls it holds the last frame's sum over
// all the voices.
void FlatFrame(FlatVoices& v, const FlatListener& l, uint32_t frame, double* gainSum) {
  double sum = 0.0;
  for (uint32_t i = 0; i < kVoices; ++i) {
    if (i % kMovers == frame % kMovers) {
      v.x[i] = Position(i, 0, frame);
      v.y[i] = Position(i, 1, frame);
      v.z[i] = Position(i, 2, frame);
    }
    // Into the listener's frame (y negated), the direction factor, then the distance.
    const float p[3] = {v.x[i], v.y[i], v.z[i]};
    const float o[3] = {p[0] - l.direction[0], p[1] - l.direction[1], p[2] - l.direction[2]};
    float rel[3];
    for (int row = 0; row < 3; ++row) rel[row] = l.axes[row][0] * o[0] + l.axes[row][1] * o[1] + l.axes[row][2] * o[2];
    rel[1] = -rel[1];
    // Compared exactly: a source that stayed put gives the same bits again and costs no call,
    // while the smallest move is sent.
    if (rel[0] != v.relative[i][0] || rel[1] != v.relative[i][1] || rel[2] != v.relative[i][2]) {
      v.relative[i] = {rel[0], rel[1], rel[2]};
      const float velocity[3] = {0.0f, 0.0f, 0.0f};
      v.channels[i].Set3DAttributes(rel, velocity);
    }
    const float r = std::sqrt(rel[0] * rel[0] + rel[1] * rel[1] + rel[2] * rel[2]);
    float direction = 1.0f;
    // A source at the listener has no direction and would divide by zero; it keeps the factor 1.
    if (r > kTolerance) {
      const float c = rel[2] / r;
      // c is a cosine, so about -1 at the lowest, and the high limit set here is -1.5: t comes out
      // as 1 and the factor stays 1. Limits within -1 to 1 would reduce sources with a low c, less
      // so within nearRange.
      const float t = c <= l.low ? 0.0f : c >= l.high ? 1.0f : (c - l.low) / (l.high - l.low);
      if (t < 1.0f) direction = std::max(t, 1.0f - r / l.nearRange);
    }
    const float q[3] = {p[0] - l.distance[0], p[1] - l.distance[1], p[2] - l.distance[2]};
    const float d = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    const float maximum = v.maxDistance[i] * l.scale;
    const float minimum = v.minDistance[i] * l.scale;
    const float g = CurveGain(d, minimum, maximum, v.curve[i]) * direction * v.volume[i];
    sum += g;
    if (g != v.gain[i]) {
      v.gain[i] = g;
      v.channels[i].SetVolume(g);
    }
    // The full angle a source of this size covers at distance d: size 3 at 1.5 gives 2 * atan(3 /
    // 3), about 90 degrees, and at distance 0 about 180.
    const float angle = std::clamp(2.0f * zyn::FastAtan2(v.spreadSize[i], 2.0f * d) * 180.0f / zyn::kPi, 0.0f, 180.0f);
    if (std::fabs(angle - v.spread[i]) > kTolerance) {
      v.spread[i] = angle;
      v.channels[i].Set3DSpread(angle);
    }
    const float n = v.nearPan[i];
    const float f = v.farPan[i];
    const float m = v.minDistance[i];
    const float big = v.maxDistance[i];
    // The near level holds up to the minimum and the far level from the maximum, with a straight
    // blend between: d = 31 gives (29 * 1 + 29 * 0.2) / 58 = 0.6. Unlike the gain's, these ranges
    // are not multiplied by the listener's scale.
    float level = n;
    if (d >= big) level = f;
    else if (d > m) level = std::clamp(((big - d) * n + (d - m) * f) / (big - m), 0.0f, 1.0f);
    if (std::fabs(level - v.panLevel[i]) > kTolerance) {
      v.panLevel[i] = level;
      v.channels[i].Set3DPanLevel(level);
    }
    // Pitch counts semitones, 12 to the octave, limited to five octaves either way: 7 gives about
    // 71919 Hz. It stays fixed after setup, so only the first frame sends it.
    const float frequency = 48000.0f * std::exp2(std::clamp(v.pitch[i], -60.0f, 60.0f) / 12.0f);
    if (frequency != v.frequency[i]) {
      v.frequency[i] = frequency;
      v.channels[i].SetFrequency(frequency);
    }
  }
  *gainSum = sum;
}

void BM_VoiceManager(benchmark::State& state) {
  VoiceScene scene;
  uint32_t frame = 0;
  double gainSum = 0.0;
  for (auto _ : state) {
    scene.Move(frame++);
    zyn::GetSoundVoiceManager().Update();
    benchmark::ClobberMemory();
  }
  // The same last eight frames on both sides: every source at the same place.
  for (uint32_t f = kSettleFrame; f < kSettleFrame + kMovers; ++f) {
    scene.Move(f);
    zyn::GetSoundVoiceManager().Update();
  }
  for (zyn::SoundVoice* voice : scene.voices) gainSum += voice->lastGain;
  state.counters["voices"] = static_cast<double>(zyn::GetSoundVoiceManager().LiveCount());
  state.counters["gain_sum"] = gainSum;
}
BENCHMARK(BM_VoiceManager)->Unit(benchmark::kMicrosecond);

void BM_VoicePlainLoop(benchmark::State& state) {
  const SoundScene scene;
  FlatVoices v;
  // -1 lies outside the range of every computed value, so the first frame sends them all. The
  // inputs among these arrays get their real values in the loop below.
  for (auto* a : {&v.x, &v.y, &v.z, &v.gain, &v.spread, &v.panLevel, &v.frequency, &v.pitch, &v.volume}) {
    a->assign(kVoices, -1.0f);
  }
  v.maxDistance.assign(kVoices, kMax);
  v.minDistance.assign(kVoices, kMin);
  v.spreadSize.assign(kVoices, kSpread);
  v.nearPan.assign(kVoices, kNear);
  v.farPan.assign(kVoices, kFar);
  FlatListener listener{};
  std::copy(&kAxes[0][0], &kAxes[0][0] + 9, &listener.axes[0][0]);
  listener.low = kDirectionLow;
  listener.high = kDirectionHigh;
  listener.nearRange = kNearRange;
  listener.scale = 1.0f;
  // Lets the listener's address escape, so that ClobberMemory makes the loop read its fields again
  // each frame.
  benchmark::DoNotOptimize(&listener);
  v.curve.resize(kVoices);
  v.channels.resize(kVoices);
  v.relative.assign(kVoices, {-1.0f, -1.0f, -1.0f});
  for (uint32_t i = 0; i < kVoices; ++i) {
    // The channels start paused and nothing here resumes them. With a channel missing, the loop's
    // writes would no longer match the voices' work, so a failure ends the program.
    if (zyn::GetSoundKit().PlaySound(scene.sound, true, &v.channels[i]) != zyn::kKitOk) std::abort();
    v.x[i] = Position(i, 0, 0);
    v.y[i] = Position(i, 1, 0);
    v.z[i] = Position(i, 2, 0);
    v.pitch[i] = static_cast<float>(i % 12);
    v.volume[i] = 1.0f;
    v.curve[i] = static_cast<uint16_t>(1 + i % 6);
  }
  uint32_t frame = 0;
  double gainSum = 0.0;
  for (auto _ : state) {
    FlatFrame(v, listener, frame++, &gainSum);
    benchmark::ClobberMemory();
  }
  for (uint32_t f = kSettleFrame; f < kSettleFrame + kMovers; ++f) FlatFrame(v, listener, f, &gainSum);
  // Comes before the scene's destructor, which shuts down the engine these channels belong to.
  for (zyn::KitChannel& channel : v.channels) channel.Stop();
  state.counters["voices"] = kVoices;
  state.counters["gain_sum"] = gainSum;
}
BENCHMARK(BM_VoicePlainLoop)->Unit(benchmark::kMicrosecond);

void BM_ContextPass(benchmark::State& state) {
  // The contexts are given pointers into these arrays and to root, so the arrays must keep their
  // size and all three must outlast the contexts, which are destroyed at the end.
  std::vector<zyn::SoundParams> own(kContexts, zyn::kDefaultSoundParams);
  std::vector<zyn::SoundProperties> ownProps(kContexts, zyn::UnsetSoundProperties());
  std::vector<zyn::SoundContext*> contexts;
  zyn::SoundMixGroup root;
  for (uint32_t i = 0; i < kContexts; ++i) {
    own[i].volume = 0.5f + 0.0001f * static_cast<float>(i);
    own[i].pitch = 0.01f * static_cast<float>(i % 7);
    ownProps[i].maxDistance = static_cast<float>(i % 5 == 0 ? 10 + i % 13 : -1);
    // Chains of four: each context's parent is the one before it within its chain.
    zyn::SoundContext* parent = i % 4 == 0 ? nullptr : contexts.back();
    contexts.push_back(zyn::SoundContext::Create(parent != nullptr ? &parent->Combined() : nullptr,
                                                 parent != nullptr ? &parent->CombinedProperties() : nullptr, &own[i],
                                                 &ownProps[i], &root, "bench", -1, 0));
  }
  for (auto _ : state) {
    zyn::UpdateSoundContexts();
    benchmark::ClobberMemory();
  }
  double volumeSum = 0.0;
  for (zyn::SoundContext* context : contexts) volumeSum += context->Combined().volume;
  state.counters["contexts"] = static_cast<double>(zyn::SoundContextCount());
  state.counters["volume_sum"] = volumeSum;
  for (zyn::SoundContext* context : contexts) zyn::SoundContext::Destroy(context);
  zyn::UpdateSoundContexts();
}
BENCHMARK(BM_ContextPass)->Unit(benchmark::kMicrosecond);

void BM_ContextPlainLoop(benchmark::State& state) {
  std::vector<zyn::SoundParams> own(kContexts, zyn::kDefaultSoundParams);
  std::vector<zyn::SoundProperties> ownProps(kContexts, zyn::UnsetSoundProperties());
  std::vector<zyn::SoundParams> combined(kContexts);
  std::vector<zyn::SoundProperties> combinedProps(kContexts, zyn::UnsetSoundProperties());
  std::vector<int32_t> parent(kContexts);
  for (uint32_t i = 0; i < kContexts; ++i) {
    own[i].volume = 0.5f + 0.0001f * static_cast<float>(i);
    own[i].pitch = 0.01f * static_cast<float>(i % 7);
    ownProps[i].maxDistance = static_cast<float>(i % 5 == 0 ? 10 + i % 13 : -1);
    parent[i] = i % 4 == 0 ? -1 : static_cast<int32_t>(i) - 1;
  }
  const zyn::SoundProperties unset = zyn::UnsetSoundProperties();
  for (auto _ : state) {
    // Index order is enough to have parents ready: a parent is i - 1, combined earlier in this
    // same pass. The head of a chain has -1 and combines with the defaults instead.
    for (uint32_t i = 0; i < kContexts; ++i) {
      const int32_t p = parent[i];
      const zyn::SoundParams& up = p >= 0 ? combined[p] : zyn::kDefaultSoundParams;
      zyn::CombineSoundParams(own[i], up, &combined[i]);
      zyn::CombineSoundProperties(ownProps[i], p >= 0 ? combinedProps[p] : unset, &combinedProps[i]);
    }
    benchmark::ClobberMemory();
  }
  double volumeSum = 0.0;
  for (const zyn::SoundParams& c : combined) volumeSum += c.volume;
  state.counters["contexts"] = kContexts;
  state.counters["volume_sum"] = volumeSum;
}
BENCHMARK(BM_ContextPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
