#include "engine/render/dx9/drawables/PCDrawableSorts.h"

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"

namespace zyn {

namespace {

constexpr uint32_t kMaxKeys = 4;
constexpr uint32_t kTranslucentSlot = 3;
constexpr uint32_t kPass7Slot = 7;

struct Keys {
  uintptr_t key[kMaxKeys];
  uint32_t count;
};

bool KeysBefore(const Keys& a, const Keys& b) {
  for (uint32_t i = 0; i < a.count; ++i) {
    if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
  }
  return true;
}

uintptr_t KeyOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

const PCMaterial* MaterialOf(const PCModelDrawable& d) { return d.material != nullptr ? d.material->material : nullptr; }

uintptr_t OpaqueWord(const PCModelDrawable& d) {
  const PCMaterial* material = MaterialOf(d);
  return material != nullptr && material->GetMaterialData() != nullptr ? material->GetMaterialData()->blendWord : 0;
}

uintptr_t VertexBuffer(const PCModelDrawable& d) {
  return KeyOf(d.mesh != nullptr && d.mesh->vertices != nullptr ? d.mesh->vertices->GetD3DBuffer() : nullptr);
}

/// The pixel shader table of a pass slot; 0 for an empty slot.
uintptr_t PixelTable(const PCModelDrawable& d, uint32_t slot) {
  const PCMaterial* material = MaterialOf(d);
  const MaterialPassRecord* record = material != nullptr ? material->GetPassRecord(slot) : nullptr;
  return record != nullptr ? record->pixel.Word() : 0;
}

template <typename Build>
bool ModelOrder(IRenderDrawable* a, IRenderDrawable* b, Build build) {
  const auto* x = dynamic_cast<const PCModelDrawable*>(a);
  const auto* y = dynamic_cast<const PCModelDrawable*>(b);
  if (x == nullptr || y == nullptr) return true;
  return KeysBefore(build(*x), build(*y));
}

}  // namespace

bool ModelOrderS1(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return ModelOrder(a, b, [](const PCModelDrawable& d) {
    return Keys{{OpaqueWord(d), VertexBuffer(d), KeyOf(d.firstGroup)}, 3};
  });
}

bool ModelOrderS2(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return ModelOrder(a, b, [](const PCModelDrawable& d) { return Keys{{KeyOf(MaterialOf(d))}, 1}; });
}

bool ModelOrderS3(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return ModelOrder(a, b, [](const PCModelDrawable& d) {
    return Keys{{PixelTable(d, kTranslucentSlot), KeyOf(MaterialOf(d)), KeyOf(d.firstGroup)}, 3};
  });
}

bool ModelOrderS4(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return ModelOrder(a, b, [](const PCModelDrawable& d) {
    return Keys{{VertexBuffer(d), PixelTable(d, kPass7Slot), KeyOf(MaterialOf(d)), KeyOf(d.firstGroup)}, 4};
  });
}

bool BatchOrderB(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  const auto* x = dynamic_cast<const PCNGAPrimitive*>(a);
  const auto* y = dynamic_cast<const PCNGAPrimitive*>(b);
  if (x == nullptr || y == nullptr) return true;
  return KeysBefore(Keys{{KeyOf(x->GetMaterial()), KeyOf(x->GetRecord())}, 2},
                    Keys{{KeyOf(y->GetMaterial()), KeyOf(y->GetRecord())}, 2});
}

}  // namespace zyn
