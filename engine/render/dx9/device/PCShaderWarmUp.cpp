/*
 * Gathers light masks per shader into buckets and hands them out last in, first out. A bucket's
 * queued flag is true exactly while its shader stands in the pending list, so a shader is listed
 * once at most and Forget can erase what it finds there.
 */
#include "engine/render/dx9/device/PCShaderWarmUp.h"

#include <algorithm>

namespace zyn {

bool PCShaderWarmUp::Request(PCPixelShader* shader, uint32_t cubeSamplers, const PCWarmUpLightMasks& lightMasks) {
  if (shader == nullptr) return false;
  Bucket& bucket = buckets_[shader];
  const PCWarmUpLightMasks added = lightMasks & ~bucket.drawn & ~bucket.waiting;
  if (added.none()) return false;
  bucket.waiting |= added;
  bucket.cubeSamplers |= cubeSamplers;
  // A bucket that already waits takes the new masks along, so false here does not mean they were
  // dropped.
  if (bucket.queued) return false;
  bucket.queued = true;
  pending_.push_back(shader);
  return true;
}

void PCShaderWarmUp::Forget(PCPixelShader* shader) {
  const auto found = buckets_.find(shader);
  if (found == buckets_.end()) return;
  if (found->second.queued) pending_.erase(std::find(pending_.begin(), pending_.end(), found->first));
  buckets_.erase(found);
}

PCWarmUpRequest PCShaderWarmUp::PopNewest() {
  if (pending_.empty()) return {};
  PCPixelShader* shader = pending_.back();
  pending_.pop_back();
  Bucket& bucket = buckets_[shader];
  PCWarmUpRequest request{shader, bucket.cubeSamplers, bucket.waiting};
  bucket.drawn |= bucket.waiting;
  bucket.waiting.reset();
  bucket.queued = false;
  return request;
}

}  // namespace zyn
