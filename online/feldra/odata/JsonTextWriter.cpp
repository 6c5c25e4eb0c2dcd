/*
 * Turns a JSON tree into compact text with a RapidJSON writer. WriteJsonText starts WriteObject,
 * which passes each member to WriteValue, and the two call each other down the tree. A false from
 * any level stops the printing and travels back to the caller, while the text printed so far still
 * reaches the builder.
 */
#include "online/feldra/odata/JsonTextWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/odata/ODataNames.h"

namespace Feldra {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr const char* kDateOpen = "\\/Date(";
constexpr const char* kDateClose = ")\\/";
// The lengths count the bytes after C++ unescaping, so the opening is one backslash, one slash and
// "Date(", 7 bytes in all.
constexpr int32_t kDateOpenLength = 7;
constexpr int32_t kDateCloseLength = 3;

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(const char* text, int32_t length) {
  int32_t i = 0;
  if (i < length && text[i] == '-') ++i;
  if (i >= length || !IsDecimalDigit(text[i])) return false;
  // A leading zero must stand alone: for "01" the scan stops at index 1, which is not the length,
  // so the text is no number and gets printed in quotes.
  if (text[i] == '0') {
    ++i;
  } else {
    while (i < length && IsDecimalDigit(text[i])) ++i;
  }
  if (i < length && text[i] == '.') {
    ++i;
    if (i >= length || !IsDecimalDigit(text[i])) return false;
    while (i < length && IsDecimalDigit(text[i])) ++i;
  }
  if (i < length && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= length || !IsDecimalDigit(text[i])) return false;
    while (i < length && IsDecimalDigit(text[i])) ++i;
  }
  return i == length;
}

bool IsJsonLiteral(const ZString& text) { return text.Equals("true") || text.Equals("false") || text.Equals("null"); }

// "\/Date(" then an optional '-' and digits, then ")\/": safe to print between quotes as it is.
bool IsDateLiteral(const ZString& text) {
  const int32_t length = text.Length();
  // Ten bytes are the two fixed parts with nothing between them, so a date needs at least eleven.
  if (length <= kDateOpenLength + kDateCloseLength || !text.StartsWith(kDateOpen) || !text.EndsWith(kDateClose))
    return false;
  const char* bytes = text.CStr();
  int32_t i = kDateOpenLength;
  if (bytes[i] == '-') ++i;
  const int32_t end = length - kDateCloseLength;
  // Refuses a lone minus: in "\/Date(-)\/" both i and end are 8.
  if (i >= end) return false;
  for (; i < end; ++i)
    if (!IsDecimalDigit(bytes[i])) return false;
  return true;
}

rapidjson::SizeType SizeOf(const ZString& text) { return static_cast<rapidjson::SizeType>(text.Length()); }

bool WriteObject(Writer& writer, const ZJsonObject& object);

bool WriteValue(Writer& writer, const ZJsonValue* value) {
  // A null pointer in the tree prints as the JSON literal null and is no failure.
  if (!value) return writer.Null();
  switch (value->kind) {
    case ZJsonValue::kObject:
      if (!value->object) {
        ZErrorContext::Get().SetLastError(kResultSerializationFailed);
        return false;
      }
      return WriteObject(writer, *value->object);
    case ZJsonValue::kArray:
      writer.StartArray();
      for (const ZJsonValue* item : value->items)
        if (!WriteValue(writer, item)) return false;
      return writer.EndArray();
    case ZJsonValue::kText:
    default: {
      const ZString& text = value->text;
      const char* bytes = text.CStr() ? text.CStr() : "";
      // Bare text that is neither number nor literal falls through to String below and comes out
      // quoted, which keeps the output valid JSON.
      if (!value->quoted && (IsJsonNumber(bytes, text.Length()) || IsJsonLiteral(text)))
        return writer.RawValue(bytes, SizeOf(text), rapidjson::kNumberType);
      // String would escape each backslash of the date again, giving "\\/Date(" on the wire, so
      // the quotes are added here and the text goes out raw.
      if (value->quoted && IsDateLiteral(text)) {
        const ZString quoted = ZString("\"").Concat(text).Concat("\"");
        return writer.RawValue(quoted.CStr(), SizeOf(quoted), rapidjson::kStringType);
      }
      return writer.String(bytes, SizeOf(text));
    }
  }
}

bool WriteMember(Writer& writer, const ZString& name, const ZJsonValue* value) {
  writer.Key(name.CStr() ? name.CStr() : "", SizeOf(name));
  return WriteValue(writer, value);
}

bool WriteObject(Writer& writer, const ZJsonObject& object) {
  writer.StartObject();
  const ZString metadataName(kODataMetadataMember);
  if (const ZJsonValue* metadata = object.Get(metadataName))
    if (!WriteMember(writer, metadataName, metadata)) return false;
  bool ok = true;
  object.ForEach([&](const ZString& name, const ZJsonValue* value) {
    // Metadata was printed above. Once a member has failed, the flag turns the remaining calls
    // into no-ops.
    if (!ok || name.Equals(metadataName)) return;
    ok = WriteMember(writer, name, value);
  });
  return ok && writer.EndObject();
}

}  // namespace

bool WriteJsonText(ZStringBuilder* builder, const ZJsonObject& object) {
  if (!builder) return false;
  // This holds for the outermost object only; an empty object nested in the tree prints as "{}".
  if (object.Count() == 0) return true;
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  const bool ok = WriteObject(writer, object);
  builder->AppendBytes(buffer.GetString(), static_cast<uint32_t>(buffer.GetSize()));
  return ok;
}

ZString DateLiteral(int64_t milliseconds) {
  return ZString(kDateOpen).Concat(ZString::FromInt64(milliseconds)).Concat(kDateClose);
}

}  // namespace Feldra
