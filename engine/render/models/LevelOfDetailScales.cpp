/*
 * Keeps one static pair that callers share and change through the reference.
 */
#include "engine/render/models/LevelOfDetailScales.h"

namespace zyn {

LevelOfDetailScales& GetLevelOfDetailScales() {
  static LevelOfDetailScales scales;
  return scales;
}

}  // namespace zyn
