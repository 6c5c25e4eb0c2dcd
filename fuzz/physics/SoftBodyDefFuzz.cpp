// Soft-body definitions: the 28-byte definition, its sets and groups and 32-byte links from the
// input; what the check accepts is built on an eight-bone skeleton (parents from the input) and
// stepped, snapped and stepped again with the input's frame lengths.
//
// Input: 8 parent bytes, the definition, per set a count byte and group bytes, per group a
// count byte and its links, then frame lengths (float32 each, at most 40).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz/physics/ClothFuzz.h"
#include "game/physics/cloth/SoftBodyComponent.h"

namespace {

constexpr size_t kArena = 1u << 20;
constexpr uint32_t kSkeletonBones = 8;
constexpr uint32_t kWrap = 9;
constexpr int kMaxFrames = 40;

class FuzzSkeleton final : public zyn::SoftBodyParts {
 public:
  bool Skeleton(zyn::Instance&, const zyn::Matrix** rest, const int32_t** parentsOut, zyn::Matrix** world,
                uint32_t* count) override {
    *rest = restPose;
    *parentsOut = parents;
    *world = pose;
    *count = kSkeletonBones;
    return true;
  }
  void MarkDrawableRefresh(zyn::Instance&) override {}
  zyn::Matrix restPose[kSkeletonBones];
  zyn::Matrix pose[kSkeletonBones];
  int32_t parents[kSkeletonBones];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static FuzzSkeleton skeleton;
  static bool once = [] {
    zyn::SoftBodyPartsSlot().Install(skeleton);
    return true;
  }();
  (void)once;
  static fuzz::LowArena arena(kArena);
  arena.Reset();
  fuzz::Input in(bytes, size);
  for (uint32_t b = 0; b < kSkeletonBones; ++b) {
    skeleton.parents[b] = in.Get<int8_t>() % static_cast<int32_t>(kSkeletonBones);
    skeleton.restPose[b].BuildTranslation(zyn::Vector3{static_cast<float>(b) * 3.0f, 0.0f, 0.0f, 1.0f});
    skeleton.pose[b] = skeleton.restPose[b];
  }
  auto* def = static_cast<zyn::SoftBodyDef*>(arena.Take(sizeof(zyn::SoftBodyDef)));
  in.Bytes(def, sizeof *def);
  def->setCount = static_cast<int32_t>(static_cast<uint32_t>(def->setCount) % kWrap);
  def->groupCount = static_cast<int32_t>(static_cast<uint32_t>(def->groupCount) % kWrap);
  def->scratchSize %= 4096;
  auto* sets = static_cast<zyn::SoftBodySetDef*>(arena.Take(sizeof(zyn::SoftBodySetDef) * (def->setCount + 1)));
  auto* groups = static_cast<zyn::SoftBodyGroupDef*>(arena.Take(sizeof(zyn::SoftBodyGroupDef) * (def->groupCount + 1)));
  def->sets = sets;
  def->groups = groups;
  for (int32_t s = 0; s < def->setCount; ++s) {
    sets[s].groupCount = in.Get<uint8_t>() % kWrap;
    auto* list = static_cast<int32_t*>(arena.Take(sizeof(int32_t) * (sets[s].groupCount + 1)));
    for (int32_t g = 0; g < sets[s].groupCount; ++g) list[g] = in.Get<int8_t>();
    sets[s].groups = list;
  }
  for (int32_t g = 0; g < def->groupCount; ++g) {
    groups[g].linkCount = in.Get<uint8_t>() % kWrap;
    auto* links = static_cast<zyn::SoftBodyLinkDef*>(arena.Take(sizeof(zyn::SoftBodyLinkDef) * (groups[g].linkCount + 1)));
    in.Bytes(links, sizeof(zyn::SoftBodyLinkDef) * groups[g].linkCount);
    groups[g].links = links;
  }
  const char* why = nullptr;
  if (!zyn::ValidateSoftBodyDef(*def, &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  zyn::Instance owner;
  zyn::SoftBodyComponent body(&owner);
  body.Build(def);
  for (int frame = 0; frame < kMaxFrames && !in.Done(); ++frame) {
    float dt = in.Get<float>();
    if (!std::isfinite(dt) || std::fabs(dt) > 100.0f) dt = 1.0f;
    body.Step(dt);
    if (frame == 5) body.SnapToPose();
  }
  return 0;
}
