// The Direct3D 9 light manager over lights whose 468-byte resources the input overwrites
// (from the light writer's layout: kind, range, intensity, spot angles, colour, falloff,
// shadows), placed by matrices the input gives: frame records and table slots, views with
// their shadow lists, casters by cascade mask, receiver boxes, interned and applied light
// sets, the light table upload and the shadow atlas's admission and binding. No crash, no
// hang, no access outside the records; the atlas keeps at most 16 tiles within its budget.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/lights/LightResourceData.h"
#include "fuzz/render/D3D9FuzzManager.h"

namespace {

constexpr uint32_t kMaxLights = 40;
/// Per light: a kind byte, a flag byte, three position floats, then (offset, byte) edits.
constexpr size_t kLightHeaderBytes = 14;
constexpr uint32_t kEditsPerLight = 8;
constexpr size_t kLightBytes = kLightHeaderBytes + kEditsPerLight * 3;
constexpr uint32_t kArenaBytes = 1u << 18;
constexpr int32_t kShadowsOn = 1;

float Float(const uint8_t* bytes) {
  float value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

zyn::PCLightManager& Manager(zyn::PCDeviceManager* device) {
  static zyn::PCMaterialDeviceStates* stages = new zyn::PCMaterialDeviceStates(device->GetStateManager(), nullptr);
  static zyn::PCLightManager* manager = [&] {
    device->GetSettings()->shadowMode = kShadowsOn;
    return new zyn::PCLightManager(device, stages);
  }();
  return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyn::PCDeviceManager* device = D3D9FuzzManager();
  if (device == nullptr || size < 4) return 0;
  zyn::PCLightManager& manager = Manager(device);
  zyn::LinearArena arena(kArenaBytes, 0, 0, nullptr, "LightManagerFuzz", 0);
  manager.BeginFrame(&arena, data[0] * 100u, (data[1] & 1) != 0);

  const uint32_t count = std::min<uint32_t>(data[1] % (kMaxLights + 1), static_cast<uint32_t>((size - 4) / kLightBytes));
  std::vector<zyn::CommonLightResource*> resources;
  std::vector<zyn::PCRenderLight*> lights;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* bytes = data + 4 + i * kLightBytes;
    uint8_t record[zyn::kLightResourceDataSize] = {};
    const uint32_t kind = bytes[0] % 7;
    std::memcpy(record + zyn::light_data::kType, &kind, sizeof(kind));
    for (uint32_t e = 0; e < kEditsPerLight; ++e) {
      const uint8_t* edit = bytes + kLightHeaderBytes + e * 3;
      const uint32_t offset = (edit[0] | edit[1] << 8) % zyn::kLightResourceDataSize;
      // The flicker curve's address stays out of reach: the resource ignores a curve outside
      // the record, and an address in the record would point anywhere.
      if (offset >= zyn::light_data::kFlickerCurve && offset < zyn::light_data::kFlickerCurve + 4) continue;
      if (offset >= zyn::light_data::kProjectorTexture && offset < zyn::light_data::kProjectorTexture + 4) continue;
      record[offset] = edit[2];
    }
    resources.push_back(zyn::NewCommonLightResource(record, sizeof(record)));
    auto* light = new zyn::PCRenderLight(resources.back(), &manager);
    zyn::Matrix matrix;
    matrix.SetIdentity();
    matrix.m[3][0] = Float(bytes + 2);
    matrix.m[3][1] = Float(bytes + 6);
    matrix.m[3][2] = Float(bytes + 10);
    light->SetMatrix(matrix);
    light->SetLocalShadowCasting((bytes[1] & 1) != 0);
    light->SetFadeOut((bytes[1] & 2) != 0, bytes[1] * 1.0f, bytes[1] * 2.0f, bytes[1] * 4.0f);
    light->SetFade((bytes[1] & 4) != 0, Float(bytes + 2), Float(bytes + 6));
    light->SetShadowResolution(16u << (bytes[1] >> 4));
    lights.push_back(light);
  }

  // Views over runs of the lights, casters by the cascade masks that follow.
  const uint8_t* rest = data + 4 + count * kLightBytes;
  const size_t restBytes = size - 4 - count * kLightBytes;
  for (size_t at = 0; at + 3 <= restBytes; at += 3) {
    const uint32_t first = count != 0 ? rest[at] % count : 0;
    const uint32_t length = count != 0 ? std::min<uint32_t>(rest[at + 1] % (count + 1), count - first) : 0;
    // Odd view bytes open a view of its own records, inside the last one.
    manager.BeginView(lights.data() + first, length, nullptr, 0, at, (rest[at + 1] & 1) == 0);
    manager.AddCasterToShadowLights(nullptr, rest[at + 2]);
    std::vector<zyn::LightFrameRecord*> records;
    for (uint32_t i = first; i < first + length; ++i) {
      if (zyn::LightFrameRecord* record = manager.PrepareFrameRecord(*lights[i])) records.push_back(record);
      lights[i]->AddReceiverBounds(zyn::Vector4{-1.0f, -1.0f, -1.0f, 1.0f},
                                   zyn::Vector4{rest[at] * 1.0f, rest[at + 1] * 1.0f, rest[at + 2] * 1.0f, 1.0f});
    }
    manager.AddToLightLists(nullptr, nullptr, 1u << 7, rest[at + 2], records.data(), static_cast<uint32_t>(records.size()));
    const zyn::LightSet* set =
        manager.InternLightSet(records.data(), static_cast<uint32_t>(records.size()), rest[at] & 1, rest[at + 2]);
    manager.ApplyLightSet(set);
    manager.RenderShadowMaps(rest[at] * 16u, rest[at + 1] * 16u, zyn::Vector4{rest[at + 2] * 4.0f, 0.0f, 0.0f, 1.0f});
    if (manager.GetAtlasRequests().GetTileCount() > zyn::kShadowAtlasTiles) abort();
    if (manager.GetAtlasRequests().GetBudget() > uint64_t{zyn::kShadowAtlasWidth} * zyn::kShadowAtlasHeight) abort();
    if ((rest[at + 2] & 0x80) != 0) manager.PopView();
  }
  manager.UploadLightTable();
  manager.EndFrame();
  for (zyn::PCRenderLight* light : lights) light->Release();
  for (zyn::CommonLightResource* resource : resources) resource->Release();
  return 0;
}
