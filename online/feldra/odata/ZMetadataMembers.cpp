/*
 * Stores a property's type text only when its code is kEdmComplexType; OnResolved releases the
 * reference texts, so lookups by those names have to be done before it is called.
 */
#include "online/feldra/odata/ZMetadataMembers.h"

#include "online/feldra/odata/EdmType.h"

namespace Feldra {

ZMetadataProperty::ZMetadataProperty(const ZString& name, int32_t type, const ZString& typeText, bool nullable)
    : ZMetadataElement(ZString(""), name), type_(type), nullable_(nullable) {
  if (type == kEdmComplexType) complexTypeName_ = typeText;
}

void ZMetadataProperty::OnResolved() { complexTypeName_.Release(); }

void ZMetadataNavigationProperty::OnResolved() {
  relationship_.Release();
  fromRole_.Release();
  toRole_.Release();
}

}  // namespace Feldra
