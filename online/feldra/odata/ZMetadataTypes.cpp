/*
 * Turns the JSON elements that describe a type into its name, key, property and navigation
 * records. OnMember handles one member at a time, so the members may come in any order; both type
 * classes pass "Properties" to the same list class, and property and navigation arrays share one
 * element filter. The records are made with New, held as raw pointers and freed by the
 * destructors, so a pointer from a Find method lasts only as long as its type.
 */
#include "online/feldra/odata/ZMetadataTypes.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/JsonMembers.h"

namespace Feldra {
namespace {

constexpr const char* kTrue = "true";

// Elements that are no object, or lack the name, describe nothing and are skipped.
template <typename Visit>
void ForEachNamedElement(const ZJsonValue& array, Visit&& visit) {
  if (!IsArray(&array)) return;
  for (const ZJsonValue* item : array.items) {
    const ZJsonObject* element = AsObject(item);
    if (!element) continue;
    const ZString name = TextMember(*element, "Name");
    if (name.IsNull()) continue;
    visit(*element, name);
  }
}

}  // namespace

ZMetadataPropertyList::~ZMetadataPropertyList() {
  for (ZMetadataProperty* property : items_) Delete(property);
}

void ZMetadataPropertyList::Read(const ZJsonValue& properties) {
  ForEachNamedElement(properties, [&](const ZJsonObject& element, const ZString& name) {
    const ZString typeText = TextMember(element, "Type");
    const bool nullable = TextMember(element, "Nullable").Equals(kTrue);
    // A failed New adds nothing, so items_ holds no null, and Find and the destructor can use its
    // pointers unchecked.
    if (auto* property = New<ZMetadataProperty>(name, TypeFromEdmName(typeText), typeText, nullable))
      items_.Add(property);
  });
}

ZMetadataProperty* ZMetadataPropertyList::Find(const ZString& name) const {
  for (ZMetadataProperty* property : items_)
    if (property->GetName().Equals(name)) return property;
  return nullptr;
}

void ZMetadataComplexType::OnMember(const ZString& name, const ZJsonValue& value) {
  if (name.Equals("Name")) {
    if (IsText(&value)) name_ = value.text;
  } else if (name.Equals("Properties")) {
    properties_.Read(value);
  }
}

ZMetadataEntityType::~ZMetadataEntityType() {
  for (ZMetadataNavigationProperty* property : navigationProperties_) Delete(property);
}

void ZMetadataEntityType::OnMember(const ZString& name, const ZJsonValue& value) {
  if (name.Equals("Name")) {
    if (IsText(&value)) name_ = value.text;
  } else if (name.Equals("Key")) {
    if (!IsArray(&value)) return;
    // Elements that are no text are passed over; the rest keep the document's order, so a key of
    // two parts is listed as written.
    for (const ZJsonValue* item : value.items)
      if (IsText(item)) key_.Add(item->text);
  } else if (name.Equals("Properties")) {
    properties_.Read(value);
  } else if (name.Equals("NavigationProperties")) {
    ReadNavigationProperties(value);
  }
}

void ZMetadataEntityType::ReadNavigationProperties(const ZJsonValue& array) {
  ForEachNamedElement(array, [&](const ZJsonObject& element, const ZString& name) {
    // The type's own namespace, set at construction, goes with the record; the association is
    // named separately, by the "Relationship" text.
    auto* property = New<ZMetadataNavigationProperty>(namespace_, name, TextMember(element, "Relationship"),
                                                      TextMember(element, "FromRole"), TextMember(element, "ToRole"));
    if (property) navigationProperties_.Add(property);
  });
}

ZMetadataNavigationProperty* ZMetadataEntityType::FindNavigationProperty(const ZString& name) const {
  for (ZMetadataNavigationProperty* property : navigationProperties_)
    if (property->GetName().Equals(name)) return property;
  return nullptr;
}

}  // namespace Feldra
