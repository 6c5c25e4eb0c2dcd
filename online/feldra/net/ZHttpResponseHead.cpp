#include "online/feldra/net/ZHttpResponseHead.h"

#include <string_view>

namespace Feldra {
namespace {

constexpr std::string_view kStatusPrefix = "HTTP/";
constexpr uint32_t kNameSearchLength = 256;  // a line with no ':' this early has no name
constexpr int64_t kNumberCap = INT64_MAX / 16 - 16;  // numbers stop growing here, never overflow
constexpr int32_t kStatusNotModified = 304;
constexpr int32_t kStatusMovedPermanently = 301;
constexpr int32_t kStatusFound = 302;

bool IsHeadSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsHeadSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsHeadSpace(text.back())) text.remove_suffix(1);
  return text;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

/// A number at `pos` after white space, stopping at the first character that is not a
/// digit of the base; `pos` moves past it. Capped, so no input overflows it.
int64_t ParseNumber(std::string_view text, size_t* pos, int base) {
  size_t at = *pos;
  while (at < text.size() && IsHeadSpace(text[at])) ++at;
  int64_t value = 0;
  while (at < text.size()) {
    const int digit = DigitValue(text[at]);
    if (digit < 0 || digit >= base) break;
    if (value < kNumberCap) value = value * base + digit;
    ++at;
  }
  *pos = at;
  return value;
}

int32_t ToInt32(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

std::string_view ViewOf(const ZString& text) {
  return text.IsNull() ? std::string_view() : std::string_view(text.CStr(), static_cast<size_t>(text.Length()));
}

ZString StringOf(std::string_view text) { return ZString(text.data(), static_cast<uint32_t>(text.size())); }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void ZHttpResponseHead::Reset() { *this = ZHttpResponseHead(); }

ZHttpResponseHead::LineResult ZHttpResponseHead::Refuse() {
  if (error_ == 0) error_ = kErrorTooLarge;
  return kRefused;
}

ZHttpResponseHead::LineResult ZHttpResponseHead::AddLine(const char* bytes, uint32_t length) {
  if (headRead_) return kHeadDone;
  if (!bytes) length = 0;
  headBytes_ += length;
  if (headBytes_ > kMaxHeadBytes) return Refuse();
  std::string_view line(bytes ? bytes : "", length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (expectStatusLine_) {
    // A stray empty line between a 1xx head and the next one is allowed.
    if (line.empty() && status_ != 0) return kMore;
    return ReadStatusLine(line.data(), static_cast<uint32_t>(line.size())) ? kMore : kRefused;
  }
  if (!line.empty()) {
    if (++headerLines_ > kMaxHeaderLines) return Refuse();
    ReadHeaderLine(line.data(), static_cast<uint32_t>(line.size()));
    return kMore;
  }
  Interpret();
  if (status_ >= 100 && status_ < 200) {
    // An interim answer: the real one follows.
    headers_.Clear();
    headerLines_ = 0;
    expectStatusLine_ = true;
    return kMore;
  }
  headRead_ = true;
  return kHeadDone;
}

bool ZHttpResponseHead::ReadStatusLine(const char* bytes, uint32_t length) {
  const std::string_view line(bytes, length);
  if (!StartsWith(line, kStatusPrefix)) return false;
  size_t pos = kStatusPrefix.size();
  major_ = ToInt32(ParseNumber(line, &pos, 10));
  if (pos < line.size()) ++pos;  // the dot
  minor_ = ToInt32(ParseNumber(line, &pos, 10));
  status_ = ToInt32(ParseNumber(line, &pos, 10));
  expectStatusLine_ = false;
  return true;
}

void ZHttpResponseHead::ReadHeaderLine(const char* bytes, uint32_t length) {
  const std::string_view line(bytes, length);
  const size_t colon = line.substr(0, kNameSearchLength).find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view value = Trim(line.substr(colon + 1));
  if (value.empty()) return;
  const std::string_view name = line.substr(0, colon < kMaxNameLength ? colon : kMaxNameLength);
  headers_.Set(StringOf(name).ToLower(), StringOf(value));
}

void ZHttpResponseHead::Interpret() {
  contentLength_ = -1;
  chunked_ = false;
  isText_ = true;
  for (std::string_view coding = ViewOf(GetHeader("transfer-encoding")); !coding.empty();) {
    coding = Trim(coding);
    if (StartsWith(coding, "chunked")) {
      chunked_ = true;
      break;
    }
    const size_t comma = coding.find(',');
    if (comma == std::string_view::npos) break;
    coding = coding.substr(comma + 1);
  }
  const ZString length = GetHeader("content-length");
  if (length.HasContent()) {
    size_t pos = 0;
    contentLength_ = ParseNumber(ViewOf(length), &pos, 10);
  }
  const ZString cacheControl = GetHeader("cache-control");
  if (cacheControl.HasContent()) InterpretCacheControl(cacheControl);
  const ZString contentType = GetHeader("content-type");
  if (contentType.HasContent()) InterpretContentType(contentType);
  if (GetHeader("connection").Equals(ZString("close"))) keepAlive_ = false;
}

void ZHttpResponseHead::InterpretCacheControl(const ZString& value) {
  const std::string_view text = ViewOf(value);
  size_t start = 0;
  bool quoted = false;
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] == '"') quoted = !quoted;
    if (at < text.size() && (text[at] != ',' || quoted)) continue;
    const std::string_view part = Trim(text.substr(start, at - start));
    start = at + 1;
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      headers_.Set(StringOf(part), StringOf(part));
      continue;
    }
    std::string_view directive = Trim(part.substr(equals + 1));
    if (directive.size() >= 2 && directive.front() == '"' && directive.back() == '"') {
      directive = directive.substr(1, directive.size() - 2);
    }
    headers_.Set(StringOf(Trim(part.substr(0, equals))), StringOf(directive));
  }
}

void ZHttpResponseHead::InterpretContentType(const ZString& value) {
  const std::string_view type = Trim(ViewOf(value));
  const size_t semicolon = type.find(';');
  if (StartsWith(type, "text/")) {
    isText_ = true;
  } else if (StartsWith(type, "application/")) {
    const std::string_view subtype = type.substr(0, semicolon).substr(sizeof("application/") - 1);
    for (size_t start = 0; start <= subtype.size();) {
      const size_t plus = subtype.find('+', start);
      if (StartsWith(subtype.substr(start), "xml")) isText_ = true;
      if (plus == std::string_view::npos) break;
      start = plus + 1;
    }
  } else {
    isText_ = false;
  }
  if (!isText_ || semicolon == std::string_view::npos) return;
  for (std::string_view rest = type.substr(semicolon + 1); !rest.empty();) {
    const size_t next = rest.find(';');
    std::string_view parameter = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    while (!parameter.empty() && IsHeadSpace(parameter.front())) parameter.remove_prefix(1);
    if (!StartsWith(parameter, "charset=")) continue;
    std::string_view name = parameter.substr(sizeof("charset=") - 1);
    if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
      const char quote = name.front();
      name.remove_prefix(1);
      name = name.substr(0, name.find(quote));
    } else {
      size_t end = 0;
      while (end < name.size() && name[end] != ' ' && name[end] != '\r' && name[end] != '\n') ++end;
      name = name.substr(0, end);
    }
    charset_ = StringOf(name.substr(0, kMaxCharsetLength));
  }
}

bool ZHttpResponseHead::Finish(const ZUrl& requestUrl) {
  if (!headRead_) {
    if (error_ == 0) error_ = kErrorNoStatusLine;
    return false;
  }
  if (error_ != 0) return false;
  if (contentLength_ > kMaxBodyBytes) {
    error_ = kErrorTooLarge;
    return false;
  }
  if (status_ >= 200 && status_ < 300) return true;
  if (status_ >= 300 && status_ < 400) {
    if (status_ == kStatusNotModified) return true;
    const ZString location = GetHeader("location");
    if ((status_ == kStatusMovedPermanently || status_ == kStatusFound) && location.HasContent()) {
      const ZUrl target = ZUrl::Resolve(requestUrl, location.Trim());
      if (!target.Equals(requestUrl)) {
        redirect_ = target;
        hasRedirect_ = true;
      }
    }
    return false;
  }
  error_ = keepAlive_ ? kErrorStatus : kErrorStatusAndClose;
  return false;
}

bool ZHttpResponseHead::IsVersionAtLeast(int32_t major, int32_t minor) const {
  return major_ > major || (major_ == major && minor_ >= minor);
}

ZString ZHttpResponseHead::GetHeader(const char* name) {
  auto found = headers_.Find(ZString(name).ToLower());
  return found.AtEnd() ? ZString("") : found.Value();
}

bool ZHttpResponseHead::GetContentRange(int64_t* first, int64_t* total) {
  const ZString header = GetHeader("content-range");
  if (!header.HasContent()) return false;
  std::string_view text = Trim(ViewOf(header));
  if (StartsWith(text, "bytes")) text.remove_prefix(sizeof("bytes") - 1);
  size_t pos = 0;
  const int64_t firstByte = ParseNumber(text, &pos, 10);
  if (pos < text.size() && text[pos] == '-') ++pos;
  const int64_t lastByte = ParseNumber(text, &pos, 10);
  const size_t slash = text.find('/', pos);
  int64_t length = 0;
  if (slash != std::string_view::npos) {
    if (StartsWith(text.substr(slash + 1), "*")) {
      length = lastByte + 1;
    } else {
      size_t at = slash + 1;
      length = ParseNumber(text, &at, 10);
    }
  }
  if (first) *first = firstByte;
  if (total) *total = length;
  return true;
}

}  // namespace Feldra
