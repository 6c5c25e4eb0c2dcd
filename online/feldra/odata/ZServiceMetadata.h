#pragma once
// A data service's metadata document ("$fl_metadata"): the entity types, complex types,
// associations, entity sets and function imports of every schema, and the client
// configuration, with the references between them resolved once the whole document is
// read.
//
//   Feldra::ZServiceMetadata metadata(body, url);     // url ends in "$fl_metadata"
//   if (metadata.IsValid()) {
//     const Feldra::ZMetadataEntityType* type = metadata.EntityTypeForUrl(playerUrl);
//   }

#include "online/feldra/core/IInputStream.h"
#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZClientConfiguration;
class ZJsonDocument;
class ZMetadataAssociation;
class ZMetadataComplexType;
class ZMetadataEntitySet;
class ZMetadataEntityType;
class ZMetadataFunctionImport;

class ZServiceMetadata : public ZDataObject {
 public:
  /// Parses and reads the body; valid when it parsed and nothing in it was malformed, and
  /// only then are the references resolved. The service root is the printed URL up to
  /// "$fl_metadata".
  ZServiceMetadata(IInputStream& body, const ZUrl& url);
  /// The same for a body already parsed.
  ZServiceMetadata(const ZJsonDocument& document, const ZUrl& url);
  ~ZServiceMetadata() override;
  ZServiceMetadata(const ZServiceMetadata&) = delete;
  ZServiceMetadata& operator=(const ZServiceMetadata&) = delete;

  bool IsKindOf(int32_t classNumber) const override;
  /// "d", "Schemas" and "ClientConfiguration"; other members are ignored.
  void ReadMember(const ZString& name, const ZJsonValue& value) override;

  /// The first record of that name (exact comparison); null when none.
  const ZMetadataEntitySet* FindEntitySet(const ZString& name) const;
  const ZMetadataFunctionImport* FindFunctionImport(const ZString& name) const;
  /// The first record of the qualified name ("Namespace.Name", split at the first point);
  /// null for a name without a point or starting with one.
  const ZMetadataEntityType* FindEntityType(const ZString& qualifiedName) const;
  const ZMetadataComplexType* FindComplexType(const ZString& qualifiedName) const;
  const ZMetadataAssociation* FindAssociation(const ZString& qualifiedName) const;
  /// The entity type the URL's path addresses: an entity set, a function import returning
  /// entities, an entity of a set, or a navigation property of one; null when none.
  const ZMetadataEntityType* EntityTypeForUrl(const ZUrl& url) const;

  const ZClientConfiguration* GetClientConfiguration() const { return clientConfiguration_; }
  const TList<ZMetadataEntityType*>& GetEntityTypes() const { return entityTypes_; }
  const TList<ZMetadataComplexType*>& GetComplexTypes() const { return complexTypes_; }
  const TList<ZMetadataEntitySet*>& GetEntitySets() const { return entitySets_; }
  const TList<ZMetadataFunctionImport*>& GetFunctionImports() const { return functionImports_; }
  const TList<ZMetadataAssociation*>& GetAssociations() const { return associations_; }

 private:
  static constexpr uint32_t kInitialRecords = 16;

  void Load(const ZJsonDocument& document);
  void ReadSchema(const ZJsonObject& schema);
  void ReadContainer(const ZJsonObject& container, const ZString& nameSpace);
  void ResolveReferences();

  ZClientConfiguration* clientConfiguration_ = nullptr;
  TList<ZMetadataEntityType*> entityTypes_{kInitialRecords};
  TList<ZMetadataComplexType*> complexTypes_{kInitialRecords};
  TList<ZMetadataEntitySet*> entitySets_{kInitialRecords};
  TList<ZMetadataFunctionImport*> functionImports_{kInitialRecords};
  TList<ZMetadataAssociation*> associations_{kInitialRecords};
};

}  // namespace Feldra
