/*
 * Parses the scene lines of a unit source and adds what they describe to a CellGroupSource.
 * ReadCellGroupLine picks a reader by the line's key. That reader fills local values, checks them
 * and appends to the group as its last step, so a line it refuses adds nothing. Names become
 * indices into the group's vectors as soon as they are read, which is why a cell, probe group or
 * probe has to come before the lines that name it. A refused line returns false and leaves the
 * expected form in *problem.
 */
#include "tools/packer/units/CellGroupSourceReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/scene/cells/LightProbeData.h"

namespace packer {

namespace {

// At 8 bits per axis the sum of two axes is at most 16, which fits the single byte the writer
// stores it in.
constexpr uint32_t kMaxBinBitsPerAxis = 8;
constexpr size_t kMinPolygonVertices = 3;
// The writer stores the vertex count of an occluder polygon in one byte, so this limit has to stay
// below 256.
constexpr size_t kMaxPolygonVertices = 64;
/// The 16-bit indices of a cell's occluder polygons name at most this many vertices.
constexpr size_t kMaxPolygonSetVertices = 65536;

/// The index of the cell named `name`, or -1.
int32_t CellNamed(const CellGroupSource& group, const std::string& name) {
  // ReadCell refuses a name that is already taken, so at most one cell read from lines can match.
  for (size_t i = 0; i < group.cells.size(); ++i) {
    if (group.cells[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

/// Reads the remaining points of the line: 3 to 64 of them, nothing else.
bool ReadPolygon(std::istringstream& tokens, std::vector<std::array<float, 3>>* points) {
  std::array<float, 3> point{};
  while (tokens >> point[0]) {
    // A point has to be complete: 3 points and a lone x are refused here, before the count is
    // looked at.
    if (!(tokens >> point[1] >> point[2])) return false;
    points->push_back(point);
  }
  // The loop ends at the first x that cannot be read. The end-of-input test tells the end of the
  // line from a word that is no number, such as "abc", which stops the stream earlier.
  return tokens.eof() && points->size() >= kMinPolygonVertices && points->size() <= kMaxPolygonVertices;
}

/// The plane through the first three points, its normal along (p1 - p0) x (p2 - p1).
bool PolygonPlane(const std::vector<std::array<float, 3>>& points, std::array<float, 4>* plane) {
  // For (0,0,2), (1,0,2), (1,1,2) the edges are (1,0,0) and (0,1,0), the normal is (0,0,1) and the
  // fourth value is 2, the dot product of the normal with any point of the plane. Reversing the
  // order of the points flips the normal.
  const auto& a = points[0];
  const auto& b = points[1];
  const auto& c = points[2];
  const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float e2[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // The first three points have to span the plane. On one line, or with two of them equal, their
  // cross product is 0 and the polygon is refused before the division. Written as a negation, the
  // test also refuses a length that is not a number.
  if (!(length > 0.0f)) return false;
  for (float& component : n) component /= length;
  *plane = {n[0], n[1], n[2], n[0] * a[0] + n[1] * a[1] + n[2] * a[2]};
  return true;
}

bool ReadCell(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected = "expected scene-cell NAME ID CX CY CZ HX HY HZ [BX BY BZ] with a new name and id";
  CellGroupCellSource cell;
  uint32_t id = 0;
  // The id is read into 32 bits so that a value above 65535 is seen and refused instead of being
  // cut to 16 bits. A colon is kept out of cell names because ReadPortal takes a colon in a target
  // as the mark of another group's cell.
  if (!(tokens >> cell.name >> id >> cell.centre[0] >> cell.centre[1] >> cell.centre[2] >> cell.halfExtent[0] >>
        cell.halfExtent[1] >> cell.halfExtent[2]) ||
      id > UINT16_MAX || CellNamed(*group, cell.name) >= 0 || cell.name.find(':') != std::string::npos)
    return (*problem = kExpected, false);
  // Ids have to be unique among the cells as well as names, so two cells cannot share an id under
  // different names.
  for (const CellGroupCellSource& other : group->cells) {
    if (other.id == id) return (*problem = kExpected, false);
  }
  cell.id = static_cast<uint16_t>(id);
  uint32_t bits[3] = {};
  if (tokens >> bits[0]) {
    std::string extra;
    // Once a first bit count is read, the other two are required and nothing may follow them.
    // Without any, the cell keeps its default bin bits.
    if (!(tokens >> bits[1] >> bits[2]) || (tokens >> extra)) return (*problem = kExpected, false);
    for (int axis = 0; axis < 3; ++axis) {
      if (bits[axis] > kMaxBinBitsPerAxis) return (*problem = kExpected, false);
      cell.binBits[axis] = static_cast<uint8_t>(bits[axis]);
    }
  }
  group->cells.push_back(cell);
  return true;
}

bool ReadPortal(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected =
      "expected scene-portal CELL TARGET X Y Z X Y Z X Y Z ... with 3 to 64 vertices, CELL named before and TARGET "
      "a cell named before or GROUP:?CELL";
  std::string owner, target;
  CellGroupPortalSource portal;
  // The vertices are kept in the order given: the writer derives the portal's plane from the first
  // three, so the winding decides which way it faces.
  if (!(tokens >> owner >> target) || !ReadPolygon(tokens, &portal.vertices)) return (*problem = kExpected, false);
  const int32_t cell = CellNamed(*group, owner);
  if (cell < 0) return (*problem = kExpected, false);
  const size_t colon = target.find(':');
  // The colon decides the case. In "Yard:?Hall" it is at 4 and 4 + 2 is below the length 10, so a
  // cell name of at least one character follows. "Yard:?" has length 6 and is refused. The text is
  // kept whole, since the writer stores it as a name and numbers it there.
  if (colon != std::string::npos) {
    // "GROUP:?CELL": a group name, a colon, one character, then the cell's name.
    if (colon == 0 || colon + 2 >= target.size()) return (*problem = kExpected, false);
    portal.externalTarget = target;
  } else {
    portal.targetCell = CellNamed(*group, target);
    if (portal.targetCell < 0) return (*problem = kExpected, false);
  }
  group->cells[static_cast<size_t>(cell)].portals.push_back(portal);
  return true;
}

// The link goes one way: CELL lists OTHER, and OTHER lists CELL only if a second line says so.
// Repeating a line adds the index again.
bool ReadLink(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected = "expected scene-link CELL OTHER with two different cells named before";
  std::string from, to, extra;
  if (!(tokens >> from >> to) || (tokens >> extra)) return (*problem = kExpected, false);
  const int32_t a = CellNamed(*group, from), b = CellNamed(*group, to);
  if (a < 0 || b < 0 || a == b) return (*problem = kExpected, false);
  group->cells[static_cast<size_t>(a)].linkedCells.push_back(static_cast<uint32_t>(b));
  return true;
}

bool ReadOccluder(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected =
      "expected scene-occluder CELL ID X Y Z X Y Z X Y Z ... with 3 to 64 vertices of a polygon that is not "
      "degenerate, CELL named before";
  std::string owner;
  uint32_t id = 0;
  CellGroupOccluderSource occluder;
  // The id is checked for its 16-bit range but not for being new, so several occluders may carry
  // the same id.
  if (!(tokens >> owner >> id) || id > UINT16_MAX || !ReadPolygon(tokens, &occluder.points))
    return (*problem = kExpected, false);
  const int32_t cell = CellNamed(*group, owner);
  std::array<float, 4> plane{};
  if (cell < 0 || !PolygonPlane(occluder.points, &plane)) return (*problem = kExpected, false);
  occluder.id = static_cast<uint16_t>(id);
  // The plane is stored along with the points because the writer copies an occluder's planes as
  // they are and does not derive them.
  occluder.planes.push_back(plane);
  group->cells[static_cast<size_t>(cell)].occluders.push_back(occluder);
  return true;
}

/// One polygon of the cell's occluder polygons, its vertices offsets from the cell's origin.
bool ReadOccluderPolygon(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected =
      "expected scene-occluder-polygon CELL X Y Z X Y Z X Y Z ... with 3 to 64 vertices of a polygon that is not "
      "degenerate, CELL named before";
  std::string owner;
  std::vector<std::array<float, 3>> points;
  std::array<float, 4> plane{};
  // The plane serves as a test for a degenerate polygon here and is then dropped. The set keeps
  // vertices and indices.
  if (!(tokens >> owner) || !ReadPolygon(tokens, &points) || !PolygonPlane(points, &plane))
    return (*problem = kExpected, false);
  const int32_t cell = CellNamed(*group, owner);
  if (cell < 0) return (*problem = kExpected, false);
  CellGroupOccluderPolygonsSource& set = group->cells[static_cast<size_t>(cell)].occluderPolygons;
  // The test adds all new points although AddPolygon reuses equal ones, so it is an upper bound:
  // with 65534 vertices stored, a triangle is refused even if it would share its corners. In
  // return the highest index stays at 65535 and fits 16 bits.
  if (set.vertices.size() + points.size() > kMaxPolygonSetVertices) {
    return (*problem = "expected at most 65536 vertices among a cell's occluder polygons", false);
  }
  set.AddPolygon(points);
  return true;
}

bool ReadBoxOccluder(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected =
      "expected scene-occluder-box CELL ID CX CY CZ HX HY HZ with half extents above 0, CELL named before";
  std::string owner, extra;
  uint32_t id = 0;
  std::array<float, 3> centre{}, half{};
  // The half extents are tested as a negated "above 0", which refuses 0, negative values and
  // values that are not numbers. A flat box would give a hull with coinciding faces.
  if (!(tokens >> owner >> id >> centre[0] >> centre[1] >> centre[2] >> half[0] >> half[1] >> half[2]) ||
      (tokens >> extra) || id > UINT16_MAX || !(half[0] > 0.0f && half[1] > 0.0f && half[2] > 0.0f))
    return (*problem = kExpected, false);
  const int32_t cell = CellNamed(*group, owner);
  if (cell < 0) return (*problem = kExpected, false);
  group->cells[static_cast<size_t>(cell)].occluders.push_back(BoxHullOccluder(static_cast<uint16_t>(id), centre, half));
  return true;
}

/// A terrain placed in a cell: the render terrain's resource id (decimal or 0x hexadecimal).
bool ReadTerrainPlacement(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected = "expected scene-terrain CELL TERRAIN-ID with CELL named before and an id above 0";
  std::string cell;
  std::string id;
  std::string extra;
  if (!(tokens >> cell >> id) || (tokens >> extra)) return (*problem = kExpected, false);
  const int index = CellNamed(*group, cell);
  char* end = nullptr;
  // Base 0 lets the prefix choose the base: "31" and "0x1F" both give 31, while a leading 0 means
  // octal, so "010" gives 8.
  const unsigned long value = std::strtoul(id.c_str(), &end, 0);
  // The end pointer shows whether the whole word was a number: "12x" stops at the x and is
  // refused. The minus sign is tested apart because strtoul accepts it and returns the negated
  // value as a large unsigned number.
  if (index < 0 || end == id.c_str() || *end != '\0' || value == 0 || value > UINT32_MAX || id[0] == '-') {
    return (*problem = kExpected, false);
  }
  CellGroupPlacementSource placement;
  placement.terrainId = static_cast<uint32_t>(value);
  group->cells[static_cast<size_t>(index)].placements.push_back(placement);
  return true;
}

/// The index of the named entry (a probe or a probe group), or -1.
template <typename T>
int32_t EntryNamed(const std::vector<T>& entries, const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

bool ReadProbeGroup(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected =
      "expected scene-probe-group NAME TINT-INDEX R G B VALUE1 VALUE2 with a new NAME, a tint index 0 to 2 and tint "
      "bytes 0 to 255";
  LightProbeGroupSource probeGroup;
  // The tint is read into 32-bit numbers because reading into a uint8_t would take a single
  // character: "200" would become the code of '2'. The range test then comes before the narrowing.
  uint32_t tint[3] = {};
  std::string extra;
  if (!(tokens >> probeGroup.name >> probeGroup.tintIndex >> tint[0] >> tint[1] >> tint[2] >> probeGroup.value1 >>
        probeGroup.value2) ||
      (tokens >> extra) || probeGroup.tintIndex >= zyn::SceneProbeGroup::kTintEntries ||
      EntryNamed(group->lightProbes.groups, probeGroup.name) >= 0) {
    return (*problem = kExpected, false);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    if (tint[i] > UINT8_MAX) return (*problem = kExpected, false);
    probeGroup.tint[i] = static_cast<uint8_t>(tint[i]);
  }
  group->lightProbes.groups.push_back(probeGroup);
  return true;
}

bool ReadProbe(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected =
      "expected scene-probe NAME GROUP X Y Z and 27 coefficients (nine red-green-blue triples), with a new NAME and "
      "GROUP named before";
  LightProbeCellSource probe;
  std::string groupName, extra;
  if (!(tokens >> probe.name >> groupName)) return (*problem = kExpected, false);
  for (float& v : probe.centre) {
    if (!(tokens >> v)) return (*problem = kExpected, false);
  }
  for (float& v : probe.coefficients) {
    if (!(tokens >> v)) return (*problem = kExpected, false);
  }
  LightProbeSource& probes = group->lightProbes;
  const int32_t owner = EntryNamed(probes.groups, groupName);
  if ((tokens >> extra) || owner < 0 || EntryNamed(probes.cells, probe.name) >= 0) return (*problem = kExpected, false);
  // The probe's index is the size of the list before the probe is appended. With the two lines
  // swapped, the group would name the index after it.
  probes.groups[static_cast<size_t>(owner)].cells.push_back(static_cast<uint32_t>(probes.cells.size()));
  probes.cells.push_back(probe);
  return true;
}

bool ReadProbeNeighbours(std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  static const char* const kExpected = "expected scene-probe-neighbours PROBE OTHER ... with probes named before";
  LightProbeSource& probes = group->lightProbes;
  std::string name;
  if (!(tokens >> name)) return (*problem = kExpected, false);
  const int32_t probe = EntryNamed(probes.cells, name);
  if (probe < 0) return (*problem = kExpected, false);
  // The names are resolved into a separate list first, so an unknown name late in the line leaves
  // the probe's neighbours untouched. Further lines for the same probe add to its list, and the
  // named probes do not get a link back.
  std::vector<uint32_t> neighbours;
  for (std::string other; tokens >> other;) {
    const int32_t index = EntryNamed(probes.cells, other);
    if (index < 0) return (*problem = kExpected, false);
    neighbours.push_back(static_cast<uint32_t>(index));
  }
  if (neighbours.empty()) return (*problem = kExpected, false);
  std::vector<uint32_t>& list = probes.cells[static_cast<size_t>(probe)].neighbours;
  list.insert(list.end(), neighbours.begin(), neighbours.end());
  return true;
}

}  // namespace

// The keys here and the branches of ReadCellGroupLine have to be kept alike: a new key needs an
// entry in both.
bool IsCellGroupLine(const std::string& key) {
  return key == "scene-group" || key == "scene-cell" || key == "scene-portal" || key == "scene-link" ||
         key == "scene-occluder" || key == "scene-occluder-box" || key == "scene-occluder-polygon" ||
         key == "scene-terrain" || key == "scene-probe-group" || key == "scene-probe" || key == "scene-probe-neighbours";
}

// Expects a key that IsCellGroupLine accepts. The last return has no test of its own, so any key
// that matches no branch is read as a scene-occluder line.
bool ReadCellGroupLine(const std::string& key, std::istringstream& tokens, CellGroupSource* group, std::string* problem) {
  if (key == "scene-group") {
    std::string extra;
    // A name that is already set marks a second scene-group line, which is refused. The colon is
    // kept out because it separates the group from the cell in portal targets.
    if (!group->name.empty() || !(tokens >> group->name) || (tokens >> extra) || group->name.find(':') != std::string::npos)
      return (*problem = "expected scene-group NAME once, without a colon", false);
    return true;
  }
  if (key == "scene-cell") return ReadCell(tokens, group, problem);
  if (key == "scene-portal") return ReadPortal(tokens, group, problem);
  if (key == "scene-link") return ReadLink(tokens, group, problem);
  if (key == "scene-occluder-box") return ReadBoxOccluder(tokens, group, problem);
  if (key == "scene-occluder-polygon") return ReadOccluderPolygon(tokens, group, problem);
  if (key == "scene-terrain") return ReadTerrainPlacement(tokens, group, problem);
  if (key == "scene-probe-group") return ReadProbeGroup(tokens, group, problem);
  if (key == "scene-probe") return ReadProbe(tokens, group, problem);
  if (key == "scene-probe-neighbours") return ReadProbeNeighbours(tokens, group, problem);
  return ReadOccluder(tokens, group, problem);
}

}  // namespace packer
