// IK set-ups: the written three-joint leg with the input XORed over its bytes (pointer words
// stay offsets until placed, so corrupted ones point anywhere) and its length cut to the input's
// first two bytes; the check must refuse what it cannot walk, and an accepted set-up must read
// only inside the record.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/ik/IKSetupData.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/anim/IKSetupWriter.h"

namespace {

constexpr uint32_t kFuzzBones = 8;

// Touches every record an accepted set-up names, as component creation would.
uint32_t Walk(const zyn::IKSetupData& setup) {
  uint32_t sum = 0;
  for (uint32_t c = 0; c < setup.chainCount; ++c) {
    const zyn::IKChainSetup& chain = setup.chains.Get()[c];
    for (uint32_t j = 0; j < chain.jointCount; ++j) sum += chain.joints.Get()[j].bone;
  }
  for (uint32_t s = 0; s < setup.limitSetCount; ++s) {
    for (uint32_t e = 0; e < setup.limitSets.Get()[s].count; ++e) sum += setup.limitSets.Get()[s].entries.Get()[e].kind;
  }
  for (uint32_t g = 0; g < setup.boneGroupCount; ++g) {
    for (uint32_t e = 0; e < setup.boneGroups.Get()[g].count; ++e) sum += setup.boneGroups.Get()[g].entries.Get()[e].chain;
  }
  for (uint32_t g = 0; g < setup.exclusionGroupCount; ++g) {
    for (uint32_t e = 0; e < setup.exclusionGroups.Get()[g].count; ++e) sum += setup.exclusionGroups.Get()[g].chains.Get()[e];
  }
  if (setup.speedLimitSet >= 0) {
    const zyn::IKSpeedLimitSet& set = setup.speedLimitSets.Get()[setup.speedLimitSet];
    for (uint32_t e = 0; e < set.count; ++e) sum += set.entries.Get()[e].bone;
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const packer::WrittenIKSetup leg = packer::IKSetupWriter::Leg(1).Write();
  std::vector<uint8_t> bytes = leg.bytes;
  const size_t cut = (data[0] | (data[1] << 8)) % (bytes.size() + 1);
  for (size_t i = 2; i < size && i - 2 < bytes.size(); ++i) bytes[i - 2] ^= data[i];
  bytes.resize(cut);
  fuzz::LowBlock block(bytes.data(), bytes.size());
  std::vector<uint32_t> pointers;
  for (uint32_t offset : leg.pointers) {
    if (offset + 4 <= cut) pointers.push_back(offset);
  }
  packer::PlaceIKSetup(block.get(), pointers, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get())));
  const auto* setup = reinterpret_cast<const zyn::IKSetupData*>(block.get());
  if (zyn::CheckIKSetup(setup, static_cast<uint32_t>(cut), kFuzzBones) != zyn::IKSetupCheck::kGood) return 0;
  return Walk(*setup) == 0xFFFFFFFFu ? 1 : 0;
}
