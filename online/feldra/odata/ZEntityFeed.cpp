#include "online/feldra/odata/ZEntityFeed.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/JsonMembers.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {

ZEntityFeed::ZEntityFeed(const ZUrl& url, const ZMetadataEntityType* entityType, const ZString& serviceRoot)
    : ZDataObject(serviceRoot), entityType_(entityType), url_(url) {}

ZEntityFeed::~ZEntityFeed() {
  for (ZAtomEntry* entry : entries_) Delete(entry);
}

bool ZEntityFeed::IsKindOf(int32_t classNumber) const { return classNumber == GetDataObjectClasses().entityFeed; }

void ZEntityFeed::ReadMember(const ZString& name, const ZJsonValue& value) {
  if (!name.Equals("d")) return;
  if (IsArray(&value)) {
    ReadEntries(value);
    return;
  }
  const ZJsonObject* d = AsObject(&value);
  if (!d) return;
  const ZString count = TextMember(*d, "__count");
  if (!count.IsNull()) totalCount_ = static_cast<int32_t>(count.ToInt64());
  if (const ZJsonValue* results = ArrayMember(*d, "results")) ReadEntries(*results);
}

void ZEntityFeed::ReadEntries(const ZJsonValue& array) {
  const ZString urlText = url_.ToString(false);
  for (const ZJsonValue* item : array.items) {
    const ZJsonObject* element = AsObject(item);
    if (!element) continue;
    auto* entity = New<ZEntity>(entityType_, urlText);
    if (!entity) {
      MarkOutOfMemory();
      return;
    }
    ReadObject(*entity, *element);
    entries_.Add(entity);
    if (ParsingFailed()) return;
  }
}

}  // namespace Feldra
