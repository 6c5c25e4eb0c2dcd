#include "game/ui/MeshPartMasks.h"

#include "engine/instance/componentcore/MeshComponent.h"

namespace zyn {
namespace {

constexpr uint32_t kWordBits = 32;

void SetMask(Instance& instance, uint64_t mask) {
  MeshComponent* mesh = MeshComponent::Of(&instance);
  if (mesh == nullptr) return;
  mesh->hiddenGroupsLowA = static_cast<uint32_t>(mask);
  mesh->hiddenGroupsHigh = static_cast<uint32_t>(mask >> kWordBits);
}

}  // namespace

uint64_t GetMeshPartMask(const Instance& instance) {
  const MeshComponent* mesh = MeshComponent::Of(&instance);
  return mesh == nullptr ? 0 : (uint64_t{mesh->hiddenGroupsHigh} << kWordBits) | mesh->hiddenGroupsLowA;
}

void SetMeshPartBit(Instance& instance, uint32_t bit, bool clear) {
  if (bit >= kMeshPartBits) return;
  const uint64_t mask = GetMeshPartMask(instance);
  const uint64_t flag = uint64_t{1} << bit;
  SetMask(instance, clear ? (mask & ~flag) : (mask | flag));
}

void SetMeshPartMaskLow(Instance& instance) { SetMask(instance, 0x00000000FFFFFFFFull); }

void ClearMeshPartMask(Instance& instance) { SetMask(instance, 0); }

MenuInstanceDrawMasks& GetMenuInstanceDrawMasks() {
  static MenuInstanceDrawMasks masks;
  return masks;
}

}  // namespace zyn
