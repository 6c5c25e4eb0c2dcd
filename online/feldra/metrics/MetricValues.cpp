/*
 * Prints metric numbers as text and clones metric values; integers go through a string builder,
 * doubles through a fixed stack buffer.
 */
#include "online/feldra/metrics/MetricValues.h"

#include <cstdio>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {
namespace {

// The longest 64-bit integer, "-9223372036854775808", takes 20 characters.
constexpr uint32_t kNumberRoom = 24;

}  // namespace

IMetricValue* ZMetricTextValue::Clone() const { return New<ZMetricTextValue>(text_); }

ZString ZMetricIntValue::ToText() const {
  ZStringBuilder text(kNumberRoom);
  text.AppendInt(value_);
  return text.ToString();
}

IMetricValue* ZMetricIntValue::Clone() const { return New<ZMetricIntValue>(value_); }

ZString ZMetricInt64Value::ToText() const {
  ZStringBuilder text(kNumberRoom);
  text.AppendInt64(value_);
  return text.ToString();
}

IMetricValue* ZMetricInt64Value::Clone() const { return New<ZMetricInt64Value>(value_); }

ZString ZMetricDoubleValue::ToText() const {
  char text[kTextRoom];
  // snprintf returns the length the whole text needs, even when cut. With the point and 17
  // decimals, 31 leading digits make 49 characters and fit; a minus sign or another digit makes
  // 50, leaving no room for the terminating zero.
  const int written = std::snprintf(text, sizeof text, "%.17f", value_);
  // A fixed text that would not fit is cut by snprintf: such magnitudes take the exponent form.
  if (written < 0 || static_cast<uint32_t>(written) >= sizeof text) std::snprintf(text, sizeof text, "%.17g", value_);
  return ZString(text);
}

IMetricValue* ZMetricDoubleValue::Clone() const { return New<ZMetricDoubleValue>(value_); }

}  // namespace Feldra
