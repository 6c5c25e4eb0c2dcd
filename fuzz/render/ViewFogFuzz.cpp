// Arbitrary lighting-zone fog blocks through a view: the input is cut into 548-byte records
// (a weight byte, a height byte, two control bytes, then the 544-byte block as a unit stores
// it); each is added to the view's fog as a zone's contribution, the last one also placed as
// an NLHFog layer, and the view's fog is then normalised, mixed and handed on as the scene's
// record. No crash, no read outside the records, and the sums stay within their limits.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/render/GameRenderView.h"
#include "game/render/ViewFog.h"

namespace {

constexpr size_t kRecordBytes = 4 + sizeof(zyn::FogBlock);
constexpr size_t kMaxRecords = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zyn::GameRenderView view;
  view.ClearFog();
  view.fogRange = {};
  view.overrides.Reset();
  const size_t records = size / kRecordBytes < kMaxRecords ? size / kRecordBytes : kMaxRecords;
  for (size_t i = 0; i < records; ++i) {
    const uint8_t* record = data + i * kRecordBytes;
    zyn::FogBlock fog;
    std::memcpy(&fog, record + 4, sizeof(fog));
    const float weight = static_cast<float>(record[0]) / 128.0f;  // past 1 too
    const zyn::Vector3 origin = {0.0f, 0.0f, static_cast<float>(static_cast<int8_t>(record[1])) * 100.0f, 0.0f};
    zyn::AddFogContribution(view, fog, weight, origin);
    if (i + 1 == records) {
      zyn::GraphicsOverride* layer = view.overrides.Find(zyn::kOverrideNLHFog, record[2] & 3);
      std::memcpy(layer->GetData(), &fog, sizeof(fog));
      layer->active = true;
      layer->weight = zyn::BlendedFloat::At(static_cast<float>(record[3]) / 255.0f);
    }
  }
  for (const zyn::FogHalf& half : view.fog.halves) {
    if (half.a > zyn::kFogDistanceLimit || half.b > zyn::kFogDistanceLimit) std::abort();
    if ((half.colour >> 24) != 0) std::abort();  // accumulation leaves no alpha
  }
  zyn::NormaliseFogHalves(view);
  zyn::MixFogLayers(view, view.overrides.GetLayers(zyn::kOverrideNLHFog), 25.0f);
  const zyn::FogVolume settings = zyn::FogSettingsOf(view);
  if (settings.enabled != 1) std::abort();
  return 0;
}
