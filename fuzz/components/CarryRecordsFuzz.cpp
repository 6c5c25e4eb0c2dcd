// The readers of carried objects' loaded records over any bytes: the portable data (with its
// throw data), a gear item's tagged record, family 50's tagged record, the grapple rope's
// tuning record (type 1027), family 50's saved control data ("evControlSaveData") and a
// grapple's launch words. The first input byte picks the reader; an accepted record is
// used as the game uses it (a gear item's counts for every difficulty, the rope tuning with
// player defaults), so a value it lets through that breaks its user is found too.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/instance/components/PortableData.h"
#include "game/components/families/gear/GearRecord.h"
#include "game/components/families/gear/GrappleLaunchWords.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/physics/families/ropes/RopeTuning.h"

namespace {

enum Reader : uint8_t { kPortableData, kGearRecord, kPortableRecord, kRopeTuning, kSavedData, kGrappleLaunch, kReaderCount };

volatile uint32_t g_sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data + 1), size - 1);
  const char* why = nullptr;
  switch (data[0] % kReaderCount) {
    case kPortableData: {
      zyn::PortableData portable;
      if (zyn::ReadPortableData(bytes, &portable, &why)) g_sink += static_cast<uint32_t>(portable.throwData.segmentCount);
      break;
    }
    case kGearRecord: {
      zyn::GearRecord gear;
      if (zyn::ReadGearRecord(bytes, &gear, &why)) {
        for (const int32_t difficulty : {0, 1, 2, 7}) g_sink += static_cast<uint16_t>(zyn::GetGearCountForDifficulty(gear, difficulty));
      }
      break;
    }
    case kPortableRecord: {
      zyn::PortableRecord record;
      if (zyn::ReadPortableRecord(bytes, &record, &why)) {
        g_sink += record.carriedObject;
        // Every entry of both lists is read as the carry code reads them.
        for (uint32_t i = 0; i < record.engagementCount; ++i) {
          uint32_t id;
          std::memcpy(&id, record.engagements + i * zyn::PortableRecord::kEngagementBytes, sizeof id);
          g_sink += id;
        }
        for (uint32_t i = 0; i < record.carryAnimationCount; ++i) {
          uint32_t entry[2];
          std::memcpy(entry, record.carryAnimations + i * zyn::PortableRecord::kCarryAnimationBytes, sizeof entry);
          g_sink += entry[0] + entry[1];
        }
      }
      break;
    }
    case kSavedData: {
      // The saved bytes in a buffer of their own size, so a read past them is caught.
      const zyn::PortableSavedData saved = {static_cast<uint32_t>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
      zyn::PortableSpawnRecord record;
      if (zyn::ReadPortableSpawnRecord(saved, &record)) g_sink += record.stateFlags;
      break;
    }
    case kGrappleLaunch: {
      zyn::GrappleLaunchWords words;
      if (zyn::ReadGrappleLaunchWords(bytes, &words, &why)) {
        g_sink += words.ropeKind + static_cast<uint32_t>(words.launchSpeed > 0.0f);
        for (const int16_t value : words.ropeValues) g_sink += static_cast<uint16_t>(value);
      }
      break;
    }
    default: {
      zyn::RopeTuningRecord record;
      if (zyn::ReadRopeTuningRecord(bytes, &record, &why)) {
        const zyn::RopeTuning tuning = zyn::GetRopeTuning(zyn::RopeTuning{1, 10, 200, 1, 1, 1}, &record);
        g_sink += tuning.maximum > tuning.minimum ? 1u : 0u;
      }
      break;
    }
  }
  return 0;
}
