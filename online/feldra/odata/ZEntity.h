#pragma once
// An entry with typed properties: read from an answer's "d" object (its "__metadata",
// deferred navigation links and properties) and written as a request body.
//
//   Feldra::ZEntity entity(type, "https://h:443/svc/Players('x')");
//   Feldra::ReadAnswer(entity, document);
//   const Feldra::ZProperty* name = entity.FindProperty("s_Name");

#include "online/feldra/core/TList.h"
#include "online/feldra/odata/ZAtomEntry.h"

namespace Feldra {

class ZMetadataEntityType;
class ZNavigationLink;
class ZProperty;

class ZEntity : public ZAtomEntry {
 public:
  /// An entry of the type (null when unknown) for the printed URL.
  ZEntity(const ZMetadataEntityType* entityType, const ZString& urlText);
  ~ZEntity() override;
  ZEntity(const ZEntity&) = delete;
  ZEntity& operator=(const ZEntity&) = delete;

  /// "__metadata" (entity tag, type and URI, when there are any), then every property.
  bool WriteJson(ZJsonObject& target, int32_t mode) override;
  void ReadMember(const ZString& name, const ZJsonValue& value) override;

  /// Appends a property the entity then owns.
  void AddProperty(ZProperty* property) { properties_.Add(property); }
  /// The first property of that name; null when none.
  ZProperty* FindProperty(const ZString& name) const;
  const ZMetadataEntityType* GetEntityType() const { return entityType_; }
  const TList<ZProperty*>& GetProperties() const { return properties_; }
  const TList<ZNavigationLink*>& GetNavigationLinks() const { return navigationLinks_; }

 private:
  static constexpr uint32_t kInitialItems = 16;

  void ReadMetadata(const ZJsonObject& metadata);
  void ReadNavigationLink(const ZString& name, const ZJsonObject& deferred);
  void ReadProperty(const ZString& name, const ZJsonValue& value);

  const ZMetadataEntityType* entityType_;
  TList<ZProperty*> properties_{kInitialItems};
  TList<ZNavigationLink*> navigationLinks_{kInitialItems};
};

}  // namespace Feldra
