#pragma once
// A unit with a link to a neighbour, two cells, two parts, linked intros, IMF records and a
// portal, as the packer writes it: the base of the unit-data checks and of their fuzz target.

#include "tools/packer/UnitContentsWriter.h"

namespace test {

inline packer::UnitSource HarbourUnit() {
  packer::UnitSource unit;
  unit.unitId = 10;
  unit.links = {{"camp_b", 11, 1, 2, 0}, {"cliffs", 12, 3, 4, -1}};
  unit.linkSettings = {{11, 1}};
  unit.cellCount = 2;
  unit.parts = {{"boats", true, true}, {"storm", false, false}};
  unit.intros = {{5, 100, -1}, {6, 101, 0}, {7, 102, 1}};
  unit.imfs = {{-1, "pier.imf"}, {0, ""}};
  unit.portalIds = {1, 3};
  unit.partCells = {{0, {1}}, {1, {0, 1}}};
  return unit;
}

}  // namespace test
