// Shape description trees as the section loader leaves them: the input is a run of 68-byte
// records placed in one block, each child word relocated to the block's address plus its
// value (so children may point anywhere in or past the block, aligned or not, or be null).
// Accepted trees are built and their geometry is asked for supports, bounds and an overlap.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/collision/geometry/GeomDesc.h"
#include "engine/collision/geometry/Mpr.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr size_t kMaxRecords = 64;
/// How far past the block a child word may point.
constexpr uint32_t kReachPastBlock = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t records = size / sizeof(zyn::GeomDesc);
  if (records == 0 || records > kMaxRecords) return 0;
  const size_t blockSize = records * sizeof(zyn::GeomDesc);
  const fuzz::LowBlock block(data, blockSize);
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get()));
  for (size_t i = 0; i < records; ++i) {
    for (uint32_t word = 0; word < 2; ++word) {
      uint8_t* at = block.get() + i * sizeof(zyn::GeomDesc) + 4 * word;
      uint32_t value;
      std::memcpy(&value, at, sizeof value);
      if (value == 0) continue;
      value = base + value % (static_cast<uint32_t>(blockSize) + kReachPastBlock);
      std::memcpy(at, &value, sizeof value);
    }
  }
  auto* root = reinterpret_cast<zyn::GeomDesc*>(block.get());
  if (!zyn::ValidateGeomDesc(root, block.get(), blockSize, nullptr)) return 0;
  std::unique_ptr<zyn::Geom> shape = zyn::BuildGeom(root);
  if (!shape) return 0;
  zyn::Vector3 low, high;
  shape->GetBounds(&low, &high);
  const zyn::GeomSphere probe({0.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
  zyn::MprContact contact;
  zyn::MprPenetration(zyn::PlacedGeom(probe), zyn::PlacedGeom(*shape), nullptr, zyn::kMprPenetrationTolerance,
                      zyn::kMprBudget, &contact);
  zyn::SweepHit hit;
  zyn::ConvexSweep(zyn::PlacedGeom(probe), zyn::PlacedGeom(*shape), {-5.0f, 0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f, 0.0f},
                   1.0f, zyn::kMprPenetrationTolerance, zyn::kMprBudget, &hit);
  return 0;
}
