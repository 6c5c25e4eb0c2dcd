#pragma once
// An entry with typed properties: read from an answer's "d" object (its "__metadata",
// deferred navigation links and properties) and written as a request body.
//
//   Feldra::ZEntity entity(type, "https://h:443/svc/Players('x')");
//   Feldra::ReadAnswer(entity, document);
//   const Feldra::ZProperty* name = entity.FindProperty("s_Name");

#include "online/feldra/core/containers/TList.h"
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

  /// A new property of the name, at its type's default, appended; null for a null name, a
  /// name without type prefix or one the entity has (error 3 when memory cannot be had).
  ZProperty* AddProperty(const ZString& name);
  /// Appends a property the entity then owns.
  void AppendProperty(ZProperty* property) { properties_.Add(property); }
  /// Destroys the property of that name; false when there is none.
  bool RemoveProperty(const ZString& name);
  /// The first property of that name, ignoring case; null when none or for a null name.
  ZProperty* FindProperty(const ZString& name) const;
  uint32_t GetPropertyCount() const { return properties_.Count(); }
  /// Null at or past the count.
  ZProperty* GetPropertyAt(uint32_t index) const { return index < properties_.Count() ? properties_[index] : nullptr; }
  /// Destroys every property and navigation link.
  void ClearProperties();
  const ZMetadataEntityType* GetEntityType() const { return entityType_; }
  const TList<ZProperty*>& GetProperties() const { return properties_; }
  const TList<ZNavigationLink*>& GetNavigationLinks() const { return navigationLinks_; }

 protected:
  bool CreatesWithJson() const override { return true; }
  void ClearContent() override { ClearProperties(); }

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
