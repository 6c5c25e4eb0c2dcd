#include "net/kit/session/SessionDescription.h"

#include <algorithm>
#include <vector>

#include "engine/core/text/Utf16.h"
#include "net/kit/core/ProductInfo.h"
#include "net/kit/session/KitSettings.h"
#include "net/kit/text/StringStream.h"

namespace Corvane {

namespace {

constexpr uint32_t kTextCountBytes = 2;

bool Holds(const char16_t* text, char16_t character) {
  for (; *text != u'\0'; ++text) {
    if (*text == character) return true;
  }
  return false;
}

// Copies at most capacity − 1 characters and terminates (capacity > 0); a cut never
// keeps the first half of a surrogate pair alone.
void CopyCut(const char16_t* text, uint32_t length, char16_t* out, uint32_t capacity) {
  uint32_t kept = std::min(length, capacity - 1);
  if (kept < length && kept > 0 && text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF) --kept;
  std::copy(text, text + kept, out);
  out[kept] = u'\0';
}

// A text field: a 16-bit byte count and UTF-8 with its terminator, count 0 for null.
bool WriteText(ByteStream& stream, const String& text) {
  if (text.IsNull()) return stream.AppendValue<uint16_t>(0);
  const int bytes = zyn::Utf16ToUtf8(text.GetText(), -1, nullptr, 0);
  if (bytes <= 0 || bytes > static_cast<int>(ByteStream::kMaxStringBytes)) return false;
  std::vector<char> utf8(static_cast<size_t>(bytes));
  zyn::Utf16ToUtf8(text.GetText(), -1, utf8.data(), bytes);
  return stream.AppendValue<uint16_t>(static_cast<uint16_t>(bytes)) &&
         stream.Append(utf8.data(), static_cast<uint32_t>(bytes));
}

// Reads a text field; count 0 leaves the field. False when the stream ends early.
bool ReadText(ByteStream& stream, String& field) {
  uint16_t n = 0;
  if (!stream.ExtractValue(n)) return false;
  if (n == 0) return true;
  std::vector<char> utf8(size_t{n} + 1, '\0');
  if (!stream.Extract(utf8.data(), n, 1)) return false;
  // The zero after the bytes ends a text that came without its terminator.
  const int units = zyn::Utf8ToUtf16(utf8.data(), -1, nullptr, 0);
  std::vector<char16_t> text(static_cast<size_t>(std::max(units, 1)), u'\0');
  if (units > 0) zyn::Utf8ToUtf16(utf8.data(), -1, text.data(), units);
  field = text.data();
  return true;
}

}  // namespace

void SessionDescription::DescribeProduct() {
  SetProductName(GetProductTag());
  const NetKitProductInfo& kit = NetKitProductInfo::Get();
  SetSecondNumber(kit.GetVersion());
  SetThirdNumber(kit.GetBuild());
}

bool SessionDescription::SetAttribute(const char16_t* key, const char16_t* value) {
  if (key == nullptr || value == nullptr) return false;
  if (TextLength(key) >= kAttributePartLimit || TextLength(value) >= kAttributePartLimit) return false;
  if (Holds(key, u'=') || Holds(value, u'|')) return false;
  attributes_[String(key)] = value;
  return true;
}

bool SessionDescription::HasAttribute(const char16_t* key) const {
  return key != nullptr && attributes_.find(String(key)) != attributes_.end();
}

bool SessionDescription::GetAttribute(const char16_t* key, char16_t* value, uint32_t capacity) const {
  if (key == nullptr || value == nullptr || capacity == 0) return false;
  const auto found = attributes_.find(String(key));
  if (found == attributes_.end()) return false;
  CopyCut(found->second.IsNull() ? u"" : found->second.GetText(), found->second.Length(), value, capacity);
  return true;
}

void SessionDescription::GetAttributesText(char16_t* text, uint32_t capacity) const {
  if (text == nullptr || capacity == 0) return;
  StringStream all;
  for (const auto& [key, value] : attributes_) all.Append(key).Append("=").Append(value).Append("|");
  CopyCut(all.GetText(), all.GetLength(), text, capacity);
}

void SessionDescription::ParseAttributesText(const char16_t* text) {
  attributes_.clear();
  if (text == nullptr) return;
  const uint32_t length = TextLength(text);
  uint32_t start = 0;
  while (start < length) {
    uint32_t equals = start;
    while (equals < length && text[equals] != u'=') ++equals;
    uint32_t bar = equals + 1;
    while (bar < length && text[bar] != u'|') ++bar;
    if (equals >= length || bar >= length) return;  // a last pair left open
    char16_t key[kParsedPartLimit + 1];
    char16_t value[kParsedPartLimit + 1];
    CopyCut(text + start, equals - start, key, kParsedPartLimit + 1);
    CopyCut(text + equals + 1, bar - equals - 1, value, kParsedPartLimit + 1);
    SetAttribute(key, value);
    start = bar + 1;
  }
}

bool SessionDescription::Write(ByteStream& stream) const {
  Buffer* buffer = stream.GetBuffer();
  const uint32_t before = buffer != nullptr ? buffer->GetLength() : 0;
  char16_t attributes[kAttributesTextCapacity];
  GetAttributesText(attributes, kAttributesTextCapacity);
  const bool written = stream.AppendValue<uint8_t>(kVersion) && WriteText(stream, productName_) &&
                       WriteText(stream, sessionName_) && stream.AppendValue(second_) &&
                       stream.AppendValue(third_) && stream.AppendValue(first_) && stream.AppendValue(fourth_) &&
                       WriteText(stream, origin_) && WriteText(stream, detail_) && WriteText(stream, hostURL_) &&
                       stream.AppendString(attributes);
  // A record is sent whole or not at all.
  if (!written && buffer != nullptr) buffer->SetLength(before);
  return written;
}

bool SessionDescription::Read(ByteStream& stream) {
  uint8_t version = 0;
  if (!stream.ExtractValue(version) || version != kVersion) return false;
  if (!ReadText(stream, productName_) || !ReadText(stream, sessionName_) || !stream.ExtractValue(second_) ||
      !stream.ExtractValue(third_) || !stream.ExtractValue(first_) || !stream.ExtractValue(fourth_) ||
      !ReadText(stream, origin_) || !ReadText(stream, detail_) || !ReadText(stream, hostURL_)) {
    return false;
  }
  // The attributes text may come longer than the record's own limit: it is read whole
  // and cut in characters, as it was written, so its pairs up to the cut are kept; only
  // a stream that ends early fails the read.
  uint16_t count = 0;
  Buffer* buffer = stream.GetBuffer();
  const uint32_t position = stream.GetPosition();
  const bool whole = buffer != nullptr && buffer->Read(&count, sizeof(count), position) &&
                     uint64_t{position} + sizeof(count) + count <= buffer->GetLength();
  // UTF-8 gives at most one UTF-16 unit per byte.
  std::vector<char16_t> received(size_t{count} + 1, u'\0');
  stream.ExtractString(received.data(), static_cast<uint32_t>(received.size()));
  char16_t attributes[kAttributesTextCapacity];
  CopyCut(received.data(), TextLength(received.data()), attributes, kAttributesTextCapacity);
  ParseAttributesText(attributes);
  return whole;
}

}  // namespace Corvane
