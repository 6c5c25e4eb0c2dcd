/*
 * Keeps one frame's candidate samples in a fixed table and makes them stale by raising a
 * generation number instead of clearing them.
 */
#include "game/player/senses/SenseCandidateCache.h"

#include <algorithm>

#include "engine/instance/InstanceArray.h"

namespace zyn {

SenseCandidateCache::SenseCandidateCache()
    : samples_(new SenseCandidateSample[kPlaces]), geometryWords_(new uint32_t[kGeometries * kSenseGeometryWords]) {}

void SenseCandidateCache::Begin() {
  geometryCount_ = 0;
  if (++generation_ != 0) return;
  // The counter came round: samples of the frame it started from must not pass for fresh.
  for (uint32_t i = 0; i < kPlaces; ++i) samples_[i].generation = 0;
  // Cleared places hold generation 0, so counting resumes at 1 to keep them from matching.
  generation_ = 1;
}

SenseCandidateSample* SenseCandidateCache::Fill(SenseCandidateSample& sample, InstanceHandle handle, int32_t key) {
  Instance* instance = GetInstance(handle);
  // A candidate that is gone leaves the place's former sample untouched.
  if (instance == nullptr) return nullptr;
  sample.handle = handle;
  sample.key = key;
  sample.generation = generation_;
  sample.instance = instance;
  sample.Forget();
  return &sample;
}

uint32_t SenseCandidateCache::GeometryId(const uint32_t* words, uint32_t count) {
  if (count > kSenseGeometryWords) return 0;
  for (uint32_t i = 0; i < geometryCount_; ++i) {
    const uint32_t* known = geometryWords_.get() + i * kSenseGeometryWords;
    // Ids are the index plus one because 0 means no id: the first geometry gets 1, and an
    // identical one later in the frame gets 1 again.
    if (geometryLengths_[i] == count && std::equal(words, words + count, known)) return i + 1;
  }
  if (geometryCount_ == kGeometries) return 0;
  std::copy(words, words + count, geometryWords_.get() + geometryCount_ * kSenseGeometryWords);
  geometryLengths_[geometryCount_] = count;
  return ++geometryCount_;
}

}  // namespace zyn
