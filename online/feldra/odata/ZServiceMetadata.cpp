/*
 * Builds linked records from a service's metadata document and answers lookups on them. Both
 * constructors take the service root from the URL and call Load, which reads the document through
 * ReadMember, ReadSchema and ReadContainer into one list per kind of record. ResolveReferences
 * then turns names into pointers; it has to wait for the complete lists, since a record may name a
 * type that comes later in the document. The lists own their records, so pointers from the Find
 * methods and from EntityTypeForUrl last as long as this object, and are null when nothing
 * matches.
 */
#include "online/feldra/odata/ZServiceMetadata.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/JsonMembers.h"
#include "online/feldra/odata/ODataNames.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/UriLiteral.h"
#include "online/feldra/odata/ZClientConfiguration.h"
#include "online/feldra/odata/ZMetadataAssociation.h"
#include "online/feldra/odata/ZMetadataFunctionImport.h"
#include "online/feldra/odata/ZMetadataTypes.h"

namespace Feldra {
namespace {

// Cuts the printed URL before the first occurrence of the metadata path; a URL without that path
// is the root as a whole. ZProperty hands its own root to FindMetadata when it reads a complex
// value, so the root is more than a label.
ZString RootOf(const ZUrl& url) {
  const ZString printed = url.ToString(false);
  const int32_t at = printed.Find(kODataMetadataPath, 0);
  return at >= 0 ? printed.Substring(0, at) : printed;
}

template <typename Record>
void DeleteAll(const TList<Record*>& records) {
  for (Record* record : records) Delete(record);
}

// Compares the name alone, in the order read: when two schemas declare a set of the same name, the
// first one is found.
template <typename Record>
const Record* FindNamed(const TList<Record*>& records, const ZString& name) {
  for (const Record* record : records)
    if (record->GetName().Equals(name)) return record;
  return nullptr;
}

// Both the namespace and the name have to match, so equal names in two schemas stay apart. A text
// that cannot be split into the two parts finds nothing.
template <typename Record>
const Record* FindQualified(const TList<Record*>& records, const ZString& qualifiedName) {
  ZString nameSpace;
  ZString name;
  if (!SplitQualifiedName(qualifiedName, nameSpace, name)) return nullptr;
  for (const Record* record : records)
    if (record->GetName().Equals(name) && record->GetNamespace().Equals(nameSpace)) return record;
  return nullptr;
}

// Makes a record of the namespace for every object element of the array, lets it read its
// members and appends it.
template <typename Record>
void ReadRecords(const ZJsonValue* array, const ZString& nameSpace, TList<Record*>& records) {
  if (!IsArray(array)) return;
  for (const ZJsonValue* item : array->items) {
    if (ParsingFailed()) return;
    const ZJsonObject* element = AsObject(item);
    if (!element) continue;
    auto* record = New<Record>(nameSpace);
    if (!record) {
      MarkOutOfMemory();
      return;
    }
    record->ReadMembers(*element);
    // Added even when reading its members failed, because the list is what frees the record; the
    // check at the top of the loop then ends the reading.
    records.Add(record);
  }
}

}  // namespace

ZServiceMetadata::ZServiceMetadata(IInputStream& body, const ZUrl& url) : ZDataObject(RootOf(url)) {
  // The parsed document is gone when the constructor returns, so no record may keep a pointer to
  // one of its JSON values.
  const ZJsonDocument document(body);
  Load(document);
}

ZServiceMetadata::ZServiceMetadata(const ZJsonDocument& document, const ZUrl& url) : ZDataObject(RootOf(url)) {
  Load(document);
}

ZServiceMetadata::~ZServiceMetadata() {
  Delete(clientConfiguration_);
  DeleteAll(entityTypes_);
  DeleteAll(complexTypes_);
  DeleteAll(entitySets_);
  DeleteAll(functionImports_);
  DeleteAll(associations_);
}

void ZServiceMetadata::Load(const ZJsonDocument& document) {
  // After a failed read the records made so far stay in their lists with their references
  // unresolved, and the destructor still frees them.
  if (ReadAnswer(*this, document)) ResolveReferences();
}

bool ZServiceMetadata::IsKindOf(int32_t classNumber) const { return classNumber == GetDataObjectClasses().metadata; }

void ZServiceMetadata::ReadMember(const ZString& name, const ZJsonValue& value) {
  if (name.Equals("d")) {
    const ZJsonObject* d = AsObject(&value);
    if (!d) {
      MarkParsingFailed();
      return;
    }
    // Brings the members of "d" back to this method, which is why "Schemas" and
    // "ClientConfiguration" are tested in the same chain as their wrapper.
    ReadObject(*this, *d);
  } else if (name.Equals("Schemas")) {
    if (!IsArray(&value)) return;
    for (const ZJsonValue* item : value.items) {
      if (ParsingFailed()) return;
      if (const ZJsonObject* schema = AsObject(item)) ReadSchema(*schema);
    }
  } else if (name.Equals("ClientConfiguration")) {
    const ZJsonObject* object = AsObject(&value);
    if (!object) return;
    auto* configuration = New<ZClientConfiguration>();
    // Tested before the old configuration is deleted, so running out of memory leaves the earlier
    // one in place.
    if (!configuration) {
      MarkOutOfMemory();
      return;
    }
    configuration->ReadMembers(*object);
    Delete(clientConfiguration_);  // a later configuration replaces an earlier one
    clientConfiguration_ = configuration;
  }
}

void ZServiceMetadata::ReadSchema(const ZJsonObject& schema) {
  // Fetched ahead of the loop because the records made below need it, wherever "Namespace" stands
  // among the schema's members.
  const ZString nameSpace = TextMember(schema, "Namespace");
  schema.ForEach([&](const ZString& name, const ZJsonValue* value) {
    // Returning leaves only this one call: ForEach may go on to the next member, so the failure is
    // tested again for each.
    if (!value || ParsingFailed()) return;
    if (name.Equals("EntityTypes")) {
      ReadRecords(value, nameSpace, entityTypes_);
    } else if (name.Equals("ComplexTypes")) {
      ReadRecords(value, nameSpace, complexTypes_);
    } else if (name.Equals("Associations")) {
      if (!IsArray(value)) return;
      for (const ZJsonValue* item : value->items) {
        const ZJsonObject* element = AsObject(item);
        const ZString associationName = element ? TextMember(*element, "Name") : ZString();
        // Navigation properties refer to an association by its qualified name, so one without a
        // name could not be found.
        if (associationName.IsNull()) continue;
        auto* association = New<ZMetadataAssociation>(nameSpace, associationName);
        if (!association) {
          MarkOutOfMemory();
          return;
        }
        association->ReadMembers(*element);
        associations_.Add(association);
      }
    } else if (name.Equals("EntityContainers")) {
      if (!IsArray(value)) return;
      for (const ZJsonValue* item : value->items)
        if (const ZJsonObject* container = AsObject(item)) ReadContainer(*container, nameSpace);
    }
  });
}

void ZServiceMetadata::ReadContainer(const ZJsonObject& container, const ZString& nameSpace) {
  if (const ZJsonValue* sets = ArrayMember(container, "EntitySets")) {
    for (const ZJsonValue* item : sets->items) {
      const ZJsonObject* element = AsObject(item);
      if (!element) continue;
      const ZString setName = TextMember(*element, "Name");
      const ZString typeName = TextMember(*element, "EntityType");
      // A set needs both texts: FindEntitySet goes by the name, and ResolveReferences looks up the
      // type by the other.
      if (setName.IsNull() || typeName.IsNull()) continue;
      auto* set = New<ZMetadataEntitySet>(nameSpace, setName, typeName);
      if (!set) {
        MarkOutOfMemory();
        return;
      }
      entitySets_.Add(set);
    }
  }
  const ZJsonValue* imports = ArrayMember(container, "FunctionImports");
  if (!imports) return;
  for (const ZJsonValue* item : imports->items) {
    if (ParsingFailed()) return;
    const ZJsonObject* element = AsObject(item);
    if (!element) continue;
    // Made without the container's namespace, as FindFunctionImport compares plain names only.
    auto* import = New<ZMetadataFunctionImport>();
    if (!import) {
      MarkOutOfMemory();
      return;
    }
    import->ReadMembers(*element);
    functionImports_.Add(import);
  }
}

// Replaces names by pointers, in each case looking the name up first and calling OnResolved after,
// since that call drops the texts of properties and navigation properties. It is meant to run
// once: a second pass would have no such names left to look up. A name that matches no record is
// not an error and leaves a null pointer, which callers have to expect.
void ZServiceMetadata::ResolveReferences() {
  auto resolveProperties = [this](const TList<ZMetadataProperty*>& properties) {
    for (ZMetadataProperty* property : properties) {
      if (property->GetType() != kEdmComplexType) continue;
      property->SetComplexType(FindComplexType(property->GetComplexTypeName()));
      property->OnResolved();
    }
  };
  for (ZMetadataEntitySet* set : entitySets_) {
    set->SetEntityType(FindEntityType(set->GetEntityTypeName()));
    set->OnResolved();
  }
  for (ZMetadataComplexType* complexType : complexTypes_) resolveProperties(complexType->GetProperties());
  for (ZMetadataFunctionImport* import : functionImports_) {
    const int32_t kind = import->GetReturnKind();
    // Other return kinds name no entity type; they skip the lookup and OnResolved alike, so
    // whatever type text the import holds is left as it is.
    if (kind != ZMetadataFunctionImport::kEntityCollection && kind != ZMetadataFunctionImport::kEntity) continue;
    import->ResolveReturnType(FindEntityType(import->GetReturnTypeName()));
    import->OnResolved();
  }
  for (ZMetadataAssociation* association : associations_) {
    for (ZMetadataAssociationEnd* end : association->GetEnds()) {
      end->SetEntityType(FindEntityType(end->GetTypeName()));
      end->OnResolved();
    }
  }
  for (ZMetadataEntityType* entityType : entityTypes_) {
    for (ZMetadataNavigationProperty* navigation : entityType->GetNavigationProperties()) {
      const ZMetadataAssociation* association = FindAssociation(navigation->GetRelationship());
      // An unknown association leaves both ends null too, so a reader can test the end alone, as
      // EntityTypeForUrl does.
      navigation->SetReferences(association, association ? association->FindEnd(navigation->GetFromRole()) : nullptr,
                                association ? association->FindEnd(navigation->GetToRole()) : nullptr);
      navigation->OnResolved();
    }
    resolveProperties(entityType->GetProperties());
  }
}

const ZMetadataEntitySet* ZServiceMetadata::FindEntitySet(const ZString& name) const {
  return FindNamed(entitySets_, name);
}

const ZMetadataFunctionImport* ZServiceMetadata::FindFunctionImport(const ZString& name) const {
  return FindNamed(functionImports_, name);
}

const ZMetadataEntityType* ZServiceMetadata::FindEntityType(const ZString& qualifiedName) const {
  return FindQualified(entityTypes_, qualifiedName);
}

const ZMetadataComplexType* ZServiceMetadata::FindComplexType(const ZString& qualifiedName) const {
  return FindQualified(complexTypes_, qualifiedName);
}

const ZMetadataAssociation* ZServiceMetadata::FindAssociation(const ZString& qualifiedName) const {
  return FindQualified(associations_, qualifiedName);
}

// Tells which entity type a URL yields from the shape of its path. "/svc/Games" has no parenthesis
// and names a set or a function import; "/svc/Games(7)" ends with one and names an entity of the
// set; "/svc/Games(7)/Friends" follows a navigation property of that entity.
const ZMetadataEntityType* ZServiceMetadata::EntityTypeForUrl(const ZUrl& url) const {
  const ZString& path = url.Path();
  const int32_t lastSlash = path.LastIndexOf('/');
  const ZString last = path.Substring(lastSlash + 1);
  if (path.IndexOf('(', 0) < 0) {
    // Sets come before function imports, so a set wins where both carry the same name.
    if (const ZMetadataEntitySet* set = FindEntitySet(last)) return set->GetEntityType();
    if (const ZMetadataFunctionImport* import = FindFunctionImport(last)) return import->GetEntityType();
    return nullptr;
  }
  // Takes a segment with or without a key: "Games(7)" has its parenthesis at 5 and is cut to
  // "Games" before the set is looked up.
  auto setTypeOf = [this](const ZString& segment) -> const ZMetadataEntityType* {
    const int32_t paren = segment.IndexOf('(', 0);
    const ZMetadataEntitySet* set = FindEntitySet(paren >= 0 ? segment.Substring(0, paren) : segment);
    return set ? set->GetEntityType() : nullptr;
  };
  if (path.EndsWith(")")) return setTypeOf(last);
  // A navigation property of an entity: ".../Set(key)/Navigation".
  if (lastSlash <= 0) return nullptr;
  const int32_t previousSlash = path.Substring(0, lastSlash).LastIndexOf('/');
  // In "/svc/Games(7)/Friends" the last slash is at 13 and the one before it at 4, so 8 characters
  // from 5 give "Games(7)", the owner of "Friends".
  const ZMetadataEntityType* owner = setTypeOf(path.Substring(previousSlash + 1, lastSlash - previousSlash - 1));
  const ZMetadataNavigationProperty* navigation = owner ? owner->FindNavigationProperty(last) : nullptr;
  const ZMetadataAssociationEnd* toEnd = navigation ? navigation->GetToEnd() : nullptr;
  // The type comes from the association's end, not from the navigation property itself, so it is
  // null as well when that end's type name was not found.
  return toEnd ? toEnd->GetEntityType() : nullptr;
}

}  // namespace Feldra
