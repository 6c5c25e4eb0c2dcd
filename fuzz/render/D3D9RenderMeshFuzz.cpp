// Render-mesh data from the packer's writer (a crate of two buffers, a skinned strip of 42
// or 43 bones, and a post with a fade group, picked by the input's first byte), with the rest
// of the input as (offset, word) edits written over the block, then relocated as the section
// loader would and constructed into a Direct3D 9 render model on the recording device, whose
// groups and buffers are then walked inside a frame with a scene open, and an instance of it
// submitted into the scene and drawn with the frame. No crash, no hang, no access outside the
// block; a usable model's every group has its material. The header's magic is kept right,
// since a wrong one is fatal.
//   cmake --build build/fuzz --target fuzz_d3d9_render_mesh
//   build/fuzz/fuzz/fuzz_d3d9_render_mesh -max_total_time=120 -timeout=10 -rss_limit_mb=4096 -detect_leaks=0

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/models/RenderMeshCheck.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCBuiltInMaterials.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/models/PCRenderModel.h"
#include "engine/render/dx9/models/PCRenderModelInstance.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "fuzz/render/FuzzBlockFixups.h"
#include "tools/packer/models/RenderMeshShapes.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace {

/// The input's first byte picks the written block; its edits follow.
constexpr size_t kFirstEdit = 1;
constexpr uint32_t kMaterialId = 0x2001;
constexpr uint32_t kTextureId = 0x3001;
constexpr uint32_t kMeshKinds = 4;

zyn::PCRenderDevice* FuzzDevice() {
  static zyn::PCRenderDevice* device = [] {
    if (zyn::CreateD3D9CommonRenderDevice(1, 640, 360) == nullptr) abort();
    std::string reason;
    if (!zyn::GetPCRenderDevice()->CreateBuiltInShaderTables(zyn::BuiltInShaderSectionBytes(), &reason)) abort();
    return zyn::GetPCRenderDevice();
  }();
  return device;
}

const packer::RenderMeshData& Written(uint32_t kind) {
  static const std::array<packer::RenderMeshData, kMeshKinds> meshes = [] {
    packer::RenderMeshSource crate;
    crate.materials = {kMaterialId};
    crate.textures = {kTextureId};
    packer::AddMeshBox(crate, {10, 10, 10}, 0);
    crate.buffers[0].groups[0].textures[1] = 0;
    packer::AddMeshCylinder(crate, 2, 10, 5, 0);
    packer::RenderMeshSource strip;
    strip.materials = {kMaterialId};
    packer::AddSkinnedStrip(strip, 8, 42, 0);
    packer::RenderMeshSource longStrip;
    longStrip.materials = {kMaterialId};
    packer::AddSkinnedStrip(longStrip, 8, 43, 0);
    packer::RenderMeshSource post = crate;
    zyn::LodEntry fade = {};
    fade.maximum = 1e9f;
    post.fadeGroups = {fade};
    post.buffers[1].fadeIndex = 1;
    return std::array<packer::RenderMeshData, kMeshKinds>{packer::WriteRenderMesh(crate), packer::WriteRenderMesh(strip),
                                                         packer::WriteRenderMesh(longStrip),
                                                         packer::WriteRenderMesh(post)};
  }();
  return meshes[kind % kMeshKinds];
}

/// What a draw would read of the built model: every group's range and every buffer's data.
uint64_t WalkModel(const zyn::PCRenderModel& model) {
  uint64_t sum = 0;
  for (uint32_t g = 0; g < model.GetGroupCount(); ++g) {
    const zyn::PrimitiveGroup& group = model.GetGroups()[g];
    sum += group.firstIndex + group.triangleCount + ModelDrawStateOf(model.GetDrawStates()[g]).passFilter;
    if (model.GetMaterialInstances()[g].material == nullptr) abort();
  }
  for (uint32_t b = 0; b < model.GetBufferCount(); ++b) {
    sum += model.GetVertexBuffer(b)->GetVertexCount() * model.GetVertexBuffer(b)->GetStride();
    if (const zyn::MeshBoneList* bones = model.GetBoneList(b)) {
      if (bones->count > zyn::kModelMaxBoneListEntries) abort();
      for (uint32_t i = 0; i < bones->count; ++i) sum += model.GetBoneRemap(bones->entries[i]);
    }
  }
  if (const zyn::PCStaticIndexBuffer* indices = model.GetIndexBuffer()) sum += indices->GetIndexCount();
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size == 0) return 0;
  zyn::PCRenderDevice* device = FuzzDevice();
  const packer::RenderMeshData& data = Written(input[0]);
  std::vector<uint8_t> bytes = data.bytes;
  ApplyWordEdits(bytes, input, size, kFirstEdit);
  const auto blockSize = static_cast<uint32_t>(bytes.size());
  auto* model = static_cast<zyn::PCRenderModel*>(device->CreateRenderResource(zyn::kRenderResourceModel, blockSize));
  model->Fill(bytes.data(), blockSize, 0);
  auto* block = static_cast<uint8_t*>(model->GetData());
  RelocateInternalPointers(block, blockSize, data.relocations);
  FillPointedTable(block, blockSize, offsetof(zyn::RenderMeshSection, textures),
                   device->GetBuiltInTexture(zyn::PCBuiltInTexture::Grey));
  FillPointedTable(block, blockSize, offsetof(zyn::RenderMeshSection, materials),
                   static_cast<zyn::Material*>(device->GetMaterials().GetBuiltIns().GetDefault(0)));
  // A wrong magic is the model's fatal error, as it should be: keep it right.
  if (zyn::MeshHeader* header = zyn::FindMeshHeader(block, blockSize)) header->magic = zyn::MeshHeader::kMagic;
  model->Construct();
  if (device->BeginFrame(0.0f)) {
    zyn::SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 1000.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 1.0f;
    view.camera.SetIdentity();
    view.passMask = 0xFFFF;
    device->BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    static volatile uint64_t sink = 0;
    zyn::RenderModelInstance* instance = device->CreateRenderModelInstance(model);
    if (model->IsUsable() && instance != nullptr) {
      sink = sink + WalkModel(*model);
      zyn::Matrix identity;
      identity.SetIdentity();
      const std::vector<zyn::Matrix> palette(model->GetMatrixCount(), identity);
      sink = sink + static_cast<zyn::PCRenderModelInstance*>(instance)->SubmitWithMatrices(palette.data(), 1.0f);
    }
    device->EndScene();
    device->EndFrame();  // draws what was submitted
    if (instance != nullptr) instance->Release();
  }
  model->Release();
  return 0;
}
