#pragma once
// A walker's velocity-obstacle data, made only when the debug switch asks for velocity obstacles:
// the neighbours as obstacles, the blocked headings with what each neighbour gave, and the sampled
// headings of the check with what each sample saw.

#include "bfx/navigator/avoidance/AvoidanceSectors.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

struct AvoidanceBuffers : public MemoryObject {
  AvoidanceBuffers()
      : obstacles(kCategoryMover),
        sectors(kCategoryMover),
        sectorDetails(kCategoryMover),
        quills(kCategoryMover),
        quillDetails(kCategoryMover) {}
  ~AvoidanceBuffers() {
    obstacles.ClearAndFree();
    sectors.ClearAndFree();
    sectorDetails.ClearAndFree();
    quills.ClearAndFree();
    quillDetails.ClearAndFree();
  }
  AvoidanceBuffers(const AvoidanceBuffers&) = delete;
  AvoidanceBuffers& operator=(const AvoidanceBuffers&) = delete;

  Array<AvoidanceNeighbour> obstacles;
  Array<AvoidanceSector> sectors;
  Array<SectorDiagnostic> sectorDetails;
  Array<HeadingSample> quills;
  Array<HeadingCheck> quillDetails;
};

}  // namespace bfx
