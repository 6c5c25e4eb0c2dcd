// Light resource data: the writer's record of each light type (animated, projecting,
// wobbling, casting shadows) overwritten by the input's (offset, word) pairs, words with the
// top bit set relocated into the record's block, then made into a light resource and a light
// whose frame takes a falloff row, a draw record, constants, shadow casters and light sets.
// No crash, no hang, no read outside the block (a flicker curve that leaves it is none).
//
//   cmake --build build/fuzz --target fuzz_light_resource
//   build/fuzz/fuzz/fuzz_light_resource -max_total_time=120 -timeout=10 -detect_leaks=0 /tmp/corpus-lights

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11LightResource.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/lights/PCDX11ShadowAtlasLayout.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/units/LightResourceWriter.h"

namespace {

constexpr uint32_t kArenaBytes = 1u << 18;
constexpr size_t kPairBytes = 8;
constexpr uint32_t kLights = 3;

packer::LightResourceSource Source(uint8_t pick) {
  packer::LightResourceSource source;
  source.type = pick % 7;
  source.flickerAnimated = (pick & 8) != 0 ? 1 : 0;
  source.flickerRandomPhase = (pick & 16) != 0 ? 1 : 0;
  source.flickerPeriod = 0.5f;
  source.hasProjector = (pick & 32) != 0 ? 1 : 0;
  source.projectorTexture = source.hasProjector != 0 ? 0x1000u : 0u;
  source.castsShadows = 1;
  source.wobble = (pick & 64) != 0 ? 1 : 0;
  source.rotation[2][1] = 90.0f;
  source.rotation[2][2] = 1.0f;
  source.positionWobble[0][0] = 2.0f;
  return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t curveWord = fuzz::LowBlock::kAddressMark | packer::kLightResourceCurveOffset;
  std::vector<uint8_t> bytes = packer::WriteLightResource(Source(data[0]), curveWord);
  for (size_t at = 2; at + kPairBytes <= size; at += kPairBytes) {
    uint32_t offset, word;
    std::memcpy(&offset, data + at, sizeof offset);
    std::memcpy(&word, data + at + 4, sizeof word);
    offset %= static_cast<uint32_t>(bytes.size() - sizeof word + 1);
    std::memcpy(bytes.data() + offset, &word, sizeof word);
  }
  // The record's size as its section gives it: at most the block, maybe less.
  const auto recordSize = static_cast<uint32_t>(bytes.size() - (data[1] % 2 == 0 ? 0 : data[1]));
  fuzz::LowBlock block(bytes.data(), bytes.size());
  block.RelocateMarkedWords(bytes.size());

  auto manager = std::make_unique<zyn::PCDX11LightManager>();
  zyn::LinearArena arena(kArenaBytes, 0, 0, nullptr, "fuzz lights", 0);
  zyn::PCDX11LightResource* resource = zyn::NewPCDX11LightResource(block.get(), recordSize);
  if (resource == nullptr) return 0;
  zyn::PCDX11RenderLight* lights[kLights];
  for (uint32_t i = 0; i < kLights; ++i) {
    lights[i] = new zyn::PCDX11RenderLight(resource);
    lights[i]->SetLocalShadowCasting((data[1] >> i & 1) != 0);
    lights[i]->ApplyResourceParams(0xF);
  }
  manager->BeginFrame(&arena, static_cast<uint32_t>(data[1]) * 977u, (data[0] & 128) != 0);
  manager->SetCurrentLights(lights, kLights, lights, 1, zyn::kAllCasterBits);
  for (uint32_t i = 0; i < kLights; ++i) {
    zyn::LightDrawRecord* record = lights[i]->CreateDrawRecord(*manager, arena, data[1], true);
    if (record != nullptr) lights[i]->CreateConstants(*manager, arena);
  }
  manager->AddShadowCaster(reinterpret_cast<zyn::IRenderDrawable*>(manager.get()), 0xF);
  manager->PushLightState(false);
  manager->AddShadowCaster(reinterpret_cast<zyn::IRenderDrawable*>(&arena), 0x3);
  manager->PopLightState(false);
  manager->GetLightSet(lights, kLights, false, false, arena);
  manager->GetLightSet(lights, kLights, true, true, arena);
  zyn::ShadowViewRequest views[kLights];
  for (uint32_t i = 0; i < kLights; ++i) {
    if (const zyn::LightDrawRecord* record = lights[i]->GetDrawRecord()) {
      views[i].range = record->range;
      views[i].coneAngle = record->outerAngle;
      views[i].resolution = 64u << (data[0] % 6);
    }
  }
  zyn::ShadowAtlasPlacement placement;
  zyn::PlaceShadowViews(views, kLights, zyn::ShadowAtlasOptions{}, &placement);
  zyn::AllocateAtlasSquares(placement);
  manager->EndFrame();
  for (zyn::PCDX11RenderLight* light : lights) light->Release();
  resource->Release();
  return 0;
}
