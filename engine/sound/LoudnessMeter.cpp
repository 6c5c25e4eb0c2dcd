#include "engine/sound/LoudnessMeter.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/sound/SoundMixGroup.h"
#include "engine/sound/SoundSystem.h"

namespace zyn {

namespace {

constexpr float kNoSystemDspUsage = 60.0f;

struct MeterTarget {
  SoundMixGroup* group;
  int32_t mode;
};

// The meters by their unit, read by the mixer thread under the audio lock.
std::unordered_map<KitDsp*, MeterTarget>& Meters() {
  static std::unordered_map<KitDsp*, MeterTarget> meters;
  return meters;
}

KitResult ReadMeter(KitDsp* unit, const float* in, float* out, uint32_t frames, int32_t inChannels,
                    int32_t outChannels) {
  float sum = 0.0f;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    for (int32_t channel = 0; channel < outChannels; ++channel) {
      const float sample = channel < inChannels ? in[frame * inChannels + channel] : 0.0f;
      out[frame * outChannels + channel] = sample;
      sum += sample * sample;
    }
  }
  std::lock_guard<std::mutex> hold(AudioCriticalSection());
  auto found = Meters().find(unit);
  if (found == Meters().end() || found->second.mode != kMeterGroup) return static_cast<KitResult>(kMeterBadModeResult);
  found->second.group->RecordMeterEntry(sum, frames * static_cast<uint32_t>(inChannels > 0 ? inChannels : 0));
  return kKitOk;
}

}  // namespace

float SoundDspUsage() {
  SoundSystemState& state = GetSoundSystem();
  if (!state.initialised || state.kit == nullptr) return kNoSystemDspUsage;
  float dsp = kNoSystemDspUsage;
  state.kit->GetCpuUsage(&dsp, nullptr, nullptr);
  return dsp;
}

bool AttachLoudnessMeter(SoundMixGroup& group, int32_t mode) {
  SoundSystemState& state = GetSoundSystem();
  if (!state.initialised || state.kit == nullptr || group.HeadUnit() != nullptr) return false;
  if (group.KitGroup() == nullptr) {
    // An effect block of kind 0 makes no unit but makes the group's kit group.
    static const SoundEffectBlock kNoEffect{};
    group.AddEffect(&kNoEffect);
    if (group.KitGroup() == nullptr) return false;
  }
  KitDspDescription description{};
  std::strncpy(description.name, "Custom RMS Meter", sizeof description.name - 1);
  description.read = &ReadMeter;
  KitDsp* unit = nullptr;
  if (state.kit->CreateDsp(description, &unit) != kKitOk || unit == nullptr) return false;
  {
    std::lock_guard<std::mutex> hold(AudioCriticalSection());
    Meters()[unit] = {&group, mode};
  }
  if (!group.AttachHeadUnit(unit)) {
    ForgetLoudnessMeter(unit);
    unit->Release();
    return false;
  }
  return true;
}

void ForgetLoudnessMeter(KitDsp* unit) {
  std::lock_guard<std::mutex> hold(AudioCriticalSection());
  Meters().erase(unit);
}

}  // namespace zyn
