#pragma once
// The runtime indexes of a relocated unit: which parts' data has arrived, per-IMF-record bit
// sets, and the intros and IMF records of each part as contiguous ranges, plus the intro
// unique ids sorted for a logarithmic lookup. Built once the unit's data is relocated, from
// the unit's intro and IMF lists read in place; the lists come from the unit file and are
// checked against its section first.
//
//   zyn::UnitRecordLists lists{intros, introCount, imfs, imfCount, section, sectionSize};
//   char error[160];
//   std::unique_ptr<zyn::UnitRuntime> runtime = zyn::UnitRuntime::Create(lists, false, error, sizeof error);
//   const zyn::IntroRecord* intro = runtime->FindIntro(lists, uniqueId);
//   zyn::UnitRuntime::PartRange range = runtime->introRange[part + 1];

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitImfRecord.h"

namespace zyn {

/// A unit's intro and IMF lists and the section they must lie in.
struct UnitRecordLists {
  const Ptr32<IntroRecord>* intros = nullptr;
  uint32_t introCount = 0;
  const Ptr32<UnitImfRecord>* imfs = nullptr;
  uint32_t imfCount = 0;
  const uint8_t* section = nullptr;  // the unit's section: every list and record lies within
  uint32_t sectionSize = 0;
};

class UnitRuntime {
 public:
  /// Part slots: index part + 1, so 0 is the default part.
  static constexpr uint32_t kPartSlots = 128;

  struct PartRange {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  /// Builds the indexes and writes each IMF record's bit index. `full` also fills the
  /// loaded-model and collision bit sets. Null with a message in `error` (cut to
  /// `errorSize`) when a list, record or part does not fit the section or the masks.
  static std::unique_ptr<UnitRuntime> Create(const UnitRecordLists& lists, bool full, char* error,
                                             size_t errorSize);

  /// The intro with `uniqueId` from the unit's intro list, or null.
  IntroRecord* FindIntro(const UnitRecordLists& lists, uint32_t uniqueId) const;
  /// Part `part`'s data arrived: its IMF records of drawable models become ready.
  void OnPartDataArrived(const UnitRecordLists& lists, int32_t part);

  /// Tests one bit of a bit set.
  static bool TestBit(const Array<uint32_t>& bits, uint32_t index) {
    return index / 32 < bits.Count() && (bits[index / 32] >> (index % 32) & 1u) != 0;
  }

  uint8_t partLoaded[kPartSlots] = {};
  Array<uint32_t> imfReady;
  Array<uint32_t> imfNamed;
  Array<uint32_t> imfFlagged;
  Array<uint32_t> imfKind2;
  Array<uint32_t> imfHasCollision;
  Array<uint8_t> imfPart;  // part + 1 per IMF record
  PartRange imfRange[kPartSlots];
  Array<uint8_t> introPart;  // part + 1 per intro
  PartRange introRange[kPartSlots];
  uint8_t objectsMarked = 0;
  Array<uint32_t> sortedIntroIds;
  Array<uint16_t> sortedIntroIndex;

  /// Where a movable sub-part's carrier stood at the last frame step; one per sub-part, kept
  /// by the world's per-frame unit step.
  struct CarrierTrack {
    bool seen = false;
    Vector3 last = {};
  };
  std::vector<CarrierTrack> carrierTracks;
};

}  // namespace zyn
