#pragma once
// A unit source's render lines: the unit's fog range, the ambient and sky colours, the unit
// light, the two halves of the fog block the renderer mixes by the units' blend weights, and
// the unit's level-of-detail value.
//
//   render fog R G B NEAR FAR                         the fog range (colour bytes)
//   render ambient R G B INTENSITY                    the ambient colour
//   render sky R G B INTENSITY                        the sky (second ambient) colour
//   render light R G B PITCH HEADING [follow]         the unit light (degrees)
//   render distance-fog R G B NEAR FAR DENSITY        the fog block's first half
//   render height-fog R G B LOW HIGH DENSITY          its second half (heights above the unit)
//   render lod VALUE                                  the models' detail scale (above 0; 1 unless given)

#include <sstream>
#include <string>

namespace packer {

struct UnitSource;

/// Reads the rest of a "render" line into the unit; false with the problem for a bad one.
bool ReadUnitRenderLine(std::istringstream& tokens, UnitSource* unit, std::string* problem);

}  // namespace packer
