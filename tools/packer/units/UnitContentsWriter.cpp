/*
 * Builds one unit's data as a single block of bytes linked by offsets, starting from a UnitSource.
 * LayOutUnitData appends the root record, then has the header, settings and contents laid out in
 * turn, each taking the growing ByteLayout and the offset of the record that must point at it.
 * Records are known by their offsets in the layout: Append hands one out, Put writes a field
 * relative to it, and Point links a pointer field to another offset. Tables are appended whole
 * before the texts or sub-arrays their entries point at, so entry i can be found by multiplying.
 * Optional pieces are skipped when their source is empty, which leaves their pointer fields unset.
 */
#include "tools/packer/units/UnitContentsWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "tools/packer/units/StaticMeshWriter.h"

namespace packer {

namespace {

// An entry of a part cell list: the index of a cell user-data record, then a free word.
constexpr uint32_t kPartCellEntrySize = 8;

// Appends one 4-byte slot per target and links slot i to targets[i], so for three targets the
// slots sit at +0, +4 and +8. The targets must already have their offsets, which is why callers
// append the records first and the array last. Callers also handle the empty case themselves,
// since an empty list would still return an offset here, with no slot behind it.
uint32_t AppendPointerArray(ByteLayout& out, const std::vector<uint32_t>& targets) {
  const uint32_t at = out.Append(targets.size() * sizeof(uint32_t));
  for (size_t i = 0; i < targets.size(); ++i) out.Point(at + static_cast<uint32_t>(i * sizeof(uint32_t)), targets[i]);
  return at;
}

// The cell's collision items: a pointer array, then each item (the static item's words over
// its model, which follows it).
void LayOutCellCollision(ByteLayout& out, uint32_t cell, const std::vector<StaticItemSource>& items) {
  // With no items the cell's count and pointer are left as the cell was appended.
  if (items.empty()) return;
  std::vector<uint32_t> stored;
  for (const StaticItemSource& source : items) {
    const BuiltStaticItem built = BuildStaticItem(source);
    // The item is appended before its model, and the model is merged in straight after it, so the
    // two stay adjacent. The item's offset is kept for the pointer array, which can only be built
    // once all items are placed.
    const uint32_t item = out.Append(sizeof(zyn::UnitCollisionItem), true);
    // The matrix is stored row by row in 4-byte floats: row 2, column 3 lands 4 * (4 * 2 + 3) = 44
    // bytes into the placement.
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column)
        out.Put<float>(item + offsetof(zyn::UnitCollisionItem, placement) + 4u * (4 * row + column),
                       built.placement.m[row][column]);
    const zyn::Vector3* vectors[3] = {&built.offset, &built.boundsMinimum, &built.boundsMaximum};
    // Must stay in the same order as the vectors above, because the loop below pairs the two
    // arrays by position.
    const size_t at[3] = {offsetof(zyn::UnitCollisionItem, offset), offsetof(zyn::UnitCollisionItem, boundsMinimum),
                          offsetof(zyn::UnitCollisionItem, boundsMaximum)};
    for (int v = 0; v < 3; ++v) {
      out.Put<float>(static_cast<uint32_t>(item + at[v]), vectors[v]->x);
      out.Put<float>(static_cast<uint32_t>(item + at[v] + 4), vectors[v]->y);
      out.Put<float>(static_cast<uint32_t>(item + at[v] + 8), vectors[v]->z);
    }
    out.Put<uint16_t>(item + offsetof(zyn::UnitCollisionItem, flags), built.flags);
    out.Point(item + offsetof(zyn::UnitCollisionItem, model), out.AppendLayout(built.model));
    stored.push_back(item);
  }
  // Count and array both come from the stored offsets, so they cannot disagree.
  out.Put<uint32_t>(cell + offsetof(zyn::UnitCell, collisionItemCount), static_cast<uint32_t>(stored.size()));
  out.Point(cell + offsetof(zyn::UnitCell, collisionItems), AppendPointerArray(out, stored));
}

// The origin record with the unit's one portal tree, and the table of portal ids its
// triangles index (the unit's portals in order). An opening whose id names no portal
// stands in the tree without a portal.
void LayOutPortalTree(ByteLayout& out, uint32_t root, uint32_t header, const UnitSource& unit) {
  // Without openings neither the portal id table nor the origin record is written, even if the
  // unit has portals.
  if (unit.portalOpenings.empty()) return;
  std::vector<uint16_t> ids;
  for (const UnitPortalSource& portal : unit.portals) ids.push_back(portal.id);
  out.Point(root + offsetof(zyn::UnitData, portalIds), out.AppendArray(ids));
  StaticMeshSource tree;
  for (const PortalOpeningSource& opening : unit.portalOpenings) {
    // Each opening adds four vertices of its own, so its corners are numbered from here: the
    // second opening starts at 4 and its first face becomes {4, 5, 6}.
    const auto first = static_cast<uint32_t>(tree.vertices.size());
    for (const auto& corner : opening.corners) tree.vertices.push_back({corner[0], corner[1], corner[2]});
    // The triangles carry a position in the id table, not the id itself: with ids {7, 3}, an
    // opening for portal 3 gets index 1. The search runs to the end, so of several portals sharing
    // an id the last one is taken.
    uint16_t index = zyn::kNoPortalIndex;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] == opening.portalId) index = static_cast<uint16_t>(i);
    }
    // The first two faces split the quad along the diagonal from corner 0 to corner 2, and the
    // last two are the same triangles wound the other way. The corners must therefore go round the
    // opening in order; a crossed order would make the triangles overlap and leave part of the
    // opening uncovered.
    constexpr uint32_t kFaces[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};
    for (const auto& face : kFaces) {
      tree.triangles.push_back({.vertices = {first + face[0], first + face[1], first + face[2]}, .index = index});
    }
  }
  // The extra four bytes make room for a single tree pointer, matching the count of 1 written
  // below. More trees would need both the size and the count raised.
  const uint32_t origin = out.Append(sizeof(zyn::UnitOriginRecord) + sizeof(uint32_t), true);
  out.Point(header + offsetof(zyn::UnitHeader, origin), origin);
  out.Put<uint32_t>(origin + offsetof(zyn::UnitOriginRecord, portalTreeCount), 1);
  out.Point(origin + zyn::kUnitPortalTreesOffset, out.AppendLayout(WriteStaticMesh(tree)));
}

// cellUserData is the offset of an array that must already be in the layout with one record per
// cell, because the cells are linked into it here.
void LayOutHeader(ByteLayout& out, uint32_t root, const UnitSource& unit, uint32_t cellUserData) {
  const uint32_t header = out.Append(sizeof(zyn::UnitHeader));
  out.Point(root + offsetof(zyn::UnitData, header), header);
  out.Put<int16_t>(header + offsetof(zyn::UnitHeader, linkCount), static_cast<int16_t>(unit.links.size()));
  if (!unit.links.empty()) {
    const uint32_t links = out.Append(unit.links.size() * sizeof(zyn::UnitLink), true);
    out.Point(header + offsetof(zyn::UnitHeader, links), links);
    for (size_t i = 0; i < unit.links.size(); ++i) {
      const UnitLinkSource& source = unit.links[i];
      const auto link = static_cast<uint32_t>(links + i * sizeof(zyn::UnitLink));
      // At most one byte less than the field is copied, so a long name is cut short and the
      // field's last byte is never overwritten by it.
      std::memcpy(out.bytes.data() + link, source.unitName.c_str(),
                  std::min<size_t>(source.unitName.size(), sizeof(zyn::UnitLink::unitName) - 1));
      out.Put<int16_t>(link + offsetof(zyn::UnitLink, peerSignal), source.peerSignal);
      out.Put<int16_t>(link + offsetof(zyn::UnitLink, ownSignal), source.ownSignal);
      out.Put<int16_t>(link + offsetof(zyn::UnitLink, unitId), source.unitId);
      out.Put<int16_t>(link + offsetof(zyn::UnitLink, linkSettingsIndex), source.linkSettingsIndex);
      for (int axis = 0; axis < 3; ++axis) {
        // The signal position serves as the box's minimum corner; there is no separate source
        // field for it.
        out.Put<float>(link + offsetof(zyn::UnitLink, boxMin) + 4 * axis, source.signalPosition[axis]);
        out.Put<float>(link + offsetof(zyn::UnitLink, boxMax) + 4 * axis, source.boxMax[axis]);
        out.Put<float>(link + offsetof(zyn::UnitLink, normal) + 4 * axis, source.normal[axis]);
        for (int corner = 0; corner < 4; ++corner) {
          // Corners step by the size of the stored vector type while the source packs three floats
          // per corner, so the components are written one at a time instead of copying the array
          // whole.
          out.Put<float>(link + offsetof(zyn::UnitLink, corners) + sizeof(zyn::StoredVector) * corner + 4 * axis,
                         source.corners[corner][axis]);
        }
      }
    }
  }
  out.Put<uint32_t>(header + offsetof(zyn::UnitHeader, cellCount), unit.cellCount);
  std::vector<uint32_t> cells;
  if (unit.cellCount != 0) {
    for (uint32_t i = 0; i < unit.cellCount; ++i) {
      // Cells are separate records reached through a pointer array, unlike the links, which form
      // one contiguous table. Cell i is tied to user-data record i, so both must keep the same
      // order.
      const uint32_t cell = out.Append(sizeof(zyn::UnitCell), true);
      out.Point(cell + offsetof(zyn::UnitCell, userData),
                cellUserData + static_cast<uint32_t>(i * sizeof(zyn::CellUserData)));
      cells.push_back(cell);
    }
    out.Point(header + offsetof(zyn::UnitHeader, cells), AppendPointerArray(out, cells));
    // The collision belongs to the first cell, so this has to stay inside the check for cells:
    // without any, cells[0] would not exist, and the source's collision items are not laid out.
    LayOutCellCollision(out, cells[0], unit.cellCollision);
  }
  // This runs for a unit without cells too, with an empty list of cell offsets.
  LayOutSceneDescription(out, header, cells, unit.headerFirstWord, unit.cellEntries, unit.secondEntries);
  LayOutPortalTree(out, root, header, unit);
}

// Fills the settings record and everything hanging from it. The helpers called along the way get
// the settings offset and attach their own data to it.
void LayOutSettings(ByteLayout& out, uint32_t root, const UnitSource& unit) {
  const uint32_t settings = out.Append(sizeof(zyn::UnitSettings));
  out.Point(root + offsetof(zyn::UnitData, settings), settings);
  out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, flags), unit.settingsFlags);
  for (int c = 0; c < 3; ++c) out.Put<uint8_t>(settings + offsetof(zyn::UnitSettings, fogColour) + c, unit.fogColour[c]);
  out.Put<float>(settings + offsetof(zyn::UnitSettings, fogNear), unit.fogNear);
  if (!unit.graphs.empty())
    out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, actionGraphId), unit.graphs.front().resourceId);
  out.Put<float>(settings + offsetof(zyn::UnitSettings, fogFar), unit.fogFar);
  out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, linkSettingsCount),
                    static_cast<uint32_t>(unit.linkSettings.size()));
  if (!unit.linkSettings.empty()) {
    // All records are reserved in one go before any variants. Appending a variant array between
    // two records would break the stepping by index below.
    const uint32_t records = out.Append(unit.linkSettings.size() * sizeof(zyn::UnitLinkSettings));
    out.Point(settings + offsetof(zyn::UnitSettings, linkSettings), records);
    for (size_t i = 0; i < unit.linkSettings.size(); ++i) {
      const auto record = static_cast<uint32_t>(records + i * sizeof(zyn::UnitLinkSettings));
      out.Put<uint16_t>(record + offsetof(zyn::UnitLinkSettings, unitId), unit.linkSettings[i].unitId);
      out.Put<uint16_t>(record + offsetof(zyn::UnitLinkSettings, flags), unit.linkSettings[i].flags);
      const std::vector<UnitLinkVariantSource>& variants = unit.linkSettings[i].variants;
      // A link without variants keeps its count and pointer unset, and the loop moves on to the
      // next record.
      if (variants.empty()) continue;
      const uint32_t array = out.Append(variants.size() * sizeof(zyn::UnitLinkVariant));
      out.Put<uint32_t>(record + offsetof(zyn::UnitLinkSettings, variantCount), static_cast<uint32_t>(variants.size()));
      out.Point(record + offsetof(zyn::UnitLinkSettings, variants), array);
      for (size_t v = 0; v < variants.size(); ++v) {
        const auto at = static_cast<uint32_t>(array + v * sizeof(zyn::UnitLinkVariant));
        out.Put<uint16_t>(at + offsetof(zyn::UnitLinkVariant, unitId), variants[v].unitId);
        out.Put<uint16_t>(at + offsetof(zyn::UnitLinkVariant, peerSignal), variants[v].peerSignal);
        out.Point(at + offsetof(zyn::UnitLinkVariant, unitName), out.AppendText(variants[v].unitName));
        for (int w = 0; w < 2; ++w)
          out.Put<uint32_t>(at + offsetof(zyn::UnitLinkVariant, availabilityArgs) + w * 4u, variants[v].availabilityArgs[w]);
      }
    }
  }
  // These two lists run in parallel: entry i of both comes from link settings i, so they must be
  // filled together.
  std::vector<uint16_t> blendUnits;
  std::vector<float> blendDistances;
  for (const UnitLinkSettingsSource& link : unit.linkSettings) {
    blendUnits.push_back(link.unitId);
    blendDistances.push_back(link.blendDistance);
  }
  LayOutPortalBlends(out, settings, blendUnits, blendDistances);
  LayOutUnitEnvironment(out, settings, unit.environment);
  // The record exists as soon as either list is given. The tests ask whether a list is present,
  // not whether it has entries, so an empty list that was given still counts.
  if (unit.variables || unit.values) {
    const uint32_t record = out.Append(sizeof(zyn::UnitVariableRecord));
    out.Point(settings + offsetof(zyn::UnitSettings, variables), record);
    if (unit.variables) {
      // The list is appended once and both pointers lead to the same bytes, so the current list
      // starts out equal to the default one without a second copy.
      const uint32_t list = AppendVariableList(out, *unit.variables);
      out.Point(record + offsetof(zyn::UnitVariableRecord, defaultList), list);
      out.Point(record + offsetof(zyn::UnitVariableRecord, currentList), list);
    }
    if (unit.values) {
      const uint32_t list = AppendVariableValueList(out, *unit.values);
      out.Point(record + offsetof(zyn::UnitVariableRecord, defaultValues), list);
      out.Point(record + offsetof(zyn::UnitVariableRecord, currentValues), list);
    }
  }
  LayOutUnitLightTable(out, settings, unit.unitLights);
  LayOutUnitMarkups(out, settings, unit.markups);
  if (!unit.scriptResource.empty())
    out.Point(settings + offsetof(zyn::UnitSettings, scriptResource), out.AppendText(unit.scriptResource));
  out.Put<uint32_t>(settings + offsetof(zyn::UnitSettings, partCount), static_cast<uint32_t>(unit.parts.size()));
  if (!unit.parts.empty()) {
    // The part table comes first and the names follow it, so the parts stay evenly spaced whatever
    // the length of their names.
    const uint32_t parts = out.Append(unit.parts.size() * sizeof(zyn::UnitPart));
    out.Point(settings + offsetof(zyn::UnitSettings, parts), parts);
    for (size_t i = 0; i < unit.parts.size(); ++i) {
      const auto part = static_cast<uint32_t>(parts + i * sizeof(zyn::UnitPart));
      out.Point(part + offsetof(zyn::UnitPart, name), out.AppendText(unit.parts[i].name));
      out.Put<uint8_t>(part + offsetof(zyn::UnitPart, activeAtFirstRegistration), unit.parts[i].activeAtFirstRegistration);
      out.Put<uint8_t>(part + offsetof(zyn::UnitPart, requestedAtFirstRegistration),
                       unit.parts[i].requestedAtFirstRegistration);
    }
  }
}

// The cinematic list: a table of name pointers, then the names.
void LayOutCinematics(ByteLayout& out, uint32_t contents, const std::vector<std::string>& names) {
  // The count is written even when it is zero; only the table and its pointer are left out then.
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, cinematicCount), static_cast<uint32_t>(names.size()));
  if (names.empty()) return;
  const uint32_t table = out.Append(names.size() * sizeof(uint32_t));
  out.Point(contents + offsetof(zyn::UnitContents, cinematics), table);
  for (size_t i = 0; i < names.size(); ++i)
    out.Point(table + static_cast<uint32_t>(i * sizeof(uint32_t)), out.AppendText(names[i]));
}

// The named placement markers: a table of {name pointer, placement id}, then the names.
void LayOutPlacementMarkers(ByteLayout& out, uint32_t contents, const std::vector<PlacementMarkerSource>& markers) {
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, placementMarkerCount), static_cast<uint32_t>(markers.size()));
  if (markers.empty()) return;
  const uint32_t table = out.Append(markers.size() * sizeof(zyn::UnitPlacementMarker));
  out.Point(contents + offsetof(zyn::UnitContents, placementMarkers), table);
  // Entry i of the table is marker i of the source; names are appended as the loop goes, behind
  // the finished table.
  for (size_t i = 0; i < markers.size(); ++i) {
    const auto at = static_cast<uint32_t>(table + i * sizeof(zyn::UnitPlacementMarker));
    out.Point(at + offsetof(zyn::UnitPlacementMarker, name), out.AppendText(markers[i].name));
    out.Put<uint32_t>(at + offsetof(zyn::UnitPlacementMarker, introId), markers[i].introId);
  }
}

// Fills the contents record, writing its simple lists here and leaving the rest to helpers that
// receive the contents offset.
void LayOutContents(ByteLayout& out, uint32_t root, const UnitSource& unit, uint32_t cellUserData) {
  const uint32_t contents = out.Append(sizeof(zyn::UnitContents));
  out.Point(root + offsetof(zyn::UnitData, contents), contents);
  std::vector<PlacedLightSource> lights;
  for (uint32_t entry : unit.lightEntries) {
    // The low 16 bits are the unit and the next 8 the index: 0x0003000A gives unit 10, index 3.
    // Bits 24 to 31 are dropped by the narrowing.
    lights.push_back({.entryUnit = static_cast<uint16_t>(entry & 0xFFFF), .entryIndex = static_cast<uint8_t>(entry >> 16)});
  }
  // The lights given by reference word come first, so with two of them the first of the fuller
  // placed lights stands at position 2.
  lights.insert(lights.end(), unit.placedLights.begin(), unit.placedLights.end());
  LayOutPlacedLights(out, contents, lights);
  LayOutLightDescriptors(out, contents, unit.lightDescriptors);
  // Without cells the user-data array has no bytes, and its offset would lead to whatever was
  // appended next, so the pointer is left unset.
  if (unit.cellCount != 0) out.Point(contents + offsetof(zyn::UnitContents, cellUserData), cellUserData);
  out.Put<uint16_t>(contents + offsetof(zyn::UnitContents, partCellListCount),
                    static_cast<uint16_t>(unit.partCells.size()));
  if (!unit.partCells.empty()) {
    const uint32_t lists = out.Append(unit.partCells.size() * sizeof(zyn::PartCellList));
    out.Point(contents + offsetof(zyn::UnitContents, partCellLists), lists);
    for (size_t i = 0; i < unit.partCells.size(); ++i) {
      const PartCellsSource& source = unit.partCells[i];
      const auto list = static_cast<uint32_t>(lists + i * sizeof(zyn::PartCellList));
      out.Put<int32_t>(list + offsetof(zyn::PartCellList, part), source.part);
      out.Put<uint16_t>(list + offsetof(zyn::PartCellList, entryCount), static_cast<uint16_t>(source.cells.size()));
      if (source.cells.empty()) continue;
      // Each list gets its own entry array behind the table of lists. A list without cells still
      // takes its place in the table, with a count of zero.
      const uint32_t entries = out.Append(source.cells.size() * kPartCellEntrySize);
      out.Point(list + offsetof(zyn::PartCellList, entries), entries);
      for (size_t e = 0; e < source.cells.size(); ++e) {
        // Only the first word of the 8-byte entry is written, so the third cell's index goes to
        // +16.
        out.Put<uint32_t>(entries + static_cast<uint32_t>(e * kPartCellEntrySize), source.cells[e]);
      }
    }
  }
  LayOutMovableParts(out, contents, unit.movableParts);
  LayOutSoundObjects(out, contents, unit.soundObjects);
  LayOutSoundPropagation(out, contents, unit.soundPropagation);
  LayOutCameraSplines(out, contents, unit.cameraSplines);
  LayOutCinematics(out, contents, unit.cinematics);
  LayOutPlacementMarkers(out, contents, unit.placementMarkers);
  LayOutUnitWinds(out, contents, unit.winds);
  LayOutUnitAiData(out, contents, unit.ai, unit.unitId);
  LayOutUnitNavigation(out, contents, unit.navigation);
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, regionKey), unit.regionKey);
  // The height is written either way, so this flag is what tells a given height of 0 from none at
  // all.
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, killHeightGiven), unit.killHeightGiven ? 1u : 0u);
  out.Put<float>(contents + offsetof(zyn::UnitContents, killHeight), unit.killHeight);
  // The helper appends both lists and returns their counts and offsets. An offset is linked only
  // when its count is not zero.
  const UnitRecordListOffsets lists = AppendUnitRecordLists(out, unit.intros, unit.imfs);
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, introCount), lists.introCount);
  if (lists.introCount != 0) out.Point(contents + offsetof(zyn::UnitContents, intros), lists.introList);
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, imfCount), lists.imfCount);
  if (lists.imfCount != 0) out.Point(contents + offsetof(zyn::UnitContents, imfs), lists.imfList);
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, portalCount), static_cast<uint32_t>(unit.portals.size()));
  if (!unit.portals.empty()) {
    const uint32_t portals = out.Append(unit.portals.size() * sizeof(zyn::UnitPortal));
    out.Point(contents + offsetof(zyn::UnitContents, portals), portals);
    for (size_t i = 0; i < unit.portals.size(); ++i) {
      const auto portal = static_cast<uint32_t>(portals + i * sizeof(zyn::UnitPortal));
      out.Put<uint32_t>(portal + offsetof(zyn::UnitPortal, flags), unit.portals[i].flags);
      out.Put<uint32_t>(portal + offsetof(zyn::UnitPortal, sceneWord), unit.portals[i].sceneWord);
      out.Put<uint16_t>(portal + offsetof(zyn::UnitPortal, portalId), unit.portals[i].id);
      // Both indices are written as -1 for each portal, because 0 would name the first entry of a
      // list. They are not looked up from the unit's links here.
      out.Put<int32_t>(portal + offsetof(zyn::UnitPortal, linkSettingsIndex), -1);
      out.Put<int32_t>(portal + offsetof(zyn::UnitPortal, linkIndex), -1);
    }
  }
}

}  // namespace

// The root has to be the first thing appended, since readers expect it at offset 0. The other
// sections attach themselves to it through the root offset passed along.
ByteLayout LayOutUnitData(const UnitSource& unit) {
  ByteLayout out;
  const uint32_t root = out.Append(sizeof(zyn::UnitData), true);
  out.Put<float>(root + offsetof(zyn::UnitData, height), unit.height);
  out.Put<uint32_t>(root + offsetof(zyn::UnitData, version), unit.version);
  out.Put<int32_t>(root + offsetof(zyn::UnitData, unitId), unit.unitId);
  for (int axis = 0; axis < 3; ++axis) {
    out.Put<float>(root + offsetof(zyn::UnitData, originOffset) + axis * sizeof(float), unit.originOffset[axis]);
  }
  // Reserved before the header and the contents because both link to it: each cell to its own
  // record, and the contents to the start of the array.
  const uint32_t cellUserData = out.Append(unit.cellCount * sizeof(zyn::CellUserData));
  LayOutHeader(out, root, unit, cellUserData);
  LayOutSettings(out, root, unit);
  LayOutContents(out, root, unit, cellUserData);
  // The cell group is built as a layout of its own and then merged in at the end; without scene
  // cells the root's pointer to it stays unset.
  if (!unit.sceneCells.cells.empty()) {
    out.Point(root + offsetof(zyn::UnitData, cellGroupRecord), out.AppendLayout(LayOutCellGroup(unit.sceneCells)));
  }
  return out;
}

}  // namespace packer
