// Hard-accessory descriptions over fuzzed data: up to four 72-byte descriptions made of the
// input go through the load check; accepted ones are set up on a small skeleton and stepped
// for a few frames with bones that move and frame times taken from the input (0 included).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/layered/bones/HardAccessoryBody.h"

namespace {

constexpr uint32_t kAccessoryFuzzBones = 4;
constexpr uint32_t kMostDescriptions = 4;
constexpr uint32_t kFrames = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t count = std::min<uint32_t>(data[0] % (kMostDescriptions + 1),
                                            static_cast<uint32_t>((size - 1) / sizeof(zyn::HardAccessoryDescription)));
  std::vector<zyn::HardAccessoryDescription> descriptions(std::max<uint32_t>(count, 1));
  if (count != 0) memcpy(descriptions.data(), data + 1, count * sizeof(zyn::HardAccessoryDescription));
  const auto begin = reinterpret_cast<uintptr_t>(descriptions.data());
  const zyn::AnimDataExtent extent = {begin, begin + count * sizeof(zyn::HardAccessoryDescription)};
  if (zyn::CheckHardAccessories(descriptions.data(), count, extent, kAccessoryFuzzBones) != zyn::AccessoryCheck::kGood) {
    return 0;
  }
  std::vector<zyn::Matrix> matrices(kAccessoryFuzzBones);
  for (uint32_t b = 0; b < kAccessoryFuzzBones; ++b) matrices[b].BuildTranslation({0.0f, 0.0f, static_cast<float>(b), 0.0f});
  std::vector<zyn::HardAccessoryBody> bodies;
  zyn::SetUpHardAccessories(descriptions.data(), count, matrices.data(), kAccessoryFuzzBones, &bodies);
  const uint8_t* times = data + 1 + count * sizeof(zyn::HardAccessoryDescription);
  const size_t timeBytes = size - 1 - count * sizeof(zyn::HardAccessoryDescription);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const uint8_t t = timeBytes != 0 ? times[f % timeBytes] : 0;
    for (uint32_t b = 0; b < kAccessoryFuzzBones; ++b) {
      zyn::Quaternion turn = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, static_cast<float>(t) * 0.05f);
      matrices[b].FromQuaternionTranslation(turn, {static_cast<float>(t & 3), 0.0f, static_cast<float>(b), 0.0f});
    }
    zyn::UpdateHardAccessories(&bodies, matrices.data(), kAccessoryFuzzBones, static_cast<float>(t) / 255.0f);
  }
  return 0;
}
