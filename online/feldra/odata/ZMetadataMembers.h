#pragma once
// The member records of entity and complex types: a property with its type code, and a
// navigation property naming its association and the roles of its two ends. Each keeps
// the texts of its references only until the metadata document has resolved them.
//
//   Feldra::ZMetadataProperty property("s_Name", Feldra::kEdmString, "Edm.String", true);
//   property.GetType();                          // kEdmString

#include <cstdint>

#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {

class ZMetadataAssociation;
class ZMetadataAssociationEnd;
class ZMetadataComplexType;

class ZMetadataProperty : public ZMetadataElement {
 public:
  /// A property of the type; the type text is kept as the complex type's name only for a
  /// complex property.
  ZMetadataProperty(const ZString& name, int32_t type, const ZString& typeText, bool nullable);

  /// Drops the complex type's name: the complex type itself is set from now on.
  void OnResolved() override;

  int32_t GetType() const { return type_; }
  bool IsNullable() const { return nullable_; }
  const ZMetadataComplexType* GetComplexType() const { return complexType_; }
  void SetComplexType(const ZMetadataComplexType* complexType) { complexType_ = complexType; }
  /// The complex type's qualified name until resolved; null for other types and after.
  const ZString& GetComplexTypeName() const { return complexTypeName_; }

 private:
  int32_t type_;
  bool nullable_;
  const ZMetadataComplexType* complexType_ = nullptr;
  ZString complexTypeName_;
};

class ZMetadataNavigationProperty : public ZMetadataElement {
 public:
  ZMetadataNavigationProperty(const ZString& nameSpace, const ZString& name, const ZString& relationship,
                              const ZString& fromRole, const ZString& toRole)
      : ZMetadataElement(nameSpace, name), relationship_(relationship), fromRole_(fromRole), toRole_(toRole) {}

  /// Drops the three reference texts: the association and its ends are set from now on.
  void OnResolved() override;

  const ZMetadataAssociation* GetAssociation() const { return association_; }
  const ZMetadataAssociationEnd* GetFromEnd() const { return fromEnd_; }
  const ZMetadataAssociationEnd* GetToEnd() const { return toEnd_; }
  void SetReferences(const ZMetadataAssociation* association, const ZMetadataAssociationEnd* fromEnd,
                     const ZMetadataAssociationEnd* toEnd) {
    association_ = association;
    fromEnd_ = fromEnd;
    toEnd_ = toEnd;
  }
  /// The reference texts until resolved (null after, or when the document had none).
  const ZString& GetRelationship() const { return relationship_; }
  const ZString& GetFromRole() const { return fromRole_; }
  const ZString& GetToRole() const { return toRole_; }

 private:
  const ZMetadataAssociation* association_ = nullptr;
  const ZMetadataAssociationEnd* fromEnd_ = nullptr;
  const ZMetadataAssociationEnd* toEnd_ = nullptr;
  ZString relationship_;
  ZString fromRole_;
  ZString toRole_;
};

}  // namespace Feldra
