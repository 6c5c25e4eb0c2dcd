/*
 * Parses the text form of a mesh line by line into tiles, areas and volume sets. One
 * NavSourceReader handles each line by its first word and appends the result to the caller's mesh.
 * Area and grid lines go to the tile opened last, so the order of lines carries meaning, while
 * volume lines stand apart from tiles. A line is collected in locals and reaches the mesh only
 * once all of it has been accepted.
 */
#include "tools/packer/navigation/NavMeshSource.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/packer/PackToolConverters.h"

namespace packer {
namespace {

// The mesh writer packs cost factors and owner mask into one word by shift and OR, with no masking
// of its own, so these limits keep one field from spilling into the next.
constexpr uint32_t kMaxAreaCostFactor = 15;
constexpr uint32_t kMaxAreaOwnerMask = 0xFFFF;
constexpr int32_t kNavLayerCount = 32;

bool ReadSourceNumber(const std::string& word, double* value) {
  // An empty word is refused here because strtod would consume nothing and the end test below
  // would then pass. That test also refuses trailing text: "1.5m" stops at the m.
  if (word.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(word.c_str(), &end);
  // Coordinates and lengths are finite: the writer sorts and sums them.
  return end == word.c_str() + word.size() && std::isfinite(*value);
}

bool ReadSourceUnsigned(const std::string& word, uint32_t limit, uint32_t* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  // Base 0 accepts the 0x prefix. "-1" wraps to the largest 64-bit value and an overflowing number
  // saturates there, so both exceed a 32-bit limit and are refused.
  const unsigned long long read = std::strtoull(word.c_str(), &end, 0);
  if (end != word.c_str() + word.size() || read > limit) return false;
  *value = static_cast<uint32_t>(read);
  return true;
}

// "x,y,z" into a vertex.
bool ReadSourceVertex(const std::string& word, bfx::Vec3* vertex) {
  std::istringstream parts(word);
  std::string x, y, z, rest;
  double vx, vy, vz;
  // The fourth getline must fail: it catches a surplus part, as in "1,2,3,4". A missing part fails
  // its own getline, and an empty one, as in "1,,3", fails in ReadSourceNumber.
  if (!std::getline(parts, x, ',') || !std::getline(parts, y, ',') || !std::getline(parts, z, ',') ||
      std::getline(parts, rest, ',') || !ReadSourceNumber(x, &vx) || !ReadSourceNumber(y, &vy) || !ReadSourceNumber(z, &vz)) {
    return false;
  }
  *vertex = {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz)};
  return true;
}

// One attribute word (and its value) of an area or grid line; false when `word` is none.
bool ReadAreaAttribute(const std::string& word, std::istringstream& tokens, NavAreaSource* area, std::string* problem) {
  std::string value;
  // The assignment's own value, true, is the result, so these marks take no value word.
  if (word == "restricted") return area->restricted = true;
  if (word == "border") return area->border = true;
  if (word == "tilt") return area->tilt = true;
  // The chosen field doubles as the attribute's identity: the range checks below compare this
  // pointer instead of the word.
  uint32_t* target = word == "cost" ? &area->costFactor : word == "raised" ? &area->raisedCostFactor
                   : word == "flags" ? &area->flags : word == "owner" ? &area->ownerMask : nullptr;
  // An unknown word leaves `problem` untouched, while a bad value fills it. Callers tell the two
  // failures apart by that.
  if (target == nullptr) return false;
  const uint32_t limit = target == &area->flags ? 0xFFFFFFFFu : target == &area->ownerMask ? kMaxAreaOwnerMask : kMaxAreaCostFactor;
  const uint32_t lowest = target == &area->costFactor || target == &area->raisedCostFactor ? 1 : 0;
  // The number is stored before the lower bound is tested, so "cost 0" writes 0 and then fails.
  // The caller drops the area in that case.
  if (!(tokens >> value) || !ReadSourceUnsigned(value, limit, target) || *target < lowest) {
    *problem = word + " needs a value from " + std::to_string(lowest) + " to " + std::to_string(limit);
    return false;
  }
  return true;
}

// Keeps no parsing state beyond the mesh pointer; the open tile is simply the last one in the
// mesh. The mesh must outlive the reader.
class NavSourceReader {
 public:
  explicit NavSourceReader(NavMeshSource* mesh) : mesh_(mesh) {}

  // `problem` must be empty on entry, since ReadArea and ReadGrid take a non-empty text to mean
  // that a message has already been set.
  bool Read(const std::string& line, std::string* problem) {
    std::istringstream tokens(line);
    std::string word;
    tokens >> word;
    if (word == "tile") return ReadTile(tokens, problem);
    if (word == "volume") return ReadVolume(tokens, problem);
    // Guards the tiles.back() calls in ReadArea and ReadGrid. Tile and volume lines are handled
    // above it, so volumes may come before the first tile.
    if (mesh_->tiles.empty()) return (*problem = "a tile line must come first", false);
    if (word == "area") return ReadArea(tokens, problem);
    if (word == "grid") return ReadGrid(tokens, problem);
    return (*problem = "unknown line '" + word + "'", false);
  }

 private:
  bool ReadTile(std::istringstream& tokens, std::string* problem) {
    NavTileSource tile;
    std::string word, value;
    uint32_t layer = 0;
    if (!(tokens >> word) || word != "layer" || !(tokens >> value) || !ReadSourceUnsigned(value, kNavLayerCount - 1, &layer)) {
      return (*problem = "expected tile layer L with L from 0 to 31", false);
    }
    tile.layer = static_cast<int32_t>(layer);
    while (tokens >> word) {
      double number = 0.0;
      // Each branch reads its value as part of its condition, so a missing or bad one, such as
      // "unit 0", falls through to the final else and is reported under the setting's name.
      // Settings may come in any order, and a repeated one overwrites the earlier value.
      if (word == "unit" && tokens >> value && ReadSourceNumber(value, &number) && number > 0.0) {
        tile.unitLength = static_cast<float>(number);
      } else if (word == "clearance" && tokens >> value && ReadSourceNumber(value, &number)) {
        tile.layerParameters[0] = static_cast<float>(number);
      } else if (word == "parameters" && tokens >> value && ReadSourceNumber(value, &number)) {
        tile.layerParameters[1] = static_cast<float>(number);
        if (!(tokens >> value) || !ReadSourceNumber(value, &number)) return (*problem = "parameters needs two numbers", false);
        tile.layerParameters[2] = static_cast<float>(number);
      } else {
        return (*problem = "unknown or incomplete tile setting '" + word + "'", false);
      }
    }
    mesh_->tiles.push_back(tile);
    return true;
  }

  bool ReadVolume(std::istringstream& tokens, std::string* problem) {
    std::string setWord, setValue, boxWord, low, high, word, value;
    uint32_t set = 0;
    bfx::Vec3 lo, hi;
    // The count is also the highest index allowed: with two sets, 0 and 1 add to existing ones, 2
    // opens a third and 3 is refused. This leaves no gaps in the numbering.
    const auto sets = static_cast<uint32_t>(mesh_->volumeSets.size());
    if (!(tokens >> setWord >> setValue >> boxWord >> low >> high) || setWord != "set" ||
        !ReadSourceUnsigned(setValue, sets, &set) || boxWord != "box" || !ReadSourceVertex(low, &lo) ||
        !ReadSourceVertex(high, &hi)) {
      return (*problem = "expected volume set S box x,y,z x,y,z with S at most the sets named so far", false);
    }
    if (!(lo.x < hi.x && lo.y < hi.y && lo.z < hi.z)) return (*problem = "a volume box runs from its low to its high corner", false);
    NavVolumeSource volume = BoxVolume(lo, hi);
    while (tokens >> word) {
      if (word != "mask" || !(tokens >> value) || !ReadSourceUnsigned(value, 0xFFFFFFFFu, &volume.mask)) {
        return (*problem = "unknown or incomplete volume setting '" + word + "'", false);
      }
    }
    // A new set is created only after the whole line has passed, so a bad line leaves no empty set
    // behind.
    if (set == sets) mesh_->volumeSets.emplace_back();
    mesh_->volumeSets[set].volumes.push_back(volume);
    return true;
  }

  bool ReadArea(std::istringstream& tokens, std::string* problem) {
    NavAreaSource area;
    std::string word;
    while (tokens >> word) {
      bfx::Vec3 vertex;
      // Vertices and attributes may be mixed freely. A vertex needs commas and no attribute word
      // has one, so trying the vertex first is unambiguous.
      if (ReadSourceVertex(word, &vertex)) {
        area.vertices.push_back(vertex);
      } else if (!ReadAreaAttribute(word, tokens, &area, problem)) {
        if (problem->empty()) *problem = "'" + word + "' is neither a vertex x,y,z nor an attribute";
        return false;
      }
    }
    // The mesh writer relies on vertices 0, 1 and 2 being there, and it ORs the count into a word
    // shared with other fields, hence the upper bound.
    if (area.vertices.size() < 3 || area.vertices.size() > 127) return (*problem = "an area needs 3 to 127 vertices", false);
    mesh_->tiles.back().areas.push_back(area);
    return true;
  }

  bool ReadGrid(std::istringstream& tokens, std::string* problem) {
    double x = 0, y = 0, z = 0, cell = 0;
    uint32_t columns = 0, rows = 0;
    std::string sx, sy, sz, sc, sr, scell;
    // Zero columns or rows must be refused here, because the hole checks below use `columns - 1`
    // and `rows - 1` as limits and those would wrap. The cap of 4096 keeps the grid to 16,777,216
    // cells.
    if (!(tokens >> sx >> sy >> sz >> sc >> sr >> scell) || !ReadSourceNumber(sx, &x) || !ReadSourceNumber(sy, &y) ||
        !ReadSourceNumber(sz, &z) || !ReadSourceUnsigned(sc, 4096, &columns) || !ReadSourceUnsigned(sr, 4096, &rows) ||
        !ReadSourceNumber(scell, &cell) || cell <= 0.0 || columns == 0 || rows == 0) {
      return (*problem = "expected grid X Y Z COLUMNS ROWS CELL", false);
    }
    NavAreaSource shape;
    std::vector<bool> hole(static_cast<size_t>(columns) * rows, false);
    std::string word;
    bool holes = false;
    while (tokens >> word) {
      // From this word on everything is read as a hole, so attributes have to come before it.
      if (word == "holes") {
        holes = true;
      } else if (holes) {
        const size_t comma = word.find(',');
        uint32_t c = 0, r = 0;
        if (comma == std::string::npos || !ReadSourceUnsigned(word.substr(0, comma), columns - 1, &c) ||
            !ReadSourceUnsigned(word.substr(comma + 1), rows - 1, &r)) {
          return (*problem = "a hole is COLUMN,ROW inside the grid, not '" + word + "'", false);
        }
        // Cells are numbered row by row: in a grid of 3 columns, hole 2,1 is index 1 * 3 + 2 = 5.
        hole[static_cast<size_t>(r) * columns + c] = true;
      } else if (!ReadAreaAttribute(word, tokens, &shape, problem)) {
        if (problem->empty()) *problem = "unknown grid attribute '" + word + "'";
        return false;
      }
    }
    for (uint32_t r = 0; r < rows; ++r) {
      for (uint32_t c = 0; c < columns; ++c) {
        if (hole[static_cast<size_t>(r) * columns + c]) continue;
        // Corners are computed from the cell index rather than by adding up steps. Cell 0's x1 and
        // cell 1's x0 are both x + cell * 1, so they are equal to the last bit, which the mesh
        // writer needs to match shared edges.
        const auto x0 = static_cast<float>(x + cell * c), x1 = static_cast<float>(x + cell * (c + 1));
        const auto y0 = static_cast<float>(y + cell * r), y1 = static_cast<float>(y + cell * (r + 1));
        const auto h = static_cast<float>(z);
        NavAreaSource area = shape;
        // Counter-clockwise order makes adjacent cells list their common edge in opposite
        // directions, which is how neighbours are recognised.
        area.vertices = {{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}};
        mesh_->tiles.back().areas.push_back(area);
      }
    }
    return true;
  }

  NavMeshSource* mesh_;
};

}  // namespace

// The mesh is cleared first, so nothing from an earlier parse remains. After a failure it may hold
// the lines accepted before the bad one.
bool ParseNavMeshSource(const std::string& text, const std::string& name, NavMeshSource* mesh, std::string* error) {
  *mesh = NavMeshSource{};
  NavSourceReader reader(mesh);
  if (!ForEachSourceLine(text, name, error,
                         [&reader](const std::string& line, std::string* problem) { return reader.Read(line, problem); })) {
    return false;
  }
  // A source with volumes alone is refused as well.
  if (mesh->tiles.empty()) return (*error = name + ": no tile line", false);
  return true;
}

}  // namespace packer
