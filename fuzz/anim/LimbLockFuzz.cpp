// Limb-lock settings over fuzzed data: a settings record, its override entries and further
// chains made of the input (their two pointer words taken as offsets into the block) go through
// the load check; accepted ones drive a lock over a leg chain by fuzzed operations (engage,
// disengage, update, lock messages, targets) with a ray that hits or misses by the input.
// The input starts with the number of operation bytes, then the operations, then the block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/ik/LimbLockRayService.h"
#include "engine/core/memory/MemorySystem.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/anim/IKSetupWriter.h"

namespace {

constexpr uint32_t kLimbFuzzBones = 5;
constexpr size_t kLimbBlockBytes = sizeof(zyn::LimbLockSettings) + 3 * sizeof(zyn::LimbLockOverride) + 16;

struct ScriptedRays final : zyn::LimbLockRayService {
  uint8_t script = 0;
  bool Cast(const zyn::Vector3& from, const zyn::Vector3&, zyn::Instance*, zyn::RayHit* hit) override {
    *hit = {};
    hit->point = from;
    hit->normal = {0.0f, static_cast<float>(script & 3) * 0.3f, 1.0f - static_cast<float>(script & 3) * 0.3f, 0.0f};
    hit->kind = zyn::kRayHitStatic;
    return (script++ & 4) == 0;
  }
};

void FixPointer(uint8_t* block, size_t offset) {
  uint32_t word;
  memcpy(&word, block + offset, 4);
  word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)) + word % kLimbBlockBytes;
  memcpy(block + offset, &word, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t operations = std::min<size_t>(data[0], size - 1);
  const uint8_t* ops = data + 1;
  std::vector<uint8_t> bytes(kLimbBlockBytes);
  memcpy(bytes.data(), ops + operations, std::min(kLimbBlockBytes, size - 1 - operations));
  fuzz::LowBlock block(bytes.data(), bytes.size());
  FixPointer(block.get(), offsetof(zyn::LimbLockSettings, furtherChains));
  FixPointer(block.get(), offsetof(zyn::LimbLockSettings, overrides));
  const auto* settings = reinterpret_cast<const zyn::LimbLockSettings*>(block.get());
  const auto begin = reinterpret_cast<uintptr_t>(block.get());
  if (zyn::CheckLimbLockSettings(settings, {begin, begin + kLimbBlockBytes}, 1, kLimbFuzzBones) != zyn::LimbLockCheck::kGood) {
    return 0;
  }

  static const packer::WrittenIKSetup written = packer::IKSetupWriter::Leg(2).Write();
  fuzz::LowBlock setup(written.bytes.data(), written.bytes.size());
  packer::PlaceIKSetup(setup.get(), written.pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(setup.get())));
  std::vector<zyn::SkeletonSegment> bones(kLimbFuzzBones);
  std::vector<zyn::Matrix> matrices(kLimbFuzzBones);
  for (uint32_t b = 0; b < kLimbFuzzBones; ++b) {
    bones[b] = {};
    bones[b].parent = static_cast<int32_t>(b) - 1;
    matrices[b].BuildTranslation({0.2f, 0.0f, 3.0f - static_cast<float>(b) * 0.5f, 0.0f});
  }
  auto ik = zyn::IKComponent::Create(reinterpret_cast<const zyn::IKSetupData*>(setup.get()),
                                     static_cast<uint32_t>(written.bytes.size()), bones.data(), kLimbFuzzBones, matrices.data());
  if (!ik) __builtin_trap();
  ScriptedRays rays;
  zyn::ScopedService<zyn::LimbLockRayService> use(zyn::LimbLockRaySlot(), rays);
  zyn::LimbLockOwner owner;
  owner.ik = ik.get();
  owner.matrices = matrices.data();
  owner.boneCount = kLimbFuzzBones;
  zyn::GenericLimbLockController lock(owner, settings);
  for (const uint8_t* at = ops; at < ops + operations; ++at) {
    rays.script = *at;
    switch (*at % 8) {
      case 0: lock.Engage(); break;
      case 1: lock.Disengage(); break;
      case 2: lock.Update(); break;
      case 3: lock.HandleLockMessage(static_cast<uint16_t>(*at >> 3), *at >> 6); break;
      case 4: lock.SetTarget({0.1f, 0.2f, 0.3f, 0.0f}, {0.0f, 0.0f, static_cast<float>(*at >> 3), 0.0f}); break;
      case 5: lock.MoveTarget({static_cast<float>(*at >> 3), 0.0f, 0.0f, 0.0f}); break;
      case 6: lock.SetProbeMode(*at >> 3 & 3); break;
      default: lock.ResetChain(); break;
    }
  }
  return 0;
}
