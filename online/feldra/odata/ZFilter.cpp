#include "online/feldra/odata/ZFilter.h"

namespace Feldra {
namespace {

constexpr const char* kOperators[] = {"eq", "ne", "gt", "ge", "lt", "le"};
constexpr int32_t kOperatorCount = 6;

const char* OperatorText(int32_t op) { return op >= 0 && op < kOperatorCount ? kOperators[op] : nullptr; }

}  // namespace

void ZFilterCondition::AddText(const ZString& property, int32_t op, const ZString& value) {
  const char* opText = OperatorText(op);
  if (property.IsNull() || value.IsNull() || !opText) return;
  text_.AppendFormat("%s %s '", property.CStr(), opText);
  const char* bytes = value.CStr();
  for (int32_t i = 0; i < value.Length(); ++i) {
    if (bytes[i] == '\'') text_.AppendByte('\'');
    text_.AppendByte(bytes[i]);
  }
  text_.AppendByte('\'');
}

void ZFilterCondition::AddInt(const ZString& property, int32_t op, int32_t value) {
  const char* opText = OperatorText(op);
  if (property.IsNull() || !opText) return;
  text_.AppendFormat("%s %s %d", property.CStr(), opText, value);
}

void ZFilterCondition::AddInt64(const ZString& property, int32_t op, int64_t value) {
  const char* opText = OperatorText(op);
  if (property.IsNull() || !opText) return;
  text_.AppendFormat("%s %s %LiL", property.CStr(), opText, value);
}

void ZFilterExpression::Combine(const char* format, const ZFilterCondition& other) {
  const ZString taken = GetText();
  const ZString otherText = other.GetText();
  text_ = ZStringBuilder(kCombinedRoom);
  text_.AppendFormat(format, taken.CStr(), otherText.CStr());
}

}  // namespace Feldra
