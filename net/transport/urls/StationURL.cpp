#include "net/transport/urls/StationURL.h"

#include <cstdint>
#include <limits>
#include <string>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"

namespace Corvane {

namespace {

constexpr char16_t kSchemeEnd[] = u":/";
constexpr char16_t kExtraMark = u'#';
constexpr char16_t kSeparator = u';';
constexpr char16_t kAssign = u'=';

// The result codes of a scheme that cannot be read.
constexpr uint32_t kErrorNoText = 0x8001000Cu;
constexpr uint32_t kErrorBadScheme = 0x80050003u;
constexpr uint32_t kErrorSchemeTooLong = 0x8001000Fu;

struct SchemeName {
  const char16_t* text;
  StationURL::Scheme scheme;
};
constexpr SchemeName kSchemes[] = {
    {u"prudp", StationURL::kSchemePRUDP}, {u"prudps", StationURL::kSchemePRUDPS}, {u"udp", StationURL::kSchemeUDP}};

bool IsSchemeCharacter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

std::u16string TextOf(const String& s) { return s.IsNull() ? std::u16string() : std::u16string(s.GetText()); }

// A signed decimal at the start of the text; 0 when it holds none; saturated at the ends.
int32_t ReadDecimal(const std::u16string& text) {
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > kLimit) value = kLimit;
  }
  value = negative ? -value : value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

StationURL::Scheme ReadScheme(const String& text, size_t& parameters) {
  if (text.IsNull()) {
    SignalErrorCode(kErrorNoText);
    return StationURL::kSchemeNone;
  }
  const std::u16string whole = TextOf(text);
  const size_t end = whole.find(kSchemeEnd);
  if (end == std::u16string::npos || end == 0) {
    SignalErrorCode(kErrorBadScheme);
    return StationURL::kSchemeNone;
  }
  for (size_t i = 0; i < end; ++i) {
    if (!IsSchemeCharacter(whole[i])) {
      SignalErrorCode(kErrorBadScheme);
      return StationURL::kSchemeNone;
    }
  }
  if (end > StationURL::kMaxSchemeLength) {
    SignalErrorCode(kErrorSchemeTooLong);
    return StationURL::kSchemeNone;
  }
  parameters = end + 2;
  const std::u16string scheme = whole.substr(0, end);
  for (const SchemeName& known : kSchemes) {
    if (scheme == known.text) return known.scheme;
  }
  return StationURL::kSchemeNone;
}

const char16_t* SchemePrefix(StationURL::Scheme scheme) {
  switch (scheme) {
    case StationURL::kSchemePRUDP: return u"prudp:/";
    case StationURL::kSchemePRUDPS: return u"prudps:/";
    case StationURL::kSchemeUDP: return u"udp:/";
    default: return u"";
  }
}

std::u16string Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

StationURL::StationURL() = default;

StationURL::StationURL(const char16_t* text, InetAddress::Lookup lookup) : lookup_(lookup) {
  SetURL(text);
  // Without a text there is nothing to parse: the first field read finds it invalid.
  parsed_ = false;
  valid_ = false;
}

StationURL::StationURL(const String& text, InetAddress::Lookup lookup) : StationURL(text.GetText(), lookup) {}

StationURL::StationURL(const StationURL& other) : lookup_(other.lookup_) { *this = other; }

StationURL& StationURL::operator=(const StationURL& other) {
  if (&other == this) return *this;
  lookup_ = other.lookup_;
  if (other.textCurrent_) {
    text_ = other.text_;
    textCurrent_ = true;
    parsed_ = false;
  } else {
    text_ = String();
    textCurrent_ = false;
  }
  if (other.parsed_) {
    address_ = other.address_;
    scheme_ = other.scheme_;
    numbers_ = other.numbers_;
    texts_ = other.texts_;
    extras_ = other.extras_;
    parsed_ = true;
  }
  valid_ = other.valid_;
  return *this;
}

StationURL::~StationURL() = default;

void StationURL::SetURL(const char16_t* text) {
  if (text == nullptr) {
    text_ = String();
    textCurrent_ = false;
    return;
  }
  text_ = text;
  textCurrent_ = true;
  parsed_ = false;
  valid_ = false;
}

const String& StationURL::GetURL() const {
  if (!textCurrent_) Format();
  return text_;
}

void StationURL::EnsureParsed() const {
  if (!parsed_) Parse();
}

void StationURL::BeginFieldChange() {
  EnsureParsed();
  textCurrent_ = false;
}

bool StationURL::Parse() const {
  parsed_ = true;
  address_ = InetAddress();
  numbers_.clear();
  texts_.clear();
  extras_.clear();
  size_t start = 0;
  scheme_ = ReadScheme(text_, start);
  if (scheme_ == kSchemeNone) return false;
  const std::u16string parameters = TextOf(text_).substr(start);
  const size_t mark = parameters.find(kExtraMark);
  if (mark != std::u16string::npos) {
    if (parameters.find(kExtraMark, mark + 1) != std::u16string::npos) return false;
    if (!ParseSection(parameters.substr(0, mark), false)) return false;
    if (!ParseSection(parameters.substr(mark + 1), true)) return false;
  } else if (!ParseSection(parameters, false)) {
    return false;
  }
  valid_ = true;
  textCurrent_ = true;
  return true;
}

bool StationURL::ParseSection(const std::u16string& section, bool extra) const {
  if (section.empty()) return true;
  size_t begin = 0;
  for (;;) {
    const size_t end = section.find(kSeparator, begin);
    const std::u16string element = section.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin);
    const bool last = end == std::u16string::npos;
    // An empty element is allowed only behind a ';' that ends the section.
    if (element.empty()) return last && begin > 0;
    if (!ParsePair(element, extra)) return false;
    if (last) return true;
    begin = end + 1;
  }
}

bool StationURL::ParsePair(const std::u16string& element, bool extra) const {
  const size_t assign = element.find(kAssign);
  if (assign == std::u16string::npos || assign == 0 || assign + 1 == element.size()) return false;
  const std::u16string key = element.substr(0, assign);
  const std::u16string value = element.substr(assign + 1);
  if (value.find(kAssign) != std::u16string::npos) return false;
  if (extra) {
    extras_[String(key.c_str())] = String(value.c_str());
    return true;
  }
  if (key == kKeyAddress) return address_.SetAddress(value.c_str(), lookup_);
  if (key == kKeyPort) {
    address_.SetPort(static_cast<uint16_t>(ReadDecimal(value)));
    return true;
  }
  texts_[String(key.c_str())] = String(value.c_str());
  return true;
}

void StationURL::Format() const {
  EnsureParsed();
  std::u16string text = SchemePrefix(scheme_);
  const size_t prefix = text.size();
  const auto separate = [&] {
    if (text.size() > prefix) text += kSeparator;
  };
  if (address_.GetAddress() != 0) text += std::u16string(kKeyAddress) + kAssign + TextOf(address_.GetAddressString());
  if (address_.GetPort() != 0) {
    separate();
    text += std::u16string(kKeyPort) + kAssign + Decimal(address_.GetPort());
  }
  for (const auto& [key, value] : texts_) {
    separate();
    text += TextOf(key) + kAssign + TextOf(value);
  }
  for (const auto& [key, value] : numbers_) {
    separate();
    text += TextOf(key) + kAssign + Decimal(value);
  }
  if (!extras_.empty()) {
    text += kExtraMark;
    bool first = true;
    for (const auto& [key, value] : extras_) {
      if (!first) text += kSeparator;
      first = false;
      text += TextOf(key) + kAssign + TextOf(value);
    }
  }
  if (text.size() > kMaxTextLength) {
    // Cut short, the text would name another station: the URL has none and is invalid.
    text_ = String();
    textCurrent_ = false;
    valid_ = false;
    return;
  }
  text_ = text.c_str();
  textCurrent_ = true;
  parsed_ = true;
  valid_ = true;
}

StationURL::Scheme StationURL::GetType() const {
  EnsureParsed();
  return scheme_;
}

String StationURL::GetAddress() const {
  EnsureParsed();
  return address_.GetAddress() == 0 ? String(u"") : address_.GetAddressString();
}

const InetAddress& StationURL::GetInetAddress() const {
  EnsureParsed();
  return address_;
}

void StationURL::SetInetAddress(const InetAddress& address) {
  BeginFieldChange();
  address_.SetAddress(address.GetAddress());
  address_.SetPort(address.GetPort());
}

bool StationURL::SetAddress(const char16_t* text) {
  BeginFieldChange();
  return address_.SetAddress(text, lookup_);
}

uint16_t StationURL::GetPortNumber() const {
  EnsureParsed();
  return address_.GetPort();
}

void StationURL::SetPortNumber(uint16_t port) {
  BeginFieldChange();
  address_.SetPort(port);
}

bool StationURL::SetParamValue(const char16_t* key, const char16_t* value, bool extra) {
  BeginFieldChange();
  (extra ? extras_ : texts_)[String(key)] = String(value);
  return true;
}

Result StationURL::SetIntParam(const char16_t* key, int32_t value) {
  BeginFieldChange();
  const String name(key);
  texts_.erase(name);
  numbers_[name] = value;
  return Result(kOutcomeSuccess);
}

int32_t StationURL::GetIntParam(const char16_t* key, int32_t defaultValue) const {
  EnsureParsed();
  const String name(key);
  const auto number = numbers_.find(name);
  if (number != numbers_.end()) return number->second;
  const auto text = texts_.find(name);
  if (text == texts_.end()) return defaultValue;
  const int32_t value = ReadDecimal(TextOf(text->second));
  texts_.erase(text);
  numbers_[name] = value;
  textCurrent_ = false;  // the parameter moves behind the text ones
  return value;
}

bool StationURL::IsValid() const {
  EnsureParsed();
  return valid_;
}

bool StationURL::operator==(const StationURL& other) const {
  return TextOf(GetURL()) == TextOf(other.GetURL()) && GetURL().IsNull() == other.GetURL().IsNull();
}

bool StationURL::IsSameAddress(const StationURL& other) const {
  return TextOf(GetAddress()) == TextOf(other.GetAddress()) && GetPortNumber() == other.GetPortNumber();
}

}  // namespace Corvane
