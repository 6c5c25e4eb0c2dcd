#pragma once
// The data service's value types: the 17 Edm type codes, their names in the metadata, and
// the property-name prefixes that choose a type for a property the metadata does not know.
//
//   Feldra::TypeFromEdmName("edm.int32");        // kEdmInt32
//   Feldra::TypeFromPropertyName("i8_Score");     // kEdmSByte
//   Feldra::PrefixForType(Feldra::kEdmString);    // "s_"

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

enum EdmTypeCode : int32_t {
  kEdmNull = 0,
  kEdmBinary = 1,
  kEdmBoolean = 2,
  kEdmByte = 3,
  kEdmDateTime = 4,
  kEdmDateTimeOffset = 5,
  kEdmDecimal = 6,
  kEdmDouble = 7,
  kEdmGuid = 8,
  kEdmInt16 = 9,
  kEdmInt32 = 10,
  kEdmInt64 = 11,
  kEdmSByte = 12,
  kEdmSingle = 13,
  kEdmString = 14,
  kEdmTime = 15,
  kEdmComplexType = 16,
};

constexpr int32_t kEdmTypeCount = 17;

/// The Edm name of the code ("Edm.Int32" ...); null outside 0..16.
const char* EdmName(int32_t code);
/// The first code whose name equals the text ignoring case; kEdmComplexType for any other
/// text, null included.
int32_t TypeFromEdmName(const ZString& text);
/// The type chosen by the name's prefix (case-sensitive, "_id" in any case is a string);
/// kEdmNull when no prefix fits.
int32_t TypeFromPropertyName(const ZString& name);
/// The prefix that chooses the type; "" for the types no prefix chooses.
const char* PrefixForType(int32_t code);

}  // namespace Feldra
