#pragma once
// The navigation of a unit's source and its block in its contents:
//   navmesh FILE                         a planner mesh from data/navigation/FILE.nav.txt (two at most)
//   navlink KIND PART X,Y,Z[*] X,Y,Z[*] [X,Y,Z[*] X,Y,Z[*]] [OPTION ...]
//       a link markup of the part (-1: the unit itself) between two points, or a strip
//       between the segments of four; `*` marks a point a link may start at. Options:
//       check (the traversal check), objects FIRST SECOND (intro indices, -1 none),
//       list INDEX ... (kind 3's objects, to the end of the line), mode M (the kind's
//       direction mode), penalty F, classes MASK
//   navobstacle PART X Y Z HX HY HZ [OPTION ...]
//       an obstacle markup box centred at X Y Z with half extents HX HY HZ. Options: on
//       (enabled at start), yaw DEGREES, penalty F (15: blocked), classes MASK, layers L ... (to the end)

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct NavLinkPointSource {
  std::array<float, 3> position = {};
  bool departure = false;
};

struct NavLinkSource {
  uint8_t kind = 0;
  int32_t part = -1;
  std::vector<NavLinkPointSource> points;
  bool check = false;
  int32_t firstObject = -1;
  int32_t secondObject = -1;
  std::vector<int32_t> objects;
  uint8_t mode = 0;
  float penalty = 1.0f;
  uint32_t classes = 0xFFFF;
};

struct NavObstacleSource {
  int32_t part = -1;
  std::array<float, 3> centre = {};
  std::array<float, 3> halfExtents = {};
  float yawDegrees = 0.0f;
  bool enabledAtStart = false;
  float penalty = 15.0f;
  uint32_t classes = 0xFFFF;
  std::vector<int32_t> layers;
};

struct NavMeshFileSource {
  std::string file;
  std::vector<uint8_t> image;  ///< the written mesh image, filled from the file
};

struct UnitNavigationSource {
  std::vector<NavMeshFileSource> meshes;
  std::vector<NavLinkSource> links;
  std::vector<NavObstacleSource> obstacles;

  bool Empty() const { return meshes.empty() && links.empty() && obstacles.empty(); }
};

/// True when the key is one of the statements above (`handled`), with it applied; false with
/// `problem` set when it is malformed or out of place.
bool ReadUnitNavigationLine(const std::string& key, std::istringstream& tokens, UnitNavigationSource* navigation,
                            bool* handled, std::string* problem);
/// Writes the navigation block (none when the source has none) and points the contents
/// record at `contents` at it.
void LayOutUnitNavigation(ByteLayout& out, uint32_t contents, const UnitNavigationSource& navigation);

}  // namespace packer
