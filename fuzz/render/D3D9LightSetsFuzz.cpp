// Direct3D 9 light bookkeeping over records the input describes: the frame list and light-table
// slots, light sets interned from index lists the input picks (flavour and flags too), each set
// applied to the recording device's light slots, and the shadow atlas admitting the records
// for a view whose sizes the input gives. No crash, no hang, no access outside the records;
// sets hold at most 16 sorted records, the atlas at most 16 tiles within its texel budget.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/dx9/lights/PCLightSetBinder.h"
#include "engine/render/dx9/lights/PCLightSets.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "fuzz/render/D3D9FuzzManager.h"

namespace {

// A record's bytes are the kind, the resolution, a shared shift and face-count byte, a flag byte,
// then three floats; bytes 5 to 7 serve twice, as part of the range and as the position.
constexpr size_t kRecordBytes = 16;
constexpr uint32_t kMaxRecords = 64;
constexpr uint32_t kArenaBytes = 1u << 16;
constexpr uint32_t kParameterRegisters = 6;

float Float(const uint8_t* bytes) {
  float value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyn::PCDeviceManager* manager = D3D9FuzzManager();
  if (manager == nullptr || size < 4) return 0;
  static zyn::Vector4 parameters[kParameterRegisters] = {};
  // Bounded by the input as well as by the limit: with 40 bytes and a first byte of 10, (40 - 4) /
  // 16 leaves 2 records. This also keeps the pick size below from wrapping.
  const uint32_t recordCount = std::min<uint32_t>(data[0] % (kMaxRecords + 1), static_cast<uint32_t>((size - 4) / kRecordBytes));
  // Sized once and never grown, because the frame and the picked lists are given addresses of its
  // elements.
  std::vector<zyn::LightFrameRecord> records(recordCount);
  zyn::PCLightFrame frame;
  std::vector<int32_t> slots(recordCount, zyn::kNoLightTableSlot);
  for (uint32_t i = 0; i < recordCount; ++i) {
    const uint8_t* bytes = data + 4 + i * kRecordBytes;
    zyn::LightFrameRecord& record = records[i];
    record.kind = static_cast<zyn::LightKind>(bytes[0] % 3);
    // The low three bits of byte 2 shift byte 1, giving 0 to 32640 (255 << 7), and its top four
    // bits give 0 to 15 faces.
    record.shadowResolution = static_cast<uint32_t>(bytes[1]) << (bytes[2] % 8);
    record.faceCount = bytes[2] >> 4;
    record.shadowLod = (bytes[3] & 1) != 0;
    record.usedByLightSet = (bytes[3] & 2) != 0;
    record.hasCasters = (bytes[3] & 4) != 0;
    // Raw bits, so NaN, infinities and negative values get through.
    record.range = Float(bytes + 4);
    record.spotAngle = Float(bytes + 8);
    record.lodDistances[0] = Float(bytes + 12);
    record.lodDistances[1] = record.lodDistances[0] * 2.0f;
    record.lodDistances[2] = record.lodDistances[0] * 4.0f;
    record.position = zyn::Vector4{bytes[5] * 1.0f, bytes[6] * 1.0f, bytes[7] * 1.0f, 1.0f};
    record.direction = zyn::Vector4{1.0f, 0.0f, 0.0f, 0.0f};
    record.spotNearOffset = Float(bytes + 8) * 0.5f;
    record.parameters = parameters;
    frame.TakeTableSlot(&slots[i]);
    frame.AddRecord(&record);
  }

  zyn::LinearArena arena(kArenaBytes, 0, 0, nullptr, "LightFuzz", 0);
  zyn::PCLightSets sets;
  zyn::PCLightSetBinder binder;
  zyn::PCMaterialDeviceStates stages(manager->GetStateManager(), nullptr);
  const uint8_t* picks = data + 4 + recordCount * kRecordBytes;
  const size_t pickBytes = size - 4 - recordCount * kRecordBytes;
  // A set is a count byte, a flag byte and up to 19 index bytes. With 4 records, the bytes 3, 0,
  // 5, 5, 9 pick record 1 three times, so duplicates reach Intern. The two header bytes are
  // consumed even when there are no records, so the loop still ends.
  for (size_t at = 0; at + 2 <= pickBytes;) {
    const uint32_t count = picks[at] % 20;
    const uint8_t flags = picks[at + 1];
    at += 2;
    zyn::LightFrameRecord* chosen[20];
    uint32_t taken = 0;
    for (; taken < count && at < pickBytes && recordCount > 0; ++taken, ++at) {
      chosen[taken] = &records[picks[at] % recordCount];
    }
    const zyn::LightSet* set = sets.Intern(chosen, taken, flags & 1, flags, arena);
    if (set == nullptr) break;
    if (set->count > zyn::kMaxLightSetLights) abort();
    if ((set->flags & zyn::kLightSetKeepOrder) == 0) {
      for (uint32_t i = 1; i < set->count; ++i) {
        // Only a descending pair fails, so equal neighbours pass. std::less gives a total order
        // over pointers.
        if (std::less<const zyn::LightFrameRecord*>()(set->Records()[i], set->Records()[i - 1])) abort();
      }
    }
    binder.Apply(set, stages, *manager->GetStateManager());
  }

  zyn::PCShadowAtlasRequests atlas;
  // Both sizes are multiples of 16 from 0 to 4080, so an empty view is tried too.
  atlas.Reset(data[1] * 16u, data[2] * 16u);
  std::vector<zyn::LightFrameRecord*> list;
  // Gathered before the frame is cleared below.
  for (uint32_t i = 0; i < frame.GetRecordCount(); ++i) list.push_back(frame.GetRecord(i));
  atlas.Admit(list.data(), static_cast<uint32_t>(list.size()), zyn::Vector4{data[3] * 4.0f, 0.0f, 0.0f, 1.0f});
  if (atlas.GetTileCount() > zyn::kShadowAtlasTiles) abort();
  if (atlas.GetBudget() > uint64_t{zyn::kShadowAtlasWidth} * zyn::kShadowAtlasHeight) abort();
  frame.Clear();
  return 0;
}
