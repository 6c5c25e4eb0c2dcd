/*
 * Reads a composite's tables straight from its object record and offers the base parts as the
 * default service.
 */
#include "engine/instance/uber/UberSectionParts.h"

#include "engine/instance/Instance.h"

namespace zyn {

std::span<const UberInteractionPoint> UberSectionParts::InteractionPoints(Instance& composite) {
  return InteractionPointTable(UberRecordOf(composite.objectRecord));
}

std::span<const UberSectionLink> UberSectionParts::SectionLinks(Instance& composite) {
  return SectionLinkTable(UberRecordOf(composite.objectRecord));
}

ServiceSlot<UberSectionParts>& UberSectionPartsSlot() {
  // Must come before the slot, which is constructed with it.
  static UberSectionParts least;
  static ServiceSlot<UberSectionParts> slot(least);
  return slot;
}

}  // namespace zyn
