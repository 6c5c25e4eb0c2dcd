#pragma once
// The entity types and complex types of a service's metadata, with their key, properties
// and navigation properties, read from the schema's "EntityTypes" and "ComplexTypes".
//
//   Feldra::ZMetadataEntityType type("Game");
//   type.ReadMembers(element);
//   const Feldra::ZMetadataProperty* name = type.FindProperty("s_Name");

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZMetadataMembers.h"

namespace Feldra {

/// Properties of a type, owned, in the order read (duplicates kept).
class ZMetadataPropertyList {
 public:
  ZMetadataPropertyList() = default;
  ~ZMetadataPropertyList();
  ZMetadataPropertyList(const ZMetadataPropertyList&) = delete;
  ZMetadataPropertyList& operator=(const ZMetadataPropertyList&) = delete;

  /// Appends a property for every object element of the "Properties" array that names it.
  void Read(const ZJsonValue& properties);
  /// The first property of that name; null when none.
  ZMetadataProperty* Find(const ZString& name) const;
  const TList<ZMetadataProperty*>& Items() const { return items_; }

 private:
  static constexpr uint32_t kInitialItems = 16;
  TList<ZMetadataProperty*> items_{kInitialItems};
};

class ZMetadataComplexType : public ZMetadataElement {
 public:
  explicit ZMetadataComplexType(const ZString& nameSpace) : ZMetadataElement(nameSpace) {}

  /// "Name" and "Properties"; everything else is ignored.
  void OnMember(const ZString& name, const ZJsonValue& value) override;

  ZMetadataProperty* FindProperty(const ZString& name) const { return properties_.Find(name); }
  const TList<ZMetadataProperty*>& GetProperties() const { return properties_.Items(); }

 private:
  ZMetadataPropertyList properties_;
};

class ZMetadataEntityType : public ZMetadataElement {
 public:
  explicit ZMetadataEntityType(const ZString& nameSpace) : ZMetadataElement(nameSpace) {}
  ~ZMetadataEntityType() override;

  /// "Name", "Key", "Properties" and "NavigationProperties"; everything else is ignored.
  void OnMember(const ZString& name, const ZJsonValue& value) override;

  ZMetadataProperty* FindProperty(const ZString& name) const { return properties_.Find(name); }
  ZMetadataNavigationProperty* FindNavigationProperty(const ZString& name) const;
  const TList<ZString>& GetKey() const { return key_; }
  const TList<ZMetadataProperty*>& GetProperties() const { return properties_.Items(); }
  const TList<ZMetadataNavigationProperty*>& GetNavigationProperties() const { return navigationProperties_; }

 private:
  static constexpr uint32_t kInitialItems = 16;
  void ReadNavigationProperties(const ZJsonValue& array);

  TList<ZString> key_{kInitialItems};
  ZMetadataPropertyList properties_;
  TList<ZMetadataNavigationProperty*> navigationProperties_{kInitialItems};
};

}  // namespace Feldra
