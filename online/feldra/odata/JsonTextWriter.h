#pragma once
// Prints a JSON tree as the body of a request: compact, every text escaped as a JSON
// string, "__metadata" first and then the members in the object's member map order. A
// text marked bare is printed bare only when it is a JSON number or literal; an OData date
// text ("\/Date(1000)\/") keeps its escaped slashes on the wire.
//
//   Feldra::ZStringBuilder body(1024);
//   if (!Feldra::WriteJsonText(&body, object)) ...   // last error 6

#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/net/ZJsonValue.h"

namespace Feldra {

/// Appends the object's text to the builder; an object without members prints nothing.
/// False (last error 6, what was printed left in the builder) when an object value has
/// no object; false, printing nothing, without a builder.
bool WriteJsonText(ZStringBuilder* builder, const ZJsonObject& object);

/// The stored form of an OData date as written: "\/Date(" milliseconds ")\/".
ZString DateLiteral(int64_t milliseconds);

}  // namespace Feldra
