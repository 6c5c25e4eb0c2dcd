#pragma once
// The kit's mixer: one block at a time it chooses which channels are heard (the most
// audible up to the software channel count; the rest go virtual and only advance), pulls
// the master group's head unit through the graph, runs each unit's processing, and passes
// the sum through the output limiter (KitOutputLimiter.h) so nothing leaves at full scale.
// Runs under the kit's lock, on the device's thread or inside the kit's Update.

#include <cstdint>

#include "platform/sound/KitOutputLimiter.h"

namespace zyn {

class SoundKit;
class KitDsp;
class KitChannelGroup;

class KitMixer {
 public:
  explicit KitMixer(SoundKit* kit) : kit_(kit) {}
  KitMixer(const KitMixer&) = delete;
  KitMixer& operator=(const KitMixer&) = delete;
  ~KitMixer();

  /// Sizes the mixer's scratch for the kit's block; false when out of pool memory.
  bool Prepare();
  /// Gives a new group its head and mixer units.
  bool BuildGroup(KitChannelGroup* group);
  /// Mixes one block into out (interleaved output channels; null: dropped).
  void MixBlock(float* out);
  /// The share of the block's time the last block took, in percent.
  float Usage() const { return usage_; }
  /// The output stage with its meters.
  const KitOutputLimiter& Limiter() const { return limiter_; }

 private:
  const float* Evaluate(KitDsp* unit);
  void SumInputs(KitDsp* unit, float* buffer);
  void Process(KitDsp* unit, float* buffer);
  // Adds the channel's resampled sound into buffer at mix; advances it once per block.
  void MixChannel(int32_t index, float* buffer, float mix);
  void Advance(int32_t index);
  void ChooseRealChannels();
  bool ChannelAudible(int32_t index) const;
  float GroupGain(const KitChannelGroup* group, bool* paused) const;
  float* UnitBuffer(KitDsp* unit);

  SoundKit* kit_;
  uint32_t frames_ = 0;
  int32_t outChannels_ = 2;
  uint64_t tick_ = 0;
  float* scratch_ = nullptr;
  float usage_ = 0.0f;
  KitOutputLimiter limiter_;
};

}  // namespace zyn
