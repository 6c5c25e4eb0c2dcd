#include "online/feldra/odata/ZMetadataAssociation.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/JsonMembers.h"

namespace Feldra {

ZMetadataAssociationEnd::ZMetadataAssociationEnd(const ZString& nameSpace, const ZString& role,
                                                 const ZString& typeName, const ZString& multiplicity)
    : ZMetadataElement(nameSpace, role),
      multiplicity_(multiplicity.Equals("1") ? kOne : multiplicity.Equals("*") ? kMany : kOptional),
      typeName_(typeName) {}

void ZMetadataAssociationEnd::OnResolved() { typeName_.Release(); }

ZMetadataAssociation::~ZMetadataAssociation() {
  for (ZMetadataAssociationEnd* end : ends_) Delete(end);
}

void ZMetadataAssociation::OnMember(const ZString& name, const ZJsonValue& value) {
  if (!name.Equals("Ends") || !IsArray(&value)) return;
  for (const ZJsonValue* item : value.items) {
    const ZJsonObject* element = AsObject(item);
    if (!element) continue;
    auto* end = New<ZMetadataAssociationEnd>(namespace_, TextMember(*element, "Role"), TextMember(*element, "Type"),
                                             TextMember(*element, "Multiplicity"));
    if (end) ends_.Add(end);
  }
}

ZMetadataAssociationEnd* ZMetadataAssociation::FindEnd(const ZString& role) const {
  for (ZMetadataAssociationEnd* end : ends_)
    if (end->GetName().Equals(role)) return end;
  return nullptr;
}

}  // namespace Feldra
