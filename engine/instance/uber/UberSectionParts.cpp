#include "engine/instance/uber/UberSectionParts.h"

namespace zyn {

ServiceSlot<UberSectionParts>& UberSectionPartsSlot() {
  static UberSectionParts least;
  static ServiceSlot<UberSectionParts> slot(least);
  return slot;
}

}  // namespace zyn
