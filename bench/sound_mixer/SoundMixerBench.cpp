// The sound kit mixing 48 channels of mixed rates (volume, pan, four groups, a reverb send on
// every fourth channel) into 1024-frame stereo blocks, beside a plain loop written here that
// does the same arithmetic straight into the block. Counters: frames mixed, the block's peak,
// and the largest difference between the kit's blocks and the plain loop's over 16 blocks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound/SoundKit.h"

namespace {

constexpr uint32_t kChannels = 48;
constexpr uint32_t kGroups = 4;
constexpr uint32_t kFrames = 1024;
constexpr uint32_t kSoundFrames = 48000;
constexpr int32_t kRate = 48000;
constexpr float kSendLevel = 0.3f;
constexpr float kGroupVolumes[kGroups] = {1.0f, 0.8f, 0.6f, 0.9f};
constexpr int32_t kRates[4] = {22050, 32000, 44100, 48000};
// The reverb's comb as the kit runs it: 50 ms, the decay time's feedback, room at 0 mB.
constexpr float kReverbDelaySeconds = 0.05f;
constexpr float kDecaySeconds = 1.49f;

struct Voice {
  std::vector<int16_t> samples;
  int32_t rate;
  float volume;
  float pan;
  uint32_t group;
  bool send;
};

std::vector<Voice> MakeVoices() {
  std::vector<Voice> voices(kChannels);
  uint32_t state = 99;
  for (uint32_t c = 0; c < kChannels; ++c) {
    Voice& voice = voices[c];
    voice.samples.resize(kSoundFrames);
    for (int16_t& sample : voice.samples) {
      state = state * 1664525u + 1013904223u;
      sample = static_cast<int16_t>((state >> 16) % 2000) - 1000;
    }
    voice.rate = kRates[c % 4];
    voice.volume = 0.3f + 0.01f * static_cast<float>(c);
    voice.pan = -1.0f + 2.0f * static_cast<float>(c) / (kChannels - 1);
    voice.group = c % kGroups;
    voice.send = c % 4 == 0;
  }
  return voices;
}

/// The kit set up with the voices playing (looping) under their groups and the reverb.
struct KitScene {
  explicit KitScene(const std::vector<Voice>& voices) {
    zyn::SoundKit& kit = zyn::GetSoundKit();
    kit.Release();
    kit.Create();
    kit.SetSoftwareChannels(static_cast<int32_t>(kChannels));
    kit.SetOutput(zyn::kKitOutputNoSound);
    kit.Init(512, zyn::kKitInitVolumeZeroVirtual, nullptr);
    zyn::KitChannelGroup* master = nullptr;
    kit.GetMasterChannelGroup(&master);
    zyn::KitDsp* head = nullptr;
    master->GetDspHead(&head);
    kit.CreateDspByType(zyn::kKitDspSfxReverb, &reverb);
    reverb->SetParameter(0, -10000.0f);  // no dry path through the reverb
    reverb->SetParameter(1, 0.0f);       // the room at full level
    head->AddInput(reverb, nullptr);
    reverb->SetActive(true);
    zyn::KitChannelGroup* groups[kGroups];
    for (uint32_t g = 0; g < kGroups; ++g) {
      kit.CreateChannelGroup("group", &groups[g]);
      master->AddGroup(groups[g]);
      groups[g]->SetVolume(kGroupVolumes[g]);
    }
    for (const Voice& voice : voices) {
      zyn::KitCreateInfo info;
      info.length = kSoundFrames * 2;
      info.channels = 1;
      info.defaultFrequency = voice.rate;
      info.format = zyn::KitFormat::kPcm16;
      zyn::KitSound* sound = nullptr;
      kit.CreateSound(voice.samples.data(), zyn::kKitModeOpenMemoryPoint | zyn::kKitModeOpenRaw | zyn::kKitModeLoopNormal,
                      &info, &sound);
      zyn::KitChannel channel;
      kit.PlaySound(sound, true, &channel);
      channel.SetVolume(voice.volume);
      channel.SetPan(voice.pan);
      channel.SetChannelGroup(groups[voice.group]);
      if (voice.send) {
        zyn::KitDsp* channelHead = nullptr;
        channel.GetDspHead(&channelHead);
        zyn::KitDspConnection* connection = nullptr;
        reverb->AddInput(channelHead, &connection);
        connection->SetMix(kSendLevel);
      }
      channel.SetPaused(false);
    }
  }
  ~KitScene() { zyn::GetSoundKit().Release(); }
  void Mix(float* out) { zyn::GetSoundKit().MixBlocks(1, out); }
  zyn::KitDsp* reverb = nullptr;
};

/// The plain loop: the same voices, resampled and panned straight into the block, the sends
/// summed into a bus that goes through the same comb.
struct PlainScene {
  explicit PlainScene(const std::vector<Voice>& voices) : voices(voices), positions(voices.size(), 0.0) {
    delay.assign(static_cast<size_t>(kReverbDelaySeconds * kRate) * 2, 0.0f);
    feedback = std::pow(10.0f, -3.0f * kReverbDelaySeconds / kDecaySeconds);
    bus.resize(kFrames * 2);
  }
  void Mix(float* out) {
    std::fill(out, out + kFrames * 2, 0.0f);
    std::fill(bus.begin(), bus.end(), 0.0f);
    for (size_t c = 0; c < voices.size(); ++c) {
      const Voice& voice = voices[c];
      const float volume = voice.volume * kGroupVolumes[voice.group];
      const float left = volume * (voice.pan > 0.0f ? 1.0f - voice.pan : 1.0f);
      const float right = volume * (voice.pan < 0.0f ? 1.0f + voice.pan : 1.0f);
      const double step = static_cast<double>(voice.rate) / kRate;
      const int16_t* data = voice.samples.data();
      double position = positions[c];
      for (uint32_t f = 0; f < kFrames; ++f) {
        uint32_t at = static_cast<uint32_t>(position);
        if (at >= kSoundFrames) {
          position -= kSoundFrames;
          at = static_cast<uint32_t>(position);
        }
        const uint32_t next = at + 1 < kSoundFrames ? at + 1 : 0;
        const float frac = static_cast<float>(position - at);
        const float value = (static_cast<float>(data[at]) + (static_cast<float>(data[next]) - data[at]) * frac) / 32768.0f;
        out[f * 2] += value * left;
        out[f * 2 + 1] += value * right;
        if (voice.send) {
          // A send leaves the channel before its group's volume, as the kit's does.
          bus[f * 2] += value * voice.volume * (voice.pan > 0.0f ? 1.0f - voice.pan : 1.0f) * kSendLevel;
          bus[f * 2 + 1] += value * voice.volume * (voice.pan < 0.0f ? 1.0f + voice.pan : 1.0f) * kSendLevel;
        }
        position += step;
      }
      positions[c] = position;
    }
    for (uint32_t i = 0; i < kFrames * 2; ++i) {
      float& delayed = delay[delayAt];
      const float wet = delayed;
      delayed = bus[i] + wet * feedback;
      out[i] += wet;
      if (++delayAt == delay.size()) delayAt = 0;
    }
  }
  std::vector<Voice> voices;
  std::vector<double> positions;
  std::vector<float> delay;
  std::vector<float> bus;
  size_t delayAt = 0;
  float feedback = 0.0f;
};

float Peak(const std::vector<float>& block) {
  float peak = 0.0f;
  for (float value : block) peak = std::max(peak, std::fabs(value));
  return peak;
}

void Report(benchmark::State& state, const std::vector<float>& block, double difference) {
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames);
  state.counters["channels"] = kChannels;
  state.counters["peak"] = Peak(block);
  state.counters["max_diff_vs_plain"] = difference;
}

// The kit's and the plain loop's first 16 blocks from the same start, compared.
double Difference(const std::vector<Voice>& voices) {
  KitScene kit(voices);
  PlainScene plain(voices);
  std::vector<float> a(kFrames * 2);
  std::vector<float> b(kFrames * 2);
  double worst = 0.0;
  for (int block = 0; block < 16; ++block) {
    kit.Mix(a.data());
    plain.Mix(b.data());
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, static_cast<double>(std::fabs(a[i] - b[i])));
  }
  return worst;
}

void BM_KitMixer(benchmark::State& state) {
  const std::vector<Voice> voices = MakeVoices();
  const double difference = Difference(voices);
  KitScene scene(voices);
  std::vector<float> block(kFrames * 2);
  for (auto _ : state) {
    scene.Mix(block.data());
    benchmark::DoNotOptimize(block.data());
  }
  Report(state, block, difference);
}

void BM_PlainMixingLoop(benchmark::State& state) {
  const std::vector<Voice> voices = MakeVoices();
  const double difference = Difference(voices);
  PlainScene scene(voices);
  std::vector<float> block(kFrames * 2);
  for (auto _ : state) {
    scene.Mix(block.data());
    benchmark::DoNotOptimize(block.data());
  }
  Report(state, block, difference);
}

BENCHMARK(BM_KitMixer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMixingLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
