// Material data given to a Direct3D 11 material: a material of every pass kind that the
// packer's writer makes (libraries, textures, constants, tessellation records), placed as the
// loader leaves it and then overwritten by the input's (offset, word) pairs, or, when the
// input's first byte is odd, the input's bytes themselves as the data. Set data, the pass
// masks, the texture and constant gathering and the tessellation answers must not crash,
// hang or read outside the data, and a material that falls back holds the error data.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "fuzz/PlacedLayout.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace {

constexpr uint32_t kVertexLibrary = 9500;
constexpr uint32_t kPixelLibrary = 9501;
constexpr uint32_t kHullLibrary = 9502;
constexpr uint8_t kRawDataBit = 0x1;
constexpr uint8_t kTessellationBit = 0x2;

struct FuzzWorld {
  zyn::PCDX11DeviceManager* manager;
  zyn::PCDX11BuiltInShaderLibs libraries;
  zyn::test::PlacedResources resources;
  packer::SectionFileSection section;
};

packer::MaterialSource EveryKind() {
  packer::MaterialSource source;
  source.id = 1;
  source.name = "fuzzed";
  source.flagsA = 0x8400;
  source.flagsB = 0x40000042;
  source.translucency = 5;
  for (uint32_t kind = 0; kind < zyn::kMaterialPassCount; ++kind) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kVertexLibrary;
    pass.pixel = kind == 2 ? 0 : kPixelLibrary;
    pass.mode = (kind % 4) << 16;
    packer::MaterialTextureSource texture;
    texture.texture = 7;
    texture.kind = static_cast<uint8_t>(kind + 1);
    pass.pixelStage.textures = {texture, texture};
    pass.vertexStage.textures = {texture};
    pass.pixelStage.constants = {1, 2, 3, 4, 5, 6, 7, 8};
    pass.vertexStage.constants = {1, 2, 3, 4};
    if (kind % 3 == 0) {
      packer::MaterialTessellationSource tessellation;
      tessellation.hull = kHullLibrary;
      tessellation.startDistance = 100.0f * static_cast<float>(kind);
      tessellation.fadeLength = 50.0f;
      tessellation.sizeValue = 2.0f;
      tessellation.hullConstants = {1, 2, 3, 4};
      tessellation.domainConstants = {1, 2, 3, 4};
      pass.tessellation = tessellation;
    }
    source.passes.push_back(pass);
  }
  return source;
}

FuzzWorld& World() {
  static FuzzWorld* world = [] {
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    zyn::RenderDeviceSettings settings;
    settings.fullscreenWidth = 1920;
    settings.fullscreenHeight = 1080;
    auto* made = new FuzzWorld;
    made->manager = new zyn::PCDX11DeviceManager(settings);
    made->manager->Init(0, settings);
    if (!zyn::CreateBuiltInResources(&made->libraries, zyn::BuiltInShaderSectionBytes(),
                                     made->manager->GetShaderManager(), platform::d3d::kFeatureLevel11_0, 0)) {
      abort();
    }
    const auto library = [](const zyn::PCDX11ShaderLib* built) -> const void* {
      return static_cast<const zyn::ShaderLibrary*>(built);
    };
    made->resources = {{{packer::kShaderLibSectionType, kVertexLibrary}, library(made->libraries.GetLibrary(1))},
                       {{packer::kShaderLibSectionType, kPixelLibrary}, library(made->libraries.GetLibrary(0))},
                       {{packer::kShaderLibSectionType, kHullLibrary}, library(made->libraries.GetErrorPixelLibrary())}};
    made->section = packer::WriteMaterialSection(EveryKind());
    return made;
  }();
  return *world;
}

// A float's bits, so that any value the answers give can be folded into the sink.
uint32_t Bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzWorld& world = World();
  zyn::PCDX11MaterialHost host = world.libraries.GetMaterials()->GetHost();
  host.manager = world.manager;
  host.tessellation = (data[0] & kTessellationBit) != 0;
  void* block;
  uint32_t blockSize;
  if ((data[0] & kRawDataBit) != 0) {
    blockSize = static_cast<uint32_t>(size - 1);
    block = zyn::AllocPCDX11MaterialData(blockSize);
    if (blockSize != 0) memcpy(block, data + 1, blockSize);
  } else {
    blockSize = static_cast<uint32_t>(world.section.data.size());
    block = zyn::test::PlaceMaterialSection(world.section, world.resources);
    fuzz::WriteWordPairs(static_cast<uint8_t*>(block), blockSize, data + 1, size - 1);
  }
  zyn::PCDX11Material material(&host);
  material.SetData(block, blockSize);
  if (material.UsesDefaultData() && static_cast<const void*>(material.GetMaterialData()) != host.defaultData) abort();
  volatile uint32_t sink = material.GetPassMaskOf(false) ^ material.GetPassMaskOf(true) ^
                           material.GetTextureKindMask() ^ material.GetTessellationMode(500.0f) ^
                           Bits(material.GetTessellationDistance()) ^
                           Bits(material.GetTessellationFadeDistance());
  const zyn::Vector3 low{0, 0, 0, 0};
  const zyn::Vector3 high{1, 1, 1, 0};
  sink = sink ^ Bits(material.GetBoxDistance(low, high, {5, 5, 5, 0}, true));
  material.SetPassMask(sink, (sink & 1) != 0);
  (void)sink;
  return 0;
}
