#pragma once
// The cover-entry markup query: the markup a cover point offers an NPC to enter it along,
// with the frame the entry ends in and whether the NPC stands there. The markup layer's
// answer is installed over the markup manager; the least one knows no entry markup, so every
// cover entry is turned into procedurally.
//
//   zyn::Matrix frame; uint8_t standing = 0;
//   if (GetCoverEntryMarkups().CoverEntryMarkup(&point, npc.instance, &frame, &standing)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct CoverPoint;
}  // namespace zyn

class CoverEntryMarkups {
 public:
  virtual ~CoverEntryMarkups() = default;
  /// The entry markup's frame and stance byte; false when there is none or an argument is
  /// missing (the outs then untouched).
  virtual bool CoverEntryMarkup(const zyn::CoverPoint* point, const zyn::Instance* npc, zyn::Matrix* frame,
                                uint8_t* standing) = 0;
};

class LeastCoverEntryMarkups final : public CoverEntryMarkups {
 public:
  bool CoverEntryMarkup(const zyn::CoverPoint*, const zyn::Instance*, zyn::Matrix*, uint8_t*) override { return false; }
};

zyn::ServiceSlot<CoverEntryMarkups>& CoverEntryMarkupsSlot();
/// The query in force; never null.
inline CoverEntryMarkups& GetCoverEntryMarkups() { return CoverEntryMarkupsSlot().Get(); }
