#pragma once
// A unit with a link to a neighbour (with a variant), two cells, two parts, linked intros,
// IMF records, a portal, variable lists and winds (its own, a part's and a ring volume), as the packer writes it: the base of the unit-data checks and of their fuzz target.

#include "tools/packer/units/UnitContentsWriter.h"

namespace test {

inline packer::UnitSource HarbourUnit() {
  packer::UnitSource unit;
  unit.unitId = 10;
  unit.links = {{"camp_b", 11, 1, 2, 0}, {"cliffs", 12, 3, 4, -1}};
  unit.linkSettings = {{11, 1, {{15, 2, "camp_b_dlc", {7, 1}}}}};
  unit.cellCount = 2;
  unit.parts = {{"boats", true, true}, {"storm", false, false}};
  unit.intros = {{5, 100, -1}, {6, 101, 0, {}, 0, 0, {0, -1}}, {7, 102, 1}};
  unit.variables = packer::VariableListSource{.barredObjects = {{7, {7, 8}}, {9, {}}},
                                              .values = {{.name = 3, .kind = 1, .intValue = 2},
                                                         {.name = 4, .kind = 0, .owned = true, .owner = 5}}};
  unit.values = std::vector<packer::VariableValueSource>{{.name = 6, .kind = 2, .floatValue = 1.5f}};
  unit.imfs = {{-1, "pier.imf"}, {0, ""}};
  unit.portals = {{1}, {3}};
  unit.lightEntries = {1, 2};
  unit.unitLights = {{}, {.on = 0, .flags = 1}};
  unit.lightDescriptors = {{.name = "harbour_lamp", .hasRadius = true, .radius = 6.0f, .word = 3}, {.type = 2}};
  unit.partCells = {{0, {1}}, {1, {0, 1}}};
  unit.movableParts = {{.carrierIntroId = 101, .cells = {1}, .imfs = {1}, .boundsMin = {-2, -2, -2}, .boundsMax = {2, 2, 2}}};
  unit.cellEntries = {{}, {{.recordFlags = 0x4}, {.cellBits = 0x1}}};
  unit.secondEntries = {{.recordFlags = 0x4}};
  zyn::WindNodeRecord gust{};
  gust.active = 1;
  gust.outerRadius = 40.0f;
  gust.strengthA = 0.5f;
  unit.winds.unit = packer::WindSourceContents{.nodes = {gust}};
  unit.winds.parts = {{.partId = 1, .wind = {.overridesUnitWide = 1, .nodes = {gust, gust}}}};
  unit.winds.volumes = {{.shape = zyn::UnitWindVolume::kRing, .wind = {.nodes = {gust}}, .points = {{4, 5, 0}, {6, 5, 0}}}};
  return unit;
}

}  // namespace test
