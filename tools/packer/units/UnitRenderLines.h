#pragma once
// A unit source's render lines: the unit's fog range, the ambient and sky colours, the unit
// light, the two halves of the fog block the renderer mixes by the units' blend weights, the
// unit's level-of-detail value, its bloom, tone map, eye adaptation and light shafts (the
// rest of that block keeps neutral values: unit blur scales and ramps, full intensity,
// exposure scale 1), and its ambient occlusion.
//
//   render fog R G B NEAR FAR                         the fog range (colour bytes)
//   render ambient R G B INTENSITY                    the ambient colour
//   render sky R G B INTENSITY                        the sky (second ambient) colour
//   render light R G B PITCH HEADING [follow]         the unit light (degrees)
//   render distance-fog R G B NEAR FAR DENSITY        the fog block's first half
//   render height-fog R G B LOW HIGH DENSITY          its second half (heights above the unit)
//   render lod VALUE                                  the models' detail scale (above 0; 1 unless given)
//   render bloom R G B BRIGHTNESS QUARTER EIGHTH      bloom tint, bright-pass level, blur sigmas
//   render tonemap STOPS WHITE A B D AMOUNT           filmic tone map (white above 0, amount 0..1)
//   render adaptation KEY SPEED MIN MAX               eye adaptation: exposure key, rate per second, range
//   render shafts LENGTH STRENGTH CONSTANT DECAY YAW PITCH  light shafts toward a sun at the angles (degrees)
//   render occlusion STRENGTH A B C START RANGE       ambient occlusion: strength 0..1, tuning, depth fade

#include <sstream>
#include <string>

namespace packer {

struct UnitSource;

/// Reads the rest of a "render" line into the unit; false with the problem for a bad one.
bool ReadUnitRenderLine(std::istringstream& tokens, UnitSource* unit, std::string* problem);

}  // namespace packer
