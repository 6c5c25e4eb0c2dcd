#include "online/feldra/odata/EdmType.h"

namespace Feldra {
namespace {

constexpr const char* kEdmNames[kEdmTypeCount] = {
    "Null",        "Edm.Binary", "Edm.Boolean", "Edm.Byte",  "Edm.DateTime", "Edm.DateTimeOffset",
    "Edm.Decimal", "Edm.Double", "Edm.Guid",    "Edm.Int16", "Edm.Int32",    "Edm.Int64",
    "Edm.SByte",   "Edm.Single", "Edm.String",  "Edm.Time",  "ComplexType",
};

struct Prefix {
  const char* text;
  int32_t code;
};

// Tested in this order; the first that fits counts.
constexpr Prefix kPrefixes[] = {
    {"i8_", kEdmSByte},    {"i16_", kEdmInt16}, {"i32_", kEdmInt32},  {"i64_", kEdmInt64},
    {"f_", kEdmDouble},    {"b_", kEdmBoolean}, {"bin_", kEdmBinary}, {"t_", kEdmTime},
    {"d_", kEdmDateTime},  {"dto_", kEdmDateTimeOffset},              {"g_", kEdmGuid},
    {"s_", kEdmString},
};

constexpr const char* kStringIdName = "_id";
constexpr const char* kComplexPrefix = "c_";

}  // namespace

const char* EdmName(int32_t code) { return code >= 0 && code < kEdmTypeCount ? kEdmNames[code] : nullptr; }

int32_t TypeFromEdmName(const ZString& text) {
  if (text.IsNull()) return kEdmComplexType;
  for (int32_t code = 0; code < kEdmTypeCount; ++code)
    if (text.EqualsIgnoreCase(kEdmNames[code])) return code;
  return kEdmComplexType;
}

int32_t TypeFromPropertyName(const ZString& name) {
  if (name.IsNull()) return kEdmNull;
  for (const Prefix& prefix : kPrefixes)
    if (name.StartsWith(prefix.text)) return prefix.code;
  if (name.EqualsIgnoreCase(kStringIdName)) return kEdmString;
  if (name.StartsWith(kComplexPrefix)) return kEdmComplexType;
  return kEdmNull;
}

const char* PrefixForType(int32_t code) {
  if (code == kEdmComplexType) return kComplexPrefix;
  for (const Prefix& prefix : kPrefixes)
    if (prefix.code == code) return prefix.text;
  return "";
}

}  // namespace Feldra
