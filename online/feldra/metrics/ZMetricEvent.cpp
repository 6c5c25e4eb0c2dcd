#include "online/feldra/metrics/ZMetricEvent.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/metrics/MetricObjects.h"
#include "online/feldra/net/ZJsonValue.h"

namespace Feldra {
namespace {

/// The text with every double quote made an apostrophe.
ZString WithoutDoubleQuotes(const ZString& text) {
  if (text.IsNull()) return text;
  ZStringBuilder copy(static_cast<uint32_t>(text.Length()) + 1);
  const char* bytes = text.CStr();
  for (int32_t i = 0; i < text.Length(); ++i) copy.AppendByte(bytes[i] == '"' ? '\'' : bytes[i]);
  return copy.ToString();
}

}  // namespace

ZMetricEvent::~ZMetricEvent() {
  for (const auto& [name, value] : fields_) Delete(value);
}

template <typename Value, typename Raw>
void ZMetricEvent::Put(const ZString& name, Raw raw) {
  auto found = fields_.Find(name);
  if (!found.AtEnd()) {
    if (auto* same = dynamic_cast<Value*>(found.Value())) {
      same->Set(raw);
      return;
    }
  }
  auto* value = New<Value>(raw);
  if (!value) return;
  if (!found.AtEnd()) Delete(found.Value());
  fields_.Set(name, value);
}

void ZMetricEvent::AddText(const ZString& name, const ZString& text) {
  Put<ZMetricTextValue>(name, WithoutDoubleQuotes(text));
}

void ZMetricEvent::AddInt(const ZString& name, int32_t value) { Put<ZMetricIntValue>(name, value); }

void ZMetricEvent::AddInt64(const ZString& name, int64_t value) { Put<ZMetricInt64Value>(name, value); }

void ZMetricEvent::AddDouble(const ZString& name, double value) { Put<ZMetricDoubleValue>(name, value); }

const IMetricValue* ZMetricEvent::Find(const ZString& name) const {
  auto found = const_cast<Fields&>(fields_).Find(name);
  return found.AtEnd() ? nullptr : found.Value();
}

bool ZMetricEvent::FillObject(ZJsonObject& object) const {
  if (!SetMember(object, kMetricNameMember, name_, true)) return false;
  for (const auto& [name, value] : fields_)
    if (!SetMember(object, name, value->HasValue() ? value->ToText() : ZString(""), value->IsText())) return false;
  return true;
}

}  // namespace Feldra
