#pragma once
// The associations of a service's metadata with their ends, and its entity sets: the
// records whose type references the metadata document resolves into entity types.
//
//   Feldra::ZMetadataAssociation friends("Game", "PlayerFriends");
//   friends.ReadMembers(element);                // "Ends"
//   friends.FindEnd("Friend")->GetMultiplicity();  // kMany for "*"

#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {

class ZMetadataEntityType;

class ZMetadataAssociationEnd : public ZMetadataElement {
 public:
  /// "1" gives kOne, "*" kMany, any other text (such as "0..1") kOptional.
  enum Multiplicity : int32_t { kOptional = 0, kOne = 1, kMany = 2 };

  /// The name is the role.
  ZMetadataAssociationEnd(const ZString& nameSpace, const ZString& role, const ZString& typeName,
                          const ZString& multiplicity);

  /// Drops the type name: the entity type is set from now on.
  void OnResolved() override;

  int32_t GetMultiplicity() const { return multiplicity_; }
  const ZMetadataEntityType* GetEntityType() const { return entityType_; }
  void SetEntityType(const ZMetadataEntityType* entityType) { entityType_ = entityType; }
  /// The qualified type name until resolved.
  const ZString& GetTypeName() const { return typeName_; }

 private:
  int32_t multiplicity_;
  ZString typeName_;
  const ZMetadataEntityType* entityType_ = nullptr;
};

class ZMetadataAssociation : public ZMetadataElement {
 public:
  ZMetadataAssociation(const ZString& nameSpace, const ZString& name) : ZMetadataElement(nameSpace, name) {}
  ~ZMetadataAssociation() override;

  /// "Ends" only.
  void OnMember(const ZString& name, const ZJsonValue& value) override;

  /// The first end of that role; null when none.
  ZMetadataAssociationEnd* FindEnd(const ZString& role) const;
  const TList<ZMetadataAssociationEnd*>& GetEnds() const { return ends_; }

 private:
  static constexpr uint32_t kInitialEnds = 16;
  TList<ZMetadataAssociationEnd*> ends_{kInitialEnds};
};

class ZMetadataEntitySet : public ZMetadataElement {
 public:
  ZMetadataEntitySet(const ZString& nameSpace, const ZString& name, const ZString& entityTypeName)
      : ZMetadataElement(nameSpace, name), entityTypeName_(entityTypeName) {}

  /// Drops the entity type name: the entity type is set from now on.
  void OnResolved() override { entityTypeName_.Release(); }

  const ZMetadataEntityType* GetEntityType() const { return entityType_; }
  void SetEntityType(const ZMetadataEntityType* entityType) { entityType_ = entityType; }
  const ZString& GetEntityTypeName() const { return entityTypeName_; }

 private:
  const ZMetadataEntityType* entityType_ = nullptr;
  ZString entityTypeName_;
};

}  // namespace Feldra
