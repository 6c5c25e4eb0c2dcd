#pragma once
// Reads the scene lines of a unit source into the unit's cell group:
//
//   scene-group NAME                                   the group's own name (portals of other
//                                                      groups reach it as "NAME:?CELL")
//   scene-cell NAME ID CX CY CZ HX HY HZ [BX BY BZ]    a cell as a box with its bin grid bits
//   scene-portal CELL TARGET X Y Z X Y Z X Y Z ...     a static portal, wound to face the side
//                                                      it is looked through from; TARGET is a
//                                                      cell named before or "GROUP:?CELL"
//   scene-link CELL OTHER                              CELL lists OTHER among its linked cells
//   scene-occluder CELL ID X Y Z X Y Z X Y Z ...       a convex polygon occluder of CELL
//   scene-occluder-box CELL ID CX CY CZ HX HY HZ       a box occluder of CELL (a convex hull)
//   scene-occluder-polygon CELL X Y Z X Y Z X Y Z ...  one of CELL's occluder polygons, offsets
//                                                      from its origin wound counter-clockwise
//                                                      seen from the side it hides things from
//   scene-probe-group NAME TINT-INDEX R G B V1 V2      a group of light probes: its entry of
//                                                      the probe tint table, tint bytes and
//                                                      two lighting values
//   scene-probe NAME GROUP X Y Z C0 ... C26            a light probe of GROUP at a point (from
//                                                      the group's origin) with nine
//                                                      red-green-blue coefficients
//   scene-probe-neighbours PROBE OTHER ...             probes PROBE blends towards
//
// Cells, probe groups and probes are named before the lines that name them.

#include <sstream>
#include <string>

#include "tools/packer/units/CellGroupWriter.h"

namespace packer {

/// Whether the line's key is one of the scene lines above.
bool IsCellGroupLine(const std::string& key);

/// Reads the rest of a scene line into the group; false with the reason in *problem.
bool ReadCellGroupLine(const std::string& key, std::istringstream& tokens, CellGroupSource* group, std::string* problem);

}  // namespace packer
