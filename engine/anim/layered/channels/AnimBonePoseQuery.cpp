/*
 * Answers where a bone lies in an animation by playing the row on a throwaway component and
 * composing the bone's parent chain. The time is brought into range first, because the cache is
 * searched and filled with that adjusted time. On a miss, a weight table limits the probe layer to
 * the bones that matter, and the finished pose is stored for the next call. When a query fails,
 * the output is left untouched.
 */
#include "engine/anim/layered/channels/AnimBonePoseQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/core/log/Log.h"

namespace zyn {

bool BonePoseCache::Before(const Entry& e, uint16_t animation, uint32_t bone, float time, uint8_t form) {
  if (e.animation != animation) return e.animation < animation;
  if (e.bone != bone) return e.bone < bone;
  if (e.time != time) return e.time < time;
  return e.form < form;
}

// The search finds the first entry not before the key, which may be a different one, so every
// field is compared again. The pointer holds only until the next Insert, which can move or clear
// the entries.
const BonePose* BonePoseCache::Find(uint16_t animation, uint32_t bone, float time, uint8_t form) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), 0, [&](const Entry& e, int) {
    return Before(e, animation, bone, time, form);
  });
  if (at == entries_.end() || at->animation != animation || at->bone != bone || at->time != time ||
      at->form != form) {
    return nullptr;
  }
  return &at->pose;
}

void BonePoseCache::Insert(uint16_t animation, uint32_t bone, float time, uint8_t form, const BonePose& pose) {
  // Clearing has to precede the search, as it would invalidate the position found. Duplicates are
  // not looked for; QueryBonePose inserts only after Find has missed.
  if (entries_.size() >= kCapacity) entries_.clear();
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), 0, [&](const Entry& e, int) {
    return Before(e, animation, bone, time, form);
  });
  entries_.insert(at, {animation, static_cast<uint8_t>(bone), form, time, pose});
}

// For bone 5 with parent 2, whose parent is 0, the runs are 0 at weight 1, 1 at 0, 2 at 1, 3 to 4
// at 0 and 5 at 1, then the end mark.
std::vector<BoneWeightRange> ParentChainRanges(const AnimLayer& layer, uint32_t bone) {
  const SkeletonSegment* segments = layer.skeleton->bones.GetBones();
  std::vector<bool> inChain(bone + 1, false);
  // Parents come before their children (checked skeletons), so the walk ends.
  for (int32_t b = static_cast<int32_t>(bone); b >= 0 && static_cast<uint32_t>(b) <= bone; b = segments[b].parent) {
    inChain[b] = true;
    if (segments[b].parent >= b) break;
  }
  std::vector<BoneWeightRange> ranges;
  for (uint32_t b = 0; b <= bone;) {
    uint32_t end = b;
    while (end + 1 <= bone && inChain[end + 1] == inChain[b]) ++end;
    ranges.push_back({inChain[b] ? 1.0f : 0.0f, static_cast<int16_t>(b), static_cast<int16_t>(end)});
    b = end + 1;
  }
  // The single run also weights bones outside the chain, which costs work but leaves the answer
  // alone, since QueryBonePose composes only the chain.
  if (ranges.size() > kBonePoseQueryRanges) ranges = {{1.0f, 0, static_cast<int16_t>(bone)}};
  ranges.push_back({0.0f, kBoneRangeEnd, kBoneRangeEnd});
  return ranges;
}

bool QueryBonePose(AnimComponent& component, int32_t row, uint32_t bone, float time, const BonePoseQueryOptions& options,
                   BonePose* out) {
  AnimLayer* layer = component.GetLayer(0);
  if (layer == nullptr || layer->skeleton == nullptr || bone >= layer->BoneCount()) {
    Log("AnimBonePoseQuery: bone %u is outside the skeleton; no answer", bone);
    return false;
  }
  const AnimSetData* set = LayerSet(*layer);
  const AnimRequest* request = RequestAt(set, row);
  const uint16_t id = request != nullptr ? FirstAnimationId(*request) : 0;
  const AnimClip* clip = FindSetAnimation(set, id).clip;
  if (clip == nullptr) {
    Log("AnimBonePoseQuery: row %d names no loaded animation; no answer", row);
    return false;
  }
  const float length = ClipLength(clip);
  // With length 1000, a time of 2500 becomes 500 in a looping row and 1000 otherwise. A negative
  // time, or a loop that wraps to 0, is then raised to one frame.
  time = request->playMode == kAnimPlayLoop && length > 0.0f ? std::fmod(time, length) : std::min(time, length);
  time = std::max(time, kAnimUnitsPerFrame);
  const bool mirrored = layer->programArgument != 0 && !options.forbidMirror;
  const uint8_t form = (mirrored ? kBonePoseMirrored : 0) | (options.includeRoot ? kBonePoseWithRoot : 0);
  if (const BonePose* hit = component.BonePoses().Find(id, bone, time, form)) {
    *out = *hit;
    return true;
  }

  // A separate component keeps the query from disturbing the channels that are playing; the probe
  // borrows the layer's skeleton, blend parameters and callback.
  AnimComponent scratch(&component.Hooks(), 1);
  AnimLayer& probe = *scratch.GetLayer(0);
  probe.SetSkeleton(layer->skeleton);
  probe.SetBlendParameters(layer->blendX, layer->blendY, layer->blendZ);
  probe.blendCallback = layer->blendCallback;
  probe.blendUser = layer->blendUser;
  if (mirrored) probe.flags |= kLayerMirrorRequested;
  AnimRequest still = *request;
  // With no blend-in the pose counts in full at once, and the start frame is cleared because the
  // time is set directly on the channels below.
  still.blendInFrames = 0;
  still.startFrame = 0;
  PlayRequest(probe, &still, set, false);
  const std::vector<BoneWeightRange> ranges = ParentChainRanges(probe, bone);
  // The layer gets a bare pointer into ranges, so the vector must stay alive and unchanged until
  // Evaluate has run.
  probe.boneWeights = ranges.data();
  probe.weight = 1.0f;
  for (uint32_t i = 0; i < probe.channelCount; ++i) probe.channels[i].SetTime(time);
  probe.Evaluate(1, true);

  // Composed from the root down the parent chain.
  std::vector<uint32_t> chain;
  const SkeletonSegment* segments = layer->skeleton->bones.GetBones();
  // The size test stops the walk after bone + 1 entries, even if the parent links formed a loop.
  for (int32_t b = static_cast<int32_t>(bone); b >= 0 && chain.size() <= bone; b = segments[b].parent) chain.push_back(b);
  Matrix world;
  world.SetIdentity();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // Leaving out bone 0 gives the pose relative to the root bone.
    if (*it == 0 && !options.includeRoot) continue;
    Matrix local, product;
    BuildLocalMatrix(&local, scratch.Pose()[*it]);
    MatrixMultiply(&product, world, local);  // the bone's local first, then its parents
    world = product;
  }
  BonePose pose;
  pose.translation = {world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
  pose.rotation.FromMatrix(world);
  // Done before the insert, so a cached mirrored answer needs no further change.
  if (mirrored) pose.translation.x = -pose.translation.x;
  component.BonePoses().Insert(id, bone, time, form, pose);
  *out = pose;
  return true;
}

}  // namespace zyn
