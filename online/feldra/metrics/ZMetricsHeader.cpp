#include "online/feldra/metrics/ZMetricsHeader.h"

#include <utility>

#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/metrics/MetricObjects.h"

namespace Feldra {

void ZMetricsHeader::Set(const ZString& name, const ZString& value) {
  ZLockGuard guard(lock_);
  pending_->Set(name, value.IsNull() ? ZString("") : value);
}

void ZMetricsHeader::Commit() {
  ZLockGuard guard(lock_);
  pending_->ForEach([&](const ZString& name, const ZString& value) { sent_->Set(name, value); });
  pending_->Clear();
  std::swap(sent_, pending_);
}

bool ZMetricsHeader::PrintPending(ZStringBuilder& text) {
  ZLockGuard guard(lock_);
  if (pending_->Count() == 0) return true;
  ZJsonObject metadata;
  bool ok = SetMember(metadata, kMetricNameMember, kMetadataName, true);
  pending_->ForEach([&](const ZString& name, const ZString& value) {
    // An empty value is not written, but it is still remembered for later batches.
    if (ok && value.HasContent()) ok = SetMember(metadata, name, value, true);
    sent_->Set(name, value);
  });
  if (!ok || !PrintObject(text, metadata)) return false;
  text.AppendByte(',');
  return true;
}

void ZMetricsHeader::ClearPending() {
  ZLockGuard guard(lock_);
  pending_->Clear();
}

ZString ZMetricsHeader::FindPending(const ZString& name) {
  ZLockGuard guard(lock_);
  const ZString* value = pending_->Find(name);
  return value ? *value : ZString();
}

uint32_t ZMetricsHeader::CountPending() {
  ZLockGuard guard(lock_);
  return pending_->Count();
}

}  // namespace Feldra
