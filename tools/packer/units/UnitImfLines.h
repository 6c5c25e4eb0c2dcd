#pragma once
// A unit source's lines of placed level geometry: the level model entries its file carries
// (what IMF records name by their model key) and the records placed in the unit.
//
//   imf-model KEY MODEL [FADE-OUT-START FADE-OUT-END]   an entry drawing render model MODEL,
//                                                        fading out over that distance (never
//                                                        when not given)
//   imf KEY X Y Z [HEADING [PART]]                       a record of entry KEY at the point, turned
//                                                        HEADING degrees about z, in a part listed
//                                                        before (the default part when not given)

#include <sstream>
#include <string>

namespace packer {

struct UnitSource;

/// Reads an "imf" or "imf-model" line into the unit; `handled` tells whether the key was one
/// of them. False with the problem for a bad line.
bool ReadUnitImfLine(const std::string& key, std::istringstream& tokens, UnitSource* unit, bool* handled,
                     std::string* problem);

}  // namespace packer
