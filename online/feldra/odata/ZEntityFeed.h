#pragma once
// A collection of entries answered for an entity-set query: the entries in the order
// read and the total count the service gave with "$inlinecount" (-1 without one).
//
//   Feldra::ZEntityFeed feed(url, metadata->EntityTypeForUrl(url), root);
//   Feldra::ReadAnswer(feed, document);
//   for (Feldra::ZAtomEntry* entry : feed.GetEntries()) ...

#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZAtomEntry;
class ZMetadataEntityType;

class ZEntityFeed : public ZDataObject {
 public:
  ZEntityFeed(const ZUrl& url, const ZMetadataEntityType* entityType, const ZString& serviceRoot);
  ~ZEntityFeed() override;
  ZEntityFeed(const ZEntityFeed&) = delete;
  ZEntityFeed& operator=(const ZEntityFeed&) = delete;

  bool IsKindOf(int32_t classNumber) const override;
  /// Only a feed whose service and entity type are known reads its answer.
  bool CanRead() const override { return entityType_ && GetServiceRoot().HasContent(); }
  /// "d" only: an object with "results" and "__count", or an array of entries.
  void ReadMember(const ZString& name, const ZJsonValue& value) override;

  const ZMetadataEntityType* GetEntityType() const { return entityType_; }
  const ZUrl& GetFeedUrl() const { return url_; }
  const TList<ZAtomEntry*>& GetEntries() const { return entries_; }
  int32_t GetTotalCount() const { return totalCount_; }

 private:
  static constexpr uint32_t kInitialEntries = 16;
  void ReadEntries(const ZJsonValue& array);

  const ZMetadataEntityType* entityType_;
  ZUrl url_;
  TList<ZAtomEntry*> entries_{kInitialEntries};
  int32_t totalCount_ = -1;
};

}  // namespace Feldra
