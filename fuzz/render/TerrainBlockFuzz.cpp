// Terrain-block data from the packer's writer (the harbour quay's block, or a small block with
// a layer record below feature level 11_0, picked by the input's first byte), with the rest
// of the input as (offset, word) edits written over the block, then relocated as the section
// loader would and constructed on the recording device; an accepted block has its nodes'
// triangles collected, an instance's lit draw built into terrain drawables (sorted runs,
// mirrored when the input's first byte asks) and each drawn through the depth and lit
// functions, merging touching batch ranges: no crash, no hang, no access outside the block.
//   cmake --build build/fuzz --target fuzz_terrain_block
//   build/fuzz/fuzz/fuzz_terrain_block -max_total_time=120 -timeout=10 -rss_limit_mb=4096 -detect_leaks=0

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDraws.h"
#include "engine/render/models/CapturedModel.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "fuzz/render/FuzzBlockFixups.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/support/QuayTerrainSource.h"
#include "tests/support/TerrainDrawableLog.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace {

/// The input's first byte picks the written block; its edits follow.
constexpr size_t kFirstEdit = 1;
constexpr uint32_t kBlockKinds = 2;

/// A device on the recording machine at the feature level, with the built-in libraries whose
/// error material the blocks' groups draw with.
struct FuzzDevice {
  zyn::PCDX11RenderDevice* device;
  zyn::PCDX11BuiltInShaderLibs* libraries;
};

const FuzzDevice& DeviceAt(uint32_t featureLevel) {
  static FuzzDevice devices[kBlockKinds] = {};
  const uint32_t slot = featureLevel == platform::d3d::kFeatureLevel11_0 ? 0 : 1;
  if (devices[slot].device == nullptr) {
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    adapter.featureLevel = featureLevel;
    zyn::RenderDeviceSettings settings;
    settings.fullscreenWidth = 1920;
    settings.fullscreenHeight = 1080;
    auto* manager = new zyn::PCDX11DeviceManager(settings);
    manager->Init(0, settings);
    manager->GetSettings()->multiCoreFlushMode = 3;
    devices[slot].device = new zyn::PCDX11RenderDevice(manager, 0, 640, 480, 4);
    devices[slot].libraries = new zyn::PCDX11BuiltInShaderLibs;
    zyn::CreateBuiltInResources(devices[slot].libraries, zyn::BuiltInShaderSectionBytes(), manager->GetShaderManager(),
                                featureLevel, 0);
  }
  return devices[slot];
}

const packer::TerrainBlockData& Written(uint32_t kind) {
  static const std::array<packer::TerrainBlockData, kBlockKinds> blocks = [] {
    packer::TerrainBlockSource small;
    std::string problem;
    for (const char* line : {"material 9600", "buffer", "group 0 0", "group 0 0 2", "node 0 0 0 50 50 5 0",
                             "quad 0 0 0 10 10 0", "quad 1 10 0 20 10 0", "quad 0 20 0 30 10 0 0x100", "layer 1 0"}) {
      packer::ReadTerrainBlockLine(line, &small, &problem);
    }
    return std::array<packer::TerrainBlockData, kBlockKinds>{packer::WriteTerrainBlock(zyn::test::QuayTerrainSource()),
                                                            packer::WriteTerrainBlock(small)};
  }();
  return blocks[kind % kBlockKinds];
}

/// The loader's fix-ups: the prefix's offsets become addresses (kept within the block's end).
void Relocate(uint8_t* block, uint32_t size, const packer::TerrainBlockData& data, zyn::Material* material) {
  RelocateInternalPointers(block, size, data.relocations);
  FillPointedTable(block, size, offsetof(zyn::TerrainBlockPrefix, textures), nullptr);
  FillPointedTable(block, size, offsetof(zyn::TerrainBlockPrefix, materials), material);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size == 0) return 0;
  const uint32_t kind = input[0] % kBlockKinds;
  const FuzzDevice& fuzz = DeviceAt(kind == 0 ? platform::d3d::kFeatureLevel11_0 : platform::d3d::kFeatureLevel10_0);
  zyn::PCDX11RenderDevice* device = fuzz.device;
  const packer::TerrainBlockData& data = Written(kind);
  std::vector<uint8_t> bytes = data.bytes;
  ApplyWordEdits(bytes, input, size, kFirstEdit);
  const auto blockSize = static_cast<uint32_t>(bytes.size());
  auto* terrain =
      static_cast<zyn::PCDX11RenderTerrain*>(device->CreateRenderResource(zyn::kRenderResourceTerrain, blockSize));
  terrain->Fill(bytes.data(), blockSize, 0);
  Relocate(static_cast<uint8_t*>(terrain->GetData()), blockSize, data,
           static_cast<zyn::Material*>(fuzz.libraries->GetMaterials()->GetErrorMaterial()));
  terrain->Construct();
  // The builder's entry arrays are process-wide, as the device's are.
  static zyn::PCDX11TerrainDrawBuilder builder;
  if (device->BeginFrame(0.0f)) {
    zyn::IRenderTerrainInstance* instance = device->CreateRenderTerrainInstance(terrain);
    if (instance != nullptr) {
      auto* model = new zyn::CapturedModel;
      zyn::Matrix camera;
      camera.SetIdentity();
      model->SetProjection(camera, 1.0f, 1.0f, 10000.0f, 0);
      const auto* nodes = static_cast<const uint8_t*>(terrain->GetNodeArray());
      for (uint32_t n = 0; n < terrain->GetNodeCount(); ++n) {
        instance->CaptureNode(model, nodes + n * zyn::kTerrainNodeBytes);
      }
      instance->EndCapture(model);
      model->Release();
      instance->Draw(zyn::TerrainDrawArgs{});
      zyn::test::TerrainDrawableLog scene;
      zyn::PCDX11TerrainDrawRequest request{};
      request.terrain = terrain;
      request.instance = static_cast<zyn::CommonRenderTerrainInstance*>(instance);
      request.scene = &scene;
      request.passWord = 0xFFFFFFFF;
      request.transform.SetIdentity();
      if ((input[0] & 0x80) != 0) request.transform.m[0][0] = -1.0f;
      builder.Build(request, device, nullptr, input[0] & 0x40 ? zyn::PCDX11TerrainDrawBuilder::kSceneExclusionChoice : 0);
      zyn::MaterialSetup::Invalidate();
      for (const zyn::test::TerrainDrawableLog::Added& added : scene.added) {
        for (uint32_t set : {1u, 4u}) {
          zyn::RenderDrawFunction draw = device->GetDrawFunction(device->GetTerrainDrawableType(), set);
          draw(set, added.drawable, nullptr);
        }
      }
      zyn::MaterialSetup::Invalidate();
    }
    device->EndFrame();
    device->WaitForIdle();
    if (instance != nullptr) instance->Release();
  }
  terrain->Release();
  // The recording context logs every call: a run keeps only its own.
  device->GetManager()->GetImmediateContext()->ClearLog();
  return 0;
}
