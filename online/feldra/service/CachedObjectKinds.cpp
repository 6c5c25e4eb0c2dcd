#include "online/feldra/service/CachedObjectKinds.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceOperationResult.h"

namespace Feldra {
namespace {

/// The metadata of the service the URL belongs to, or null.
const ZServiceMetadata* MetadataOf(const ZUrl& url) { return GetMetadataLookup().FindMetadata(url.ToString(false)); }

ZString RootOf(const ZServiceMetadata* metadata) { return metadata ? metadata->GetServiceRoot() : ZString(""); }

/// Parses the body and reads it into the object, which is valid when both succeeded.
ZDataObject* ReadInto(ZDataObject* object, IInputStream& body) {
  if (!object) return nullptr;
  const ZJsonDocument document(body);
  ReadAnswer(*object, document);
  return object;
}

}  // namespace

ZDataObject* ZCachedMetadata::CreateObject(IInputStream& body) { return New<ZServiceMetadata>(body, GetUrl()); }

ZDataObject* ZCachedFeed::CreateObject(IInputStream& body) {
  const ZServiceMetadata* metadata = MetadataOf(GetUrl());
  const ZMetadataEntityType* type = metadata ? metadata->EntityTypeForUrl(GetUrl()) : nullptr;
  return ReadInto(New<ZEntityFeed>(GetUrl(), type, RootOf(metadata)), body);
}

ZDataObject* ZCachedEntry::CreateObject(IInputStream& body) {
  const ZServiceMetadata* metadata = MetadataOf(GetUrl());
  const ZMetadataEntityType* type = metadata ? metadata->EntityTypeForUrl(GetUrl()) : nullptr;
  auto* entity = New<ZEntity>(type, GetUrl().ToString(false));
  if (!entity || !type) return entity;
  return ReadInto(entity, body);
}

ZDataObject* ZCachedOperationResult::CreateObject(IInputStream& body) {
  return ReadInto(New<ZServiceOperationResult>(RootOf(MetadataOf(GetUrl()))), body);
}

}  // namespace Feldra
