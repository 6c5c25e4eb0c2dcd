// 5,000 model drawables over 40 materials, each drawn in pass 1 (sorted by material) and in
// pass 7 (the shadow casters) through its pass routine (the materials' apply operations, the
// material state cache, the state manager, its groups' buffers and draw) on the recording device, beside the same draws with both
// caches bypassed (every state set for every draw). Counters: draws, device calls issued,
// materials that fell back to the error data (0), and the render states, shaders and
// textures both leave on the device that agree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/States9.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace {

using namespace zyn;
namespace d3d = platform::d3d;

// Divides evenly by kMaterials, so each material gets a run of exactly 125 drawables.
constexpr uint32_t kDrawables = 5000;
constexpr uint32_t kMaterials = 40;
constexpr uint32_t kWindow = 1;
constexpr uint32_t kVertexLibrary = 1;
constexpr uint32_t kPixelLibrary = 2;
constexpr uint32_t kFirstTexture = 10;
constexpr uint32_t kTextures = 3;
constexpr uint32_t kTrianglesPerDraw = 64;
constexpr uint32_t kVerticesPerDraw = 96;
constexpr uint32_t kVertexStride = 32;  // built-in format 0
constexpr uint32_t kForwardPass = 1;
constexpr uint32_t kCasterPass = 7;
// Blend set-ups the materials cycle through: opaque, alpha-tested, blended.
constexpr uint32_t kBlendWords[] = {0x07010010, 0x06010010, 0x06540541, 0x07010010};
constexpr uint32_t kSamplerCount = 16;

enum class Path { Cached, Bypassed };

/// The recording device's final state that both paths must agree on.
struct DeviceState {
  // Indexed by render state number from 0 up to kRenderStates9 - 1, so equal positions in two
  // captures mean the same state.
  std::vector<uint32_t> renderStates;
  // Shaders and textures are compared by address and not owned here, so two captures are
  // comparable only when both come from the same Scene.
  d3d::Shader9* vertex = nullptr;
  d3d::Shader9* pixel = nullptr;
  std::vector<d3d::Texture9*> textures;
};

// Owns the whole set-up for one benchmark run: the constructor builds device, materials, instances
// and drawables, DrawFrame replays them down either path, and Capture and DeviceCalls read the
// results back from the device. It works on the process-wide D3D system and common render device,
// so two Scenes must not be alive at once.
class Scene {
 public:
  Scene() {
    d3d::ResetD3DSystem();
    CreateD3D9CommonRenderDevice(kWindow, 1280, 720);
    device_ = GetPCRenderDevice();
    std::string reason;
    device_->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason);
    materials_ = &device_->GetMaterials();
    states_ = GetPCDeviceManager()->GetStateManager();
    d3d_ = GetPCDeviceManager()->GetDevice();
    // The state manager is handed the address of a member, so the destructor clears it again
    // before depth_ goes away.
    states_->SetDepthBuffer(&depth_);
    format_ = device_->GetBuiltInFormat(0);
    const StreamRequestEntry entries[] = {
        {VertexDecl::SemanticId("Position"), StreamRequestEntry::kAutoOffset, 2, 0, {0, 0, 0, 0}},
        {VertexDecl::SemanticId("Color1"), StreamRequestEntry::kAutoOffset, 4, 0, {1, 1, 1, 1}},
        {VertexDecl::SemanticId("Texcoord1"), StreamRequestEntry::kAutoOffset, 1, 0, {0, 0, 0, 0}}};
    // One request serves every pass record of every material, so it is freed once, after the
    // materials are released.
    request_ = StreamRequestDecl::Create(entries, 3, 0);

    // Maps a section type and id to a live resource. The packed materials name their libraries and
    // textures by these ids, so the map has to be filled before any material section is placed.
    test::PlacedResources resources;
    resources[{packer::kShaderLibSectionType, kVertexLibrary}] = materials_->GetLibrary(PCBuiltInLibraryRole::ErrorVertex);
    resources[{packer::kShaderLibSectionType, kPixelLibrary}] = materials_->GetLibrary(PCBuiltInLibraryRole::Pixel2);
    const PCBuiltInTexture textures[kTextures] = {PCBuiltInTexture::White, PCBuiltInTexture::Black,
                                                  PCBuiltInTexture::Grey};
    for (uint32_t i = 0; i < kTextures; ++i) {
      const RenderResource* texture = device_->GetBuiltInTexture(textures[i]);
      resources[{packer::kTextureResourceSectionType, kFirstTexture + i}] = texture;
    }
    for (uint32_t m = 0; m < kMaterials; ++m) {
      packer::MaterialSource source;
      source.id = 1000 + m;
      source.name = "bench" + std::to_string(m);
      // Cycles through the four words: material 5 takes entry 1, material 6 entry 2.
      source.blendWord = kBlendWords[m % std::size(kBlendWords)];
      source.translucency = 2;
      for (const uint32_t kind : {0u, 1u, 4u}) {
        packer::MaterialPassSource pass;
        pass.kind = kind;
        pass.vertex = kVertexLibrary;
        pass.pixel = kPixelLibrary;
        for (uint32_t t = 0; t < 2; ++t) {
          packer::MaterialTextureSource binding;
          // Rotates the three textures so that neighbouring materials differ in both slots:
          // material 0 binds ids 10 and 11, material 1 binds 11 and 12, material 2 binds 12 and
          // 10.
          binding.texture = kFirstTexture + (m + t) % kTextures;
          binding.slot = static_cast<uint8_t>(t);
          binding.filter = 256;
          pass.pixelStage.textures.push_back(binding);
        }
        // The values depend on m, so constants also change from one material to the next: material
        // 3 has eight pixel constants of 3.5 and four vertex constants of 0.75.
        pass.pixelStage.constants.assign(8, 0.5f + static_cast<float>(m));
        pass.vertexStage.constants.assign(4, 0.25f * static_cast<float>(m));
        source.passes.push_back(pass);
      }
      const packer::SectionFileSection section = packer::WriteMaterialSection(source);
      void* block = test::PlaceMaterialSection(section, resources);
      auto* material = static_cast<PCMaterial*>(device_->CreateMaterial());
      material->SetData(block, static_cast<uint32_t>(section.data.size()));
      for (uint32_t slot = 0; slot < kMaterialPassCount; ++slot) {
        // Slots for which the material has no pass record return null and are skipped. The
        // accessor hands out const records, hence the cast needed to fill in the stream inputs.
        if (auto* record = const_cast<MaterialPassRecord*>(material->GetPassRecord(slot))) {
          record->inputs[0] = request_;
          record->inputs[1] = request_;
        }
      }
      materials.push_back(material);
    }
    // Sized once, before the drawables take addresses of its elements. Growing this vector later
    // would leave their material pointers dangling.
    instances.resize(kDrawables);
    // Integer division forms the runs: i = 124 gives 4960 / 5000 = 0 and i = 125 gives 1. The
    // largest product, 4999 * 40 = 199,960, is far inside 32 bits.
    for (uint32_t i = 0; i < kDrawables; ++i) {
      // Pass 1's sort puts a material's drawables together.
      instances[i].Init(materials[i * kMaterials / kDrawables]);
      // Drawables 0, 7, 14 and so on are two-sided, so the flag also changes inside a material's
      // run, not just between materials.
      instances[i].flags = (i % 7 == 0) ? kMaterialInstanceTwoSided : 0;
    }
    // One frame holds the drawables' vertices; every drawable draws one group of the quad list.
    device_->BeginFrame(1.0f / 30.0f);
    // The vertex buffer object is built in the arena of the frame just begun, with placement new,
    // and is never deleted here. That frame stays open until the destructor, because all measured
    // draws go through this pointer.
    void* memory = TakeArenaBytes(*device_->GetCurrentFrameArena(), sizeof(PCDynamicVertexBuffer));
    mesh_.vertices = new (memory) PCDynamicVertexBuffer(device_->GetCurrentVertexPool(), kVertexStride, kVerticesPerDraw);
    mesh_.indices = device_->GetQuadIndexBuffer();
    mesh_.format = format_;
    mesh_.declaration = device_->GetBuiltInDeclaration(0);
    group_ = PCPrimitiveGroup{0, kTrianglesPerDraw, 0, 0};
    drawables_.resize(kDrawables);
    // All drawables share one mesh and one primitive group and differ only in their material
    // instance, so what changes between draws comes from the materials and the two-sided flag.
    for (uint32_t i = 0; i < kDrawables; ++i) {
      PCModelDrawable& drawable = drawables_[i];
      drawable.type = static_cast<uint16_t>(device_->GetDrawableTypes().model);
      drawable.device = device_;
      drawable.mesh = &mesh_;
      drawable.firstGroup = &group_;
      drawable.material = &instances[i];
      drawable.primitiveWord = kTrianglesPerDraw << PCModelDrawable::kPrimitiveCountShift;
    }
  }
  // Order matters: the frame ends first, the materials go before the request their pass records
  // point to, and the depth buffer is detached while the state manager still exists. The device
  // and the D3D system go last.
  ~Scene() {
    device_->EndFrame();
    for (PCMaterial* material : materials) material->Release();
    StreamRequestDecl::Free(request_);
    states_->SetDepthBuffer(nullptr);
    DestroyD3D9CommonRenderDevice();
    d3d::ResetD3DSystem();
  }

  /// Both passes of every drawable; returns the draws made.
  uint32_t DrawFrame(Path path) {
    uint32_t draws = 0;
    for (const uint32_t pass : {kForwardPass, kCasterPass}) {
      // Starts each pass without a predecessor, so the first shadow-caster draw is not handed the
      // last drawable of pass 1.
      const PCModelDrawable* previous = nullptr;
      for (PCModelDrawable& drawable : drawables_) {
        // Both caches are emptied and the predecessor dropped before every single draw, so nothing
        // carries over from the one before. The cost of these resets is part of the bypassed
        // path's measured time.
        if (path == Path::Bypassed) {
          materials_->ResetCache();
          states_->ForgetCachedState();
          previous = nullptr;
        }
        drawable.DrawInPass(pass, previous);
        previous = &drawable;
        ++draws;
      }
    }
    return draws;
  }
  // Reads the values from the device rather than from either cache, so a cache that wrongly
  // skipped a call would show up as a disagreement.
  DeviceState Capture() const {
    DeviceState state;
    for (uint32_t s = 0; s < kRenderStates9; ++s) state.renderStates.push_back(d3d_->GetRenderState(s));
    state.vertex = d3d_->GetVertexShader();
    state.pixel = d3d_->GetPixelShader();
    for (uint32_t s = 0; s < kSamplerCount; ++s) state.textures.push_back(d3d_->GetTexture(s));
    return state;
  }
  d3d::Device9* Device() const { return d3d_; }
  /// Every call of every kind since the log was cleared.
  size_t DeviceCalls() const {
    size_t calls = 0;
    for (int call = 0; call < d3d::kCall9Count; ++call) calls += d3d_->CountCalls(static_cast<d3d::Call9>(call));
    return calls;
  }

  std::vector<PCMaterial*> materials;
  std::vector<MaterialInstance> instances;

 private:
  PCRenderDevice* device_ = nullptr;
  PCDeviceMaterials* materials_ = nullptr;
  PCStateManager* states_ = nullptr;
  d3d::Device9* d3d_ = nullptr;
  PCBoundDepthBuffer depth_{};
  const VertexDecl* format_ = nullptr;
  StreamRequestDecl* request_ = nullptr;
  PCModelMesh mesh_;
  PCPrimitiveGroup group_;
  std::vector<PCModelDrawable> drawables_;
};

// Walks the lengths of a and indexes b with them, so b must be at least as long. Two results of
// Capture meet this, as their sizes come from the same constants.
uint32_t AgreeingStates(const DeviceState& a, const DeviceState& b) {
  uint32_t agree = (a.vertex == b.vertex ? 1u : 0u) + (a.pixel == b.pixel ? 1u : 0u);
  for (size_t i = 0; i < a.renderStates.size(); ++i) agree += a.renderStates[i] == b.renderStates[i] ? 1u : 0u;
  for (size_t i = 0; i < a.textures.size(); ++i) agree += a.textures[i] == b.textures[i] ? 1u : 0u;
  return agree;
}

// Both paths run on one Scene, which makes the captured pointers comparable. The opposite path
// draws one untimed frame first, so the measured path starts from the device state that frame
// left.
void Run(benchmark::State& state, Path path) {
  Scene scene;
  // The other path's final state, for the agreement counter.
  scene.DrawFrame(path == Path::Cached ? Path::Bypassed : Path::Cached);
  const DeviceState other = scene.Capture();
  uint32_t draws = 0;
  size_t calls = 0;
  for (auto _ : state) {
    // Clearing the log in each iteration makes the call count that of one frame, however many
    // iterations run. The clearing and counting fall inside the timed loop on both paths alike.
    scene.Device()->ClearCalls();
    draws = scene.DrawFrame(path);
    calls = scene.DeviceCalls();
    benchmark::DoNotOptimize(calls);
  }
  const DeviceState mine = scene.Capture();
  uint32_t fallbacks = 0;
  for (const PCMaterial* material : scene.materials) fallbacks += material->UsesErrorData() ? 1u : 0u;
  state.counters["draws"] = draws;
  state.counters["error_materials"] = fallbacks;
  state.counters["device_calls"] = static_cast<double>(calls);
  state.counters["agreeing_states"] = AgreeingStates(mine, other);
  // The 2 stands for the vertex and pixel shader, which AgreeingStates counts as well; full
  // agreement therefore makes both counters equal.
  state.counters["compared_states"] = static_cast<double>(mine.renderStates.size() + mine.textures.size() + 2);
}

void BM_MaterialDrawStates(benchmark::State& state) { Run(state, Path::Cached); }
void BM_MaterialDrawStatesEveryStateSet(benchmark::State& state) { Run(state, Path::Bypassed); }

}  // namespace

BENCHMARK(BM_MaterialDrawStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialDrawStatesEveryStateSet)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
