#pragma once
// How metric events and header fields become the JSON objects of a batch: one member per
// field, its value quoted or bare.

#include "online/feldra/core/text/ZString.h"
#include "online/feldra/net/ZJsonValue.h"

namespace Feldra {

class ZStringBuilder;

/// The member every object of a batch names itself with.
inline constexpr const char* kMetricNameMember = "s__Name";

/// Sets the member to the text, quoted or bare; false when memory cannot be had.
bool SetMember(ZJsonObject& object, const ZString& name, const ZString& text, bool quoted);
/// Prints the object as compact JSON, every text escaped; false (last error 6) when it cannot.
bool PrintObject(ZStringBuilder& text, const ZJsonObject& object);

}  // namespace Feldra
