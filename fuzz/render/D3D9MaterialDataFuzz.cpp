// Material data given to a Direct3D 9 material of the render device: a material of every pass
// slot that the packer's writer makes (built-in libraries, textures, constants, instance
// ranges), placed as the loader leaves it and then overwritten by the input's (offset, word)
// pairs, or, when the input's first byte is odd, the input's bytes themselves as the data.
// Then every apply operation runs with an instance, caller flags, variant, opacity and light
// and scene values taken from the input's second to ninth bytes, on the recording device: no
// crash, no hang, no access outside the data, and a material that falls back holds the error
// data.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "fuzz/PlacedLayout.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace {

// These ids only have to agree between the material source and the resource table built in
// World().
constexpr uint32_t kVertexLibrary = 9500;
constexpr uint32_t kPixelLibrary = 9501;
constexpr uint32_t kTexture = 7;
constexpr uint8_t kRawDataBit = 0x1;
// Byte 0 picks the data's origin, 1 the shadow context, 2 the opacity, 3 and 4 the instance flags,
// 5 the depth bound and stencil override, 6 the caller flags, 7 the variant and vertex format, 8
// the factor and the last argument of ApplyPass12.
constexpr size_t kControlBytes = 9;
constexpr uint32_t kTranslucentPasses[] = {4, 5, 6};

// Lives as long as the process: the state manager is given the address of the depth buffer, and
// the written section is placed again for later inputs.
struct FuzzWorld {
  zyn::PCRenderDevice* device;
  zyn::test::PlacedResources resources;
  packer::SectionFileSection section;
  zyn::PCBoundDepthBuffer depth;
};

// Makes one pass for each kind. Kind 2 goes without a pixel library and kind 8 alone has a nonzero
// mode, so the written material covers those shapes before any edit.
packer::MaterialSource EverySlot() {
  packer::MaterialSource source;
  source.id = 1;
  source.name = "fuzzed";
  source.translucency = 5;
  source.flagsA = 0x2821;
  for (uint32_t kind = 0; kind < zyn::kMaterialPassCount; ++kind) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kVertexLibrary;
    pass.pixel = kind == 2 ? 0 : kPixelLibrary;
    pass.mode = kind == 8 ? 8 : 0;
    packer::MaterialTextureSource texture;
    texture.texture = kTexture;
    texture.kind = static_cast<uint8_t>(kind + 1);
    texture.slot = static_cast<uint8_t>(kind);
    // The pixel stage lists the same texture twice, with the same slot and kind.
    pass.pixelStage.textures = {texture, texture};
    pass.vertexStage.textures = {texture};
    pass.pixelStage.constants = {1, 2, 3, 4, 5, 6, 7, 8};
    pass.vertexStage.constants = {1, 2, 3, 4};
    source.passes.push_back(pass);
  }
  return source;
}

// Built on the first input that is long enough. The shader tables must exist before the libraries
// are looked up in them, and a failed step aborts, since no input could be tried without a device.
FuzzWorld& World() {
  static FuzzWorld* world = [] {
    platform::d3d::ResetD3DSystem();
    auto* made = new FuzzWorld{};
    if (zyn::CreateD3D9CommonRenderDevice(1, 640, 360) == nullptr) abort();
    made->device = zyn::GetPCRenderDevice();
    std::string reason;
    if (!made->device->CreateBuiltInShaderTables(zyn::BuiltInShaderSectionBytes(), &reason)) abort();
    const zyn::PCDeviceMaterials& materials = made->device->GetMaterials();
    // Converts to the base class before the type is lost: a void pointer cannot adjust the address
    // later if the base lies elsewhere in the object.
    const auto library = [&](zyn::PCBuiltInLibraryRole role) -> const void* {
      return static_cast<const zyn::ShaderLibrary*>(materials.GetLibrary(role));
    };
    made->resources = {
        {{packer::kShaderLibSectionType, kVertexLibrary}, library(zyn::PCBuiltInLibraryRole::ErrorVertex)},
        {{packer::kShaderLibSectionType, kPixelLibrary}, library(zyn::PCBuiltInLibraryRole::Pixel2)},
        {{packer::kTextureResourceSectionType, kTexture},
         static_cast<const zyn::RenderResource*>(made->device->GetBuiltInTexture(zyn::PCBuiltInTexture::Grey))}};
    made->section = packer::WriteMaterialSection(EverySlot());
    zyn::GetPCDeviceManager()->GetStateManager()->SetDepthBuffer(&made->depth);
    return made;
  }();
  return *world;
}

// Reads the byte as signed sixty-fourths: 64 gives 1.0, 127 about 1.98 and 128 gives -2.0, so
// values outside 0 to 1 are tried.
float Opacity(uint8_t byte) { return static_cast<float>(static_cast<int8_t>(byte)) / 64.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes) return 0;
  FuzzWorld& world = World();
  zyn::PCRenderDevice& device = *world.device;
  void* block;
  uint32_t blockSize;
  const uint8_t* rest = data + kControlBytes;
  const size_t restSize = size - kControlBytes;
  // Raw data makes the block as long as the rest of the input, possibly zero bytes; the other
  // branch keeps the written section's size and changes only words in it.
  if ((data[0] & kRawDataBit) != 0) {
    blockSize = static_cast<uint32_t>(restSize);
    block = zyn::AllocPCDX11MaterialData(blockSize);
    if (blockSize != 0) memcpy(block, rest, blockSize);
  } else {
    blockSize = static_cast<uint32_t>(world.section.data.size());
    block = zyn::test::PlaceMaterialSection(world.section, world.resources);
    fuzz::WriteWordPairs(static_cast<uint8_t*>(block), blockSize, rest, restSize);
  }
  auto* material = static_cast<zyn::PCMaterial*>(device.CreateMaterial());
  material->SetData(block, blockSize);
  const zyn::PCMaterial* error = device.GetMaterials().GetBuiltIns().GetErrorMaterial();
  // A one-way check: a material that fell back must return the same data as the error material,
  // while one that kept its own data is not tested here.
  if (material->UsesErrorData() && material->GetMaterialData() != error->GetMaterialData()) abort();

  // The context belongs to the device and outlives this input, so these fields are set on every
  // run to keep results independent of earlier inputs.
  zyn::PCMaterialPassContext& context = device.GetMaterials().GetContext();
  context.shadowMode = data[1] % zyn::kShadowModeCount;
  context.shadowMapPass = (data[1] & 0x10) != 0;
  // Bit 0x20 wins over 0x40, so 0x60 still gives 4. The shadow mode is taken from the whole byte
  // and varies with these bits.
  context.lightKindOffset = (data[1] & 0x20) != 0 ? 4u : ((data[1] & 0x40) != 0 ? 8u : 0u);
  zyn::MaterialInstance instance;
  instance.Init(material);
  instance.opacity = Opacity(data[2]);
  // Byte 3 lands in bits 4 to 11 and byte 4 in bits 24 to 31: 0x12 and 0x80 give 0x80000120. The
  // other bits stay clear.
  instance.flags = static_cast<uint32_t>(data[3]) << 4 | static_cast<uint32_t>(data[4]) << 24;
  instance.depthBoundsMin = Opacity(data[5]);
  const zyn::StencilKey twoSided = {0xFF00000Eu, 0xFF00000Fu, 0xFFFFu, 0};
  // The instance keeps only a pointer, so the key has to stay in scope until the last apply call
  // below.
  if ((data[5] & 1) != 0) instance.stencilOverride = &twoSided;
  const uint32_t callerFlags = data[6];
  const uint32_t variant = data[7] % zyn::kMaterialShaderVariants;
  const float factor = Opacity(data[8]);
  const zyn::VertexDecl* format = device.GetBuiltInFormat(data[7] % zyn::kBuiltInVertexFormats);
  // Reset before the first apply and again before the release, so that one input's material state
  // does not carry into the next.
  device.ResetMaterialStateCache();
  material->ApplyPass1(context, instance, nullptr, variant, format, callerFlags, factor);
  material->ApplyPass2(context, instance, nullptr, variant, format, callerFlags, factor);
  material->ApplyPass7(context, instance, nullptr, variant, format, callerFlags, factor);
  material->ApplyPass10(context, instance, nullptr, variant, format, callerFlags, factor);
  material->ApplyPass12(context, instance, nullptr, variant, format, callerFlags, factor, data[8] % 12u);
  for (const uint32_t pass : kTranslucentPasses) {
    material->ApplyTranslucent(context, pass, instance, nullptr, variant, format, callerFlags, factor);
  }
  material->TouchTextures(instance.textures.overrides, material->GetCategoryMask());
  device.ResetMaterialStateCache();
  material->Release();
  return 0;
}
