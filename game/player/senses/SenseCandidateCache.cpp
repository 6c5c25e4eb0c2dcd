#include "game/player/senses/SenseCandidateCache.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

SenseCandidateCache::SenseCandidateCache() : samples_(new SenseCandidateSample[kPlaces]) {}

void SenseCandidateCache::Begin() {
  if (++generation_ != 0) return;
  // The counter came round: samples of the frame it started from must not pass for fresh.
  for (uint32_t i = 0; i < kPlaces; ++i) samples_[i].generation = 0;
  generation_ = 1;
}

SenseCandidateSample* SenseCandidateCache::Fill(SenseCandidateSample& sample, InstanceHandle handle, int32_t key) {
  Instance* instance = GetInstance(handle);
  if (instance == nullptr) return nullptr;
  sample.handle = handle;
  sample.key = key;
  sample.generation = generation_;
  sample.instance = instance;
  sample.Forget();
  return &sample;
}

}  // namespace zyn
