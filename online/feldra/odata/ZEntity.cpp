#include "online/feldra/odata/ZEntity.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/JsonMembers.h"
#include "online/feldra/odata/ODataNames.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZMetadataElement.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "online/feldra/odata/ZNavigationLink.h"
#include "online/feldra/odata/ZProperty.h"

namespace Feldra {
namespace {

constexpr const char* kDeferredMember = "__deferred";
constexpr const char* kReservedPrefix = "__";

// The tag as the service meant it: a backslash standing before a double quote is the
// service's own escape and is dropped.
ZString UnescapedTag(const ZString& tag) {
  ZStringBuilder text(static_cast<uint32_t>(tag.Length()));
  const char* bytes = tag.CStr();
  for (int32_t i = 0; i < tag.Length(); ++i) {
    if (bytes[i] == '\\' && i + 1 < tag.Length() && bytes[i + 1] == '"') continue;
    text.AppendByte(bytes[i]);
  }
  return text.ToString();
}

bool AddText(ZJsonObject& object, const char* name, const ZString& text) {
  auto* value = New<ZJsonValue>(text, true);
  if (!value) return false;
  object.Set(ZString(name), value);
  return true;
}

}  // namespace

ZEntity::ZEntity(const ZMetadataEntityType* entityType, const ZString& urlText)
    : ZAtomEntry(urlText), entityType_(entityType) {}

ZEntity::~ZEntity() { ClearProperties(); }

void ZEntity::ClearProperties() {
  for (ZProperty* property : properties_) Feldra::Delete(property);
  for (ZNavigationLink* link : navigationLinks_) Feldra::Delete(link);
  properties_.Reset(0);
  navigationLinks_.Reset(0);
}

ZProperty* ZEntity::FindProperty(const ZString& name) const {
  if (name.IsNull()) return nullptr;
  for (ZProperty* property : properties_)
    if (property->GetName().EqualsIgnoreCase(name.CStr())) return property;
  return nullptr;
}

ZProperty* ZEntity::AddProperty(const ZString& name) {
  if (name.IsNull() || TypeFromPropertyName(name) == kEdmNull || FindProperty(name)) return nullptr;
  auto* property = New<ZProperty>(name, GetServiceRoot());
  if (!property) {
    MarkOutOfMemory();
    return nullptr;
  }
  property->SetDefault();
  properties_.Add(property);
  return property;
}

bool ZEntity::RemoveProperty(const ZString& name) {
  ZProperty* property = FindProperty(name);
  if (!property) return false;
  for (uint32_t i = 0; i < properties_.Count(); ++i) {
    if (properties_[i] != property) continue;
    properties_.RemoveAt(i);
    break;
  }
  Feldra::Delete(property);
  return true;
}

bool ZEntity::WriteJson(ZJsonObject& target, int32_t mode) {
  auto* metadata = New<ZJsonObject>();
  if (!metadata) {
    MarkOutOfMemory();
    return false;
  }
  // The tag goes out as it came: the JSON writer escapes its quotes as it does every text's.
  bool ok = true;
  if (HasEntityTag()) ok = AddText(*metadata, "etag", GetEntityTag()) && ok;
  if (entityType_) ok = AddText(*metadata, "type", entityType_->GetFullName()) && ok;
  if (GetUri().HasContent()) ok = AddText(*metadata, "uri", GetUri()) && ok;
  if (!ok) {
    Feldra::Delete(metadata);
    MarkOutOfMemory();
    return false;
  }
  if (metadata->Count() == 0) {
    Feldra::Delete(metadata);
  } else {
    auto* value = New<ZJsonValue>(metadata);
    if (!value) {
      Feldra::Delete(metadata);
      MarkOutOfMemory();
      return false;
    }
    target.Set(ZString(kODataMetadataMember), value);
  }
  for (ZProperty* property : properties_)
    if (!property->WriteJson(target, mode)) return false;
  return true;
}

void ZEntity::ReadMember(const ZString& name, const ZJsonValue& value) {
  if (name.Equals("d")) {
    const ZJsonObject* d = AsObject(&value);
    if (!d) {
      MarkParsingFailed();
      return;
    }
    const ZJsonValue* results = d->Get(ZString("results"));
    if (!results) {
      ReadObject(*this, *d);
    } else if (const ZJsonObject* resultsObject = AsObject(results)) {
      ReadObject(*this, *resultsObject);
    }
    // "results" of another kind holds no entry.
    return;
  }
  if (name.Equals(kODataMetadataMember)) {
    if (const ZJsonObject* metadata = AsObject(&value)) ReadMetadata(*metadata);
    return;
  }
  if (name.StartsWith(kReservedPrefix)) return;
  if (const ZJsonObject* object = AsObject(&value)) {
    if (const ZJsonObject* deferred = ObjectMember(*object, kDeferredMember)) {
      ReadNavigationLink(name, *deferred);
      return;
    }
    if (object->Get(ZString(kDeferredMember))) return;  // a deferred member that is no object
  }
  ReadProperty(name, value);
}

void ZEntity::ReadMetadata(const ZJsonObject& metadata) {
  const ZString tag = TextMember(metadata, "etag");
  if (!tag.IsNull()) SetEntityTag(UnescapedTag(tag));
  const ZString uri = TextMember(metadata, "uri");
  if (!uri.IsNull()) SetUri(uri);
}

void ZEntity::ReadNavigationLink(const ZString& name, const ZJsonObject& deferred) {
  // Without an entity type there is no navigation property to name the link by.
  const ZMetadataNavigationProperty* property = entityType_ ? entityType_->FindNavigationProperty(name) : nullptr;
  if (!property) return;
  const ZString uri = TextMember(deferred, "uri");
  if (uri.IsNull()) return;
  ZString relative = ZUrl(uri).ToString(false);
  // A link outside the service keeps its whole URL rather than losing some other prefix.
  const ZString& root = GetServiceRoot();
  if (root.HasContent() && relative.StartsWith(root)) relative = relative.Substring(root.Length());
  auto* link = New<ZNavigationLink>(property, name, relative, root);
  if (!link) {
    MarkOutOfMemory();
    return;
  }
  navigationLinks_.Add(link);
}

void ZEntity::ReadProperty(const ZString& name, const ZJsonValue& value) {
  const ZMetadataProperty* record = entityType_ ? entityType_->FindProperty(name) : nullptr;
  ZProperty* property = record ? New<ZProperty>(*record, GetServiceRoot()) : New<ZProperty>(name, GetServiceRoot());
  if (!property) {
    MarkOutOfMemory();
    return;
  }
  property->SetDefault();
  property->ReadMember(name, value);
  properties_.Add(property);
}

}  // namespace Feldra
