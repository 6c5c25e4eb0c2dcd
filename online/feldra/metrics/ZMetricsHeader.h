#pragma once
// A channel's header fields: name to value text in two roles. "Pending" holds the fields
// not yet written into the current batch, "sent" those already written. The first event
// of a batch carries the pending ones in a "Metadata" object; a closed batch makes every
// field ever set pending again, so the next batch carries them all.
//
//   header.Set("s__UID", "42");       // the next event is preceded by {"s__Name":"Metadata","s__UID":"42"}
//   header.Commit();                   // after a batch is closed

#include <cstdint>

#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZStringBuilder;

class ZMetricsHeader : public ZObject {
 public:
  using Fields = TMap<ZString, ZString>;
  static constexpr const char* kMetadataName = "Metadata";

  /// Stores the value (an empty text for a null one) under the name in pending.
  void Set(const ZString& name, const ZString& value);
  /// Copies every pending field into sent, empties pending, then exchanges the roles:
  /// pending holds every field ever set (latest values) and sent is empty.
  void Commit();
  /// When fields are pending: prints the Metadata object of those with content followed
  /// by ",", and copies every pending field into sent. False when it could not be printed.
  bool PrintPending(ZStringBuilder& text);
  /// Empties pending.
  void ClearPending();

  /// Guards both roles; the sender holds it while it prints one event.
  ZCriticalSection& GetLock() { return lock_; }
  /// The value pending under the name, or null.
  ZString FindPending(const ZString& name);
  uint32_t CountPending();

 private:
  static constexpr uint32_t kBuckets = 16;

  ZCriticalSection lock_;
  Fields first_{kBuckets};
  Fields second_{kBuckets};
  Fields* sent_ = &first_;
  Fields* pending_ = &second_;
};

}  // namespace Feldra
