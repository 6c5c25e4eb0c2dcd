/*
 * Orders drawables by turning each into a short array of unsigned keys and comparing the arrays
 * key by key. Each public order supplies a lambda that builds the keys, OrderOf casts both
 * drawables to the expected kind, and KeysBefore decides. Most keys are object addresses, so they
 * bring drawables that share a buffer or material together, but the sequence of the groups carries
 * no meaning and can change between runs.
 */
#include "engine/render/dx9/drawables/PCDrawableSorts.h"

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/drawables/PCTerrainDrawable.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"

namespace zyn {

namespace {

constexpr uint32_t kMaxKeys = 4;
constexpr uint32_t kTranslucentSlot = 3;
constexpr uint32_t kPass7Slot = 7;

// Keys past count are zero and never compared. An order with a fifth key needs kMaxKeys raised
// first.
struct Keys {
  uintptr_t key[kMaxKeys];
  uint32_t count;
};

// The first differing key settles it: {5, 9, 2} against {5, 7, 8} ties on 5, then answers false
// because 9 is above 7, and the third keys are not read. Both arrays must come from the same
// builder, as only a.count is used. Equal arrays answer true whichever way round they are passed,
// so true does not mean strictly before.
bool KeysBefore(const Keys& a, const Keys& b) {
  for (uint32_t i = 0; i < a.count; ++i) {
    if (a.key[i] != b.key[i]) return a.key[i] < b.key[i];
  }
  return true;
}

uintptr_t KeyOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

const PCMaterial* MaterialOf(const PCModelDrawable& d) { return d.material != nullptr ? d.material->material : nullptr; }

const PCMaterial* MaterialOf(const PCTerrainDrawable& d) {
  const MaterialInstance* instance = d.GetMaterial();
  return instance != nullptr ? instance->material : nullptr;
}

// A missing material or missing material data gives 0, which no other word sorts ahead of.
uintptr_t OpaqueWordOf(const PCMaterial* material) {
  return material != nullptr && material->GetMaterialData() != nullptr ? material->GetMaterialData()->blendWord : 0;
}

// Keyed on the Direct3D buffer rather than its wrapper, so meshes whose wrappers return the same
// buffer tie here and the next key decides.
uintptr_t VertexBuffer(const PCModelDrawable& d) {
  return KeyOf(d.mesh != nullptr && d.mesh->vertices != nullptr ? d.mesh->vertices->GetD3DBuffer() : nullptr);
}

/// The pixel shader table of a pass slot; 0 for an empty slot.
uintptr_t PixelTable(const PCModelDrawable& d, uint32_t slot) {
  const PCMaterial* material = MaterialOf(d);
  const MaterialPassRecord* record = material != nullptr ? material->GetPassRecord(slot) : nullptr;
  return record != nullptr ? record->pixel.Word() : 0;
}

template <typename Kind, typename Build>
bool OrderOf(IRenderDrawable* a, IRenderDrawable* b, Build build) {
  const auto* x = dynamic_cast<const Kind*>(a);
  const auto* y = dynamic_cast<const Kind*>(b);
  // A drawable of another kind has no keys to compare; the answer is then true in both directions.
  if (x == nullptr || y == nullptr) return true;
  return KeysBefore(build(*x), build(*y));
}

template <typename Build>
bool ModelOrder(IRenderDrawable* a, IRenderDrawable* b, Build build) {
  return OrderOf<PCModelDrawable>(a, b, build);
}

}  // namespace

bool ModelOrderS1(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return ModelOrder(a, b, [](const PCModelDrawable& d) {
    return Keys{{OpaqueWordOf(MaterialOf(d)), VertexBuffer(d), KeyOf(d.firstGroup)}, 3};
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

bool TerrainOrderT1(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return OrderOf<PCTerrainDrawable>(a, b, [](const PCTerrainDrawable& d) {
    return Keys{{OpaqueWordOf(MaterialOf(d)), KeyOf(d.viewMatrices), KeyOf(d.group)}, 3};
  });
}

bool TerrainOrderT2(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return OrderOf<PCTerrainDrawable>(a, b, [](const PCTerrainDrawable& d) {
    // The last key is a plain index, not an address, so within one material and light set the
    // groups run in ascending buffer index.
    return Keys{{KeyOf(MaterialOf(d)), KeyOf(d.lightSet), d.vertexBufferIndex}, 3};
  });
}

bool TerrainOrderT3(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return OrderOf<PCTerrainDrawable>(a, b, [](const PCTerrainDrawable& d) {
    return Keys{{KeyOf(MaterialOf(d)), d.vertexBufferIndex}, 2};
  });
}

bool BatchOrderB(uint32_t, IRenderDrawable* a, IRenderDrawable* b) {
  return OrderOf<PCNGAPrimitive>(a, b, [](const PCNGAPrimitive& d) {
    return Keys{{KeyOf(d.GetMaterial()), KeyOf(d.GetRecord())}, 2};
  });
}

}  // namespace zyn
