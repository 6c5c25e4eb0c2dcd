// Terrain-block data from the packer's writer (the harbour quay's block, or a small block with
// a limit record, picked by the input's first byte), with the input from its fourth byte on
// as (offset, word) edits written over the block, then relocated as the section loader would
// and resolved on the recording Direct3D 9 device; an accepted block is walked for a view
// whose node flags, light masks, LOD weights, mirroring, reflection and light-pass choices
// come from the input's second and third bytes, with a spot light that casts shadows, and
// every drawable made is drawn in the lowest pass of its mask: no crash, no hang, no access
// outside the block, no call the device refuses.
//   cmake --build build/fuzz --target fuzz_d3d9_terrain
//   build/fuzz/fuzz/fuzz_d3d9_terrain -max_total_time=120 -timeout=10 -rss_limit_mb=4096 -detect_leaks=0

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/terrain/PCTerrainView.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/resources/RenderResources.h"
#include "fuzz/render/FuzzBlockFixups.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx9/D3D9TerrainPassLog.h"
#include "tests/engine/render/dx9/LoadedMaterials.h"
#include "tests/support/QuayTerrainSource.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace {

constexpr size_t kFirstEdit = 3;
constexpr uint32_t kBlockKinds = 2;
constexpr uint32_t kViewNodes = 64;
constexpr uint32_t kMaterialCastsShadows = 0x40000000;

struct FuzzDevice {
  zyn::PCRenderDevice* device = nullptr;
  zyn::PCMaterial* material = nullptr;
};

/// The device and a lit, shadow-casting material, made once and kept for the process.
const FuzzDevice& Device() {
  static const FuzzDevice fuzz = [] {
    platform::d3d::ResetD3DSystem();
    FuzzDevice made;
    if (zyn::CreateD3D9CommonRenderDevice(1, 640, 360) == nullptr) return made;
    made.device = zyn::GetPCRenderDevice();
    std::string reason;
    if (!made.device->CreateBuiltInShaderTables(zyn::BuiltInShaderSectionBytes(), &reason)) return FuzzDevice{};
    auto* materials = new zyn::test::LoadedMaterials(made.device);
    packer::MaterialSource source = zyn::test::LoadedMaterials::Source();
    zyn::test::LoadedMaterials::PassOf(source, zyn::kMaterialSlotTwoFlagsSlot).mode =
        zyn::kMaterialLit | zyn::kMaterialReadsSharedBlock | zyn::kMaterialDrawFlag;
    source.flagsB = kMaterialCastsShadows;
    made.material = materials->Make(source);
    return made;
  }();
  return fuzz;
}

const packer::TerrainBlockData& Written(uint32_t kind) {
  static const std::array<packer::TerrainBlockData, kBlockKinds> blocks = [] {
    packer::TerrainBlockSource small;
    std::string problem;
    for (const char* line : {"material 9600", "buffer", "group 0 0", "group 0 0 2", "group 0 0 0x66",
                             "node 0 0 0 50 50 5 1", "quad 0 0 0 10 10 0", "quad 1 10 0 20 10 0",
                             "node 0 0 0 20 20 5 0", "quad 2 20 0 30 10 0", "quad 0 30 0 40 10 0", "layer 2 0"}) {
      packer::ReadTerrainBlockLine(line, &small, &problem);
    }
    small.nodes[1].batches[0].lodLevel = 1;
    return std::array<packer::TerrainBlockData, kBlockKinds>{packer::WriteTerrainBlock(zyn::test::QuayTerrainSource()),
                                                             packer::WriteTerrainBlock(small)};
  }();
  return blocks[kind % kBlockKinds];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < kFirstEdit) return 0;
  const FuzzDevice& fuzz = Device();
  if (fuzz.device == nullptr || fuzz.material == nullptr) return 0;
  zyn::PCRenderDevice* device = fuzz.device;
  zyn::PCDeviceManager* manager = device->GetManager();
  // A block the check accepts never makes the device refuse a call (a refused vertex format
  // took the device down with the block once).
  const uint32_t errorsBefore = manager->GetDeviceErrors();
  const packer::TerrainBlockData& data = Written(input[0]);
  std::vector<uint8_t> bytes = data.bytes;
  ApplyWordEdits(bytes, input, size, kFirstEdit);
  const auto blockSize = static_cast<uint32_t>(bytes.size());
  device->BeginFrame(1.0f / 30.0f);
  auto* terrain =
      static_cast<zyn::PCRenderTerrain*>(device->CreateRenderResource(zyn::kRenderResourceTerrain, blockSize));
  terrain->Fill(bytes.data(), blockSize, 0);
  auto* block = static_cast<uint8_t*>(terrain->GetData());
  RelocateInternalPointers(block, blockSize, data.relocations);
  FillPointedTable(block, blockSize, offsetof(zyn::TerrainBlockPrefix, textures), nullptr);
  FillPointedTable(block, blockSize, offsetof(zyn::TerrainBlockPrefix, materials),
                   static_cast<zyn::Material*>(fuzz.material));
  terrain->Construct();

  const uint8_t nodeBits = input[1];
  const uint8_t viewBits = input[2];
  std::array<zyn::PCTerrainNodeView, kViewNodes> nodes{};
  for (uint32_t n = 0; n < kViewNodes; ++n) {
    const uint32_t bit = 1u << (n % 8);
    nodes[n].flags = ((nodeBits & bit) != 0 ? zyn::PCTerrainNodeView::kVisible : 0) |
                     ((viewBits & 1) != 0 ? zyn::PCTerrainNodeView::kNear : 0);
    nodes[n].splitWord = static_cast<uint32_t>(nodeBits) << 24;
    if ((viewBits & 2) != 0 || (nodeBits & bit) == 0) nodes[n].lightMasks[n % 2] = uint64_t{1} << (n % 2);
  }
  // Light sets keep their records in 32-bit data words: the records live on the heap.
  constexpr uint32_t kLights = 2;
  const auto records = std::make_unique<zyn::LightFrameRecord[]>(kLights);
  records[1].kind = zyn::LightKind::Directional;
  zyn::test::D3D9TerrainPassLog scene;
  // The spot light takes its own pass lists (the casters' pass) when the view draws light passes.
  zyn::PassDrawableLists* lightPasses =
      (viewBits & 0x80) != 0 ? device->MakeLightPassLists(records[0], device->GetLightPassMask()) : nullptr;
  const zyn::PCTerrainViewLight lights[2] = {{&records[0], 0xF, lightPasses}, {&records[1], 0x3, nullptr}};
  // Up to three LOD levels past the first, as many as the view bits can name.
  const float weights[] = {0.5f, 0.0f, 0.25f};
  zyn::PCTerrainView view;
  view.nodes = nodes.data();
  view.nodeCount = (viewBits & 4) != 0 ? kViewNodes : 2;
  view.lightOnly = (viewBits & 8) != 0;
  view.passListFlags = (viewBits & 0x10) != 0 ? zyn::PCTerrainView::kReflectionFlag : 0;
  view.noFarDistance = (viewBits & 0x20) != 0;
  view.lodWeights = weights;
  view.lodWeightCount = (viewBits >> 6) & 3;
  view.viewMatrix.SetIdentity();
  if ((viewBits & 0x40) != 0) view.viewMatrix.m[1][1] = -1.0f;
  view.viewPassMask = 0xFFFF;
  view.sortedPassMask = (viewBits & 0x80) != 0 ? 0x408 : 0;
  view.lightPassMask = lightPasses != nullptr ? lightPasses->mask : 0;
  view.lights = lights;
  view.lightCount = 2;
  view.lightManager = &device->GetLightManager();
  view.scene = &scene;
  zyn::PCRenderTerrain::BuildViewDrawables(terrain, view);
  // The drawables draw inside the manager's rendering section, as the frame's do: a device
  // error there (a declaration the device refuses) waits for the section's end.
  manager->SetInFrame(true);
  for (const auto& added : scene.added) {
    if (added.mask != 0) added.drawable->DrawInPass(static_cast<uint32_t>(__builtin_ctz(added.mask)));
  }
  if (lightPasses != nullptr) {
    for (const zyn::PassNode* node = lightPasses->BucketOf(7).head; node != nullptr; node = node->next) {
      static_cast<zyn::PCTerrainDrawable*>(node->drawable)->DrawInPass(7);
    }
  }
  for (const zyn::LightFrameRecord& record : std::span(records.get(), kLights)) {
    for (const zyn::ShadowCasterList& list : record.casters) {
      for (const auto* node = list.head; node != nullptr; node = node->next) {
        static_cast<zyn::PCTerrainDrawable*>(node->drawable)->DrawInPass(7);
      }
    }
  }
  manager->SetInFrame(false);
  terrain->Release();
  device->EndFrame();
  if (manager->GetDeviceErrors() != errorsBefore) __builtin_trap();
  return 0;
}
