/*
 * Parses the statements for an object's starting animation and its drawing extras, storing the
 * results in ObjectContents. ReadAnimSetupObjectLine picks the statement by keyword and hands the
 * longer ones to helpers. A false result means a malformed line only if `handled` is true;
 * otherwise the keyword belongs to another reader.
 */
#include "tools/packer/objects/AnimSetupObjectSources.h"

#include <array>
#include <cstdint>

#include "engine/instance/drawing/ReflectiveSurfaces.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

// All 32 bits may be set; the limit is a long long so that it stays positive.
constexpr long long kMostFlags = 0xFFFFFFFFLL;
// The last row a default animation names: 0xFFFF itself means none.
constexpr long long kLastDefaultRow = 0xFFFE;

// The bytes are gathered in a local array, so a bad line leaves the object's overlay as it was.
bool SkinOverlayLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::array<uint8_t, 4> colour = {};
  for (uint8_t& byte : colour) {
    if (!Read(in, &byte, 0, 255)) return Fail(problem, "expected skin-overlay C0 C1 C2 C3 (bytes)");
  }
  if (!AtEnd(in)) return Fail(problem, "expected skin-overlay C0 C1 C2 C3 (bytes)");
  object->skinOverlay = colour;
  return true;
}

bool ReflectiveSurfaceLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::string resolution;
  // A missing word makes the extraction fail, which here is the valid short form. Any word other
  // than "full" is refused.
  const bool full = static_cast<bool>(in >> resolution);
  if ((full && resolution != "full") || !AtEnd(in)) return Fail(problem, "expected reflective-surface [full]");
  object->reflectiveSurface = full ? zyn::kReflectiveSurfaceFullResolution : zyn::kReflectiveSurface;
  return true;
}

}  // namespace

bool ReadAnimSetupObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem) {
  *handled = true;
  if (keyword == "anim-flags") {
    return Read(in, &object->animationFlags, 0, kMostFlags) && AtEnd(in) ? true
                                                                         : Fail(problem, "expected anim-flags FLAGS");
  }
  if (keyword == "default-anim") {
    return Read(in, &object->defaultAnimation, 0, kLastDefaultRow) && AtEnd(in)
               ? true
               : Fail(problem, "expected default-anim ROW (0 to 65534)");
  }
  if (keyword == "skin-overlay") return SkinOverlayLine(in, object, problem);
  if (keyword == "reflective-surface") return ReflectiveSurfaceLine(in, object, problem);
  *handled = false;
  // No problem text is set here, since an unknown keyword is not an error at this point.
  return false;
}

}  // namespace packer
