// Render-mesh data from the packer's writer (a crate of two buffers, a skinned strip of 43
// bones, hair strands, and a post with levels of detail and a fade group, picked by the
// input's first byte), with the rest of the input as (offset, word) edits written over the
// block, then relocated as the section loader would, constructed on the recording device,
// and drawn by an instance: no crash, no hang, no access outside the block. The header's
// magic is kept right, since a wrong one is fatal.
//   cmake --build build/fuzz --target fuzz_render_mesh
//   build/fuzz/fuzz/fuzz_render_mesh -max_total_time=120 -timeout=10 -rss_limit_mb=4096 -detect_leaks=0

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/BuildModelDrawables.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/dx11/models/RenderMeshCheck.h"
#include "fuzz/render/FuzzBlockFixups.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tools/packer/models/RenderMeshShapes.h"

namespace {

/// The input's first byte picks the written block; its edits follow.
constexpr size_t kFirstEdit = 1;
constexpr uint32_t kMaterialId = 0x2001;
constexpr uint32_t kTextureId = 0x3001;
constexpr uint32_t kMeshKinds = 4;

zyn::PCDX11RenderDevice* FuzzDevice() {
  static zyn::PCDX11RenderDevice* device = [] {
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    zyn::RenderDeviceSettings settings;
    settings.fullscreenWidth = 1920;
    settings.fullscreenHeight = 1080;
    auto* manager = new zyn::PCDX11DeviceManager(settings);
    manager->Init(0, settings);
    manager->GetSettings()->multiCoreFlushMode = 3;
    return new zyn::PCDX11RenderDevice(manager, 0, 640, 480, 4);
  }();
  return device;
}

zyn::test::FixtureMaterial* FuzzMaterial() {
  static zyn::test::FixtureMaterial* material = [] {
    void* low = zyn::GameHeap().Alloc(sizeof(zyn::test::FixtureMaterial), zyn::kMemMisc);
    auto* made = new (low) zyn::test::FixtureMaterial(kMaterialId, 0x3);
    made->passFlags = 0x3;
    return made;
  }();
  return material;
}

const packer::RenderMeshData& Written(uint32_t kind) {
  static const std::array<packer::RenderMeshData, kMeshKinds> meshes = [] {
    packer::RenderMeshSource crate;
    crate.materials = {kMaterialId};
    crate.textures = {kTextureId};
    packer::AddMeshBox(crate, {10, 10, 10}, 0);
    packer::AddMeshCylinder(crate, 2, 10, 5, 0);
    packer::RenderMeshSource strip;
    strip.materials = {kMaterialId};
    packer::AddSkinnedStrip(strip, 8, 43, 0);
    packer::RenderMeshSource hair;
    hair.materials = {kMaterialId};
    packer::AddHairStrands(hair, 2, 0);
    packer::RenderMeshSource post = crate;
    post.levels = {{0.0f, 1, 1}, {100.0f, 0, 1}};
    post.maskRows = {{1, 0, 1}};
    zyn::LodEntry fade = {};
    fade.maximum = 1e9f;
    post.fadeGroups = {fade};
    post.buffers[1].fadeIndex = 1;
    return std::array<packer::RenderMeshData, kMeshKinds>{packer::WriteRenderMesh(crate), packer::WriteRenderMesh(strip),
                                                         packer::WriteRenderMesh(hair), packer::WriteRenderMesh(post)};
  }();
  return meshes[kind % kMeshKinds];
}

/// The loader's fix-ups: the prefix's offsets become addresses (kept within the block's end).
void Relocate(uint8_t* block, uint32_t size, const packer::RenderMeshData& data, void* texture) {
  RelocateInternalPointers(block, size, data.relocations);
  FillPointedTable(block, size, offsetof(zyn::RenderMeshSection, textures), texture);
  FillPointedTable(block, size, offsetof(zyn::RenderMeshSection, materials), FuzzMaterial());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size == 0) return 0;
  zyn::PCDX11RenderDevice* device = FuzzDevice();
  const packer::RenderMeshData& data = Written(input[0]);
  std::vector<uint8_t> bytes = data.bytes;
  ApplyWordEdits(bytes, input, size, kFirstEdit);
  static void* texture = zyn::GameHeap().Alloc(16, zyn::kMemMisc);
  const auto blockSize = static_cast<uint32_t>(bytes.size());
  auto* model = static_cast<zyn::PCDX11RenderModel*>(device->CreateRenderResource(zyn::kRenderResourceModel, blockSize));
  model->Fill(bytes.data(), blockSize, 0);
  Relocate(static_cast<uint8_t*>(model->GetData()), blockSize, data, texture);
  // A wrong magic is the model's fatal error, as it should be: keep it right.
  if (zyn::MeshHeader* header = zyn::FindMeshHeader(static_cast<uint8_t*>(model->GetData()), blockSize)) {
    header->magic = zyn::MeshHeader::kMagic;
  }
  model->Construct();
  if (device->BeginFrame(0.0f)) {
    auto* instance = static_cast<zyn::PCDX11RenderModelInstance*>(device->CreateRenderModelInstance(model));
    instance->SetPipelineFlag((input[0] & 0x80) != 0);
    zyn::Matrix world;
    world.BuildTranslation({0.0f, 0.0f, 100.0f, 1.0f});
    instance->DrawWithMatrices(world, (input[0] & 0x40) != 0 ? 0.5f : 1.0f);
    device->EndFrame();
    device->WaitForIdle();
    instance->Release();
  }
  model->Release();
  // The recording context logs every call: a run keeps only its own.
  device->GetManager()->GetImmediateContext()->ClearLog();
  return 0;
}
