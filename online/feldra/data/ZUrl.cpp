/*
 * Splits a URL text into scheme, user, host, port, path and query parameters, and prints, orders,
 * compares and hashes the result. Parsing hands the text from the path on to SetPathAndQuery,
 * which files each parameter through AddParameter; a name lives in the single-valued map until a
 * second value moves it to the multi-valued one. Printing, comparing and hashing read both maps.
 * The hash is computed on demand and cached, so code that changes a field must also reset the
 * cache.
 */
#include "online/feldra/data/ZUrl.h"

#include <cstdio>
#include <cstring>

#include "online/feldra/core/containers/Hash.h"

namespace Feldra {
namespace {

constexpr int32_t kHttpPort = 80;
constexpr int32_t kHttpsPort = 443;
constexpr int32_t kUnsetPort = -1;
constexpr int32_t kLargestPort = 65535;
constexpr uint32_t kComputedHashBit = 0x80000000u;

bool EndsAuthority(char ch) { return ch == '\0' || ch == '/' || ch == ':' || ch == '?'; }

// The text order where an absent text comes first; 0 when the texts are equal.
int CompareTexts(const ZString& a, const ZString& b) {
  if (a.Equals(b)) return 0;
  return a.Less(b) ? -1 : 1;
}

// A shorter list comes first whatever it holds; only lists of equal length are compared value by
// value.
int CompareLists(const TList<ZString>& a, const TList<ZString>& b) {
  if (a.Count() != b.Count()) return a.Count() < b.Count() ? -1 : 1;
  for (uint32_t i = 0; i < a.Count(); ++i)
    if (int order = CompareTexts(a[i], b[i])) return order;
  return 0;
}

int CompareValues(const ZString& a, const ZString& b) { return CompareTexts(a, b); }
int CompareValues(const TList<ZString>& a, const TList<ZString>& b) { return CompareLists(a, b); }

// Maps order by entry count, then entry by entry by name and then value.
template <typename Map>
int CompareMaps(const Map& a, const Map& b) {
  if (a.Count() != b.Count()) return a.Count() < b.Count() ? -1 : 1;
  // The counts are equal here, so testing one iterator for its end guards both.
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (int order = CompareTexts(x->first, y->first)) return order;
    if (int order = CompareValues(x->second, y->second)) return order;
  }
  return 0;
}

void AppendPair(ZString& out, bool& first, const ZString& name, const ZString& value) {
  out.Append(first ? "?" : "&");
  first = false;
  out.Append(name);
  out.Append("=");
  out.Append(value);
}

}  // namespace

void ZUrl::Parse(const ZString& text) {
  cachedHash_ = 0;
  const char* at = text.IsNull() ? "" : text.CStr();
  const char* separator = std::strstr(at, "://");
  if (separator) {
    scheme_ = ZString(at, static_cast<uint32_t>(separator - at)).ToLower();
    if (scheme_.Equals("http")) port_ = kHttpPort;
    if (scheme_.Equals("https")) port_ = kHttpsPort;
    at = separator + 3;
  } else {
    scheme_ = ZString("http");
    port_ = kHttpPort;
  }

  // A '!' met before any '/', ':' or '?' ends the user part, and the host is then scanned afresh:
  // "bob!h:81/x" gives user "bob", host "h" and port 81. Without a '!', this scan has already
  // found the host's end.
  const char* scan = at;
  while (!EndsAuthority(*scan) && *scan != '!') ++scan;
  user_ = ZString("");
  if (*scan == '!') {
    user_ = ZString(at, static_cast<uint32_t>(scan - at));
    at = scan + 1;
    for (scan = at; !EndsAuthority(*scan); ++scan) {
    }
  }
  host_ = ZString(at, static_cast<uint32_t>(scan - at));
  at = scan;

  if (*at == ':') {
    // Digits only, at most the largest port: anything else leaves the URL invalid.
    int64_t port = 0;
    for (++at; *at && *at != '/' && *at != '?'; ++at) {
      // The range is tested before the next digit is added, which keeps the number small however
      // many digits follow. "70000" leaves the loop as 70000 and is turned down after it; a sixth
      // digit would be stopped here.
      if (*at < '0' || *at > '9' || port > kLargestPort) {
        port = kUnsetPort;
        while (*at && *at != '/' && *at != '?') ++at;
        break;
      }
      port = port * 10 + (*at - '0');
    }
    port_ = port > kLargestPort ? kUnsetPort : static_cast<int32_t>(port);
  }

  if (*at) {
    SetPathAndQuery(ZString(at));
  } else {
    path_ = ZString("/");
    single_.Clear();
    multi_.Clear();
  }
}

void ZUrl::SetPathAndQuery(const ZString& text) {
  cachedHash_ = 0;
  const char* at = text.IsNull() ? "" : text.CStr();
  const char* question = std::strchr(at, '?');
  path_ = question ? ZString(at, static_cast<uint32_t>(question - at)) : ZString(at);
  if (!question) return;
  for (const char* item = question + 1;;) {
    const char* end = std::strchr(item, '&');
    if (!end) end = item + std::strlen(item);
    // The search is bounded by the item's end, so an '=' of a later item is not taken for this
    // one's. In "x&y=2", x gets an empty value and y gets "2".
    const char* equals = static_cast<const char*>(std::memchr(item, '=', static_cast<size_t>(end - item)));
    const char* nameEnd = equals ? equals : end;
    const ZString name(item, static_cast<uint32_t>(nameEnd - item));
    const ZString value = equals ? ZString(equals + 1, static_cast<uint32_t>(end - equals - 1)) : ZString("");
    AddParameter(name, value);
    if (!*end) break;
    item = end + 1;
  }
}

// A name must be in one map only, or it would be printed from both. For a=1, a=2, a=3 the first
// value goes to single_, the second moves the name to multi_ as [1, 2], and the third is appended
// there.
void ZUrl::AddParameter(const ZString& name, const ZString& value) {
  auto many = multi_.Find(name);
  if (!many.AtEnd()) {
    many.Value().Add(value);
    return;
  }
  auto one = single_.Find(name);
  if (one.AtEnd()) {
    single_.Set(name, value);
    return;
  }
  // A second value moves the name, with its first value, to the multi-valued map.
  TList<ZString> values(0);
  values.Add(one.Value());
  values.Add(value);
  single_.Remove(one);
  multi_.Set(name, values);
}

ZUrl ZUrl::Resolve(const ZUrl& base, const ZString& reference) {
  if (reference.StartsWith("http://") || reference.StartsWith("https://")) return ZUrl(reference);
  ZUrl url;
  url.scheme_ = base.scheme_;
  url.user_ = base.user_;
  url.host_ = base.host_;
  url.port_ = base.port_;
  if (reference.StartsWith("/")) {
    url.SetPathAndQuery(reference);
    return url;
  }
  // The reference replaces what follows the base path's last slash: "/a/b" with "c" gives "/a/"
  // and then "/a/c". The base's query is not carried over.
  const int32_t slash = base.path_.LastIndexOf('/');
  const ZString directory = slash < 0 ? ZString("/") : base.path_.Substring(0, slash + 1);
  url.SetPathAndQuery(directory.Concat(reference));
  return url;
}

bool ZUrl::IsValid() const {
  return scheme_.HasContent() && host_.HasContent() && path_.HasContent() && port_ != kUnsetPort;
}

// Single-valued names come before multi-valued ones, so the order can differ from the parsed text:
// "?a=1&a=2&b=3" prints as "?b=3&a=1&a=2".
ZString ZUrl::PrintedQuery() const {
  ZString out("");
  bool first = true;
  for (const auto& [name, value] : single_) AppendPair(out, first, name, value);
  for (const auto& [name, values] : multi_)
    for (const ZString& value : values) AppendPair(out, first, name, value);
  return out;
}

ZString ZUrl::ToString(bool includeUser) const {
  if (!IsValid()) return ZString("");
  ZString out = scheme_.Concat("://");
  if (includeUser && user_.HasContent()) {
    out.Append(user_);
    out.Append("!");
  }
  out.Append(host_);
  out.Append(":");
  // Twelve characters hold any 32-bit integer, with its sign and terminating zero.
  char port[12];
  std::snprintf(port, sizeof port, "%d", port_);
  out.Append(port);
  out.Append(path_);
  out.Append(PrintedQuery());
  return out;
}

ZString ZUrl::GetPathAndQuery() const { return path_.Concat(PrintedQuery()); }

bool ZUrl::Equals(const ZUrl& other) const {
  // Different hashes settle the answer early; equal ones may be a collision, so the fields are
  // still compared.
  return GetHashCode() == other.GetHashCode() && scheme_.Equals(other.scheme_) && user_.Equals(other.user_) &&
         host_.Equals(other.host_) && path_.Equals(other.path_) && port_ == other.port_ &&
         single_.Equals(other.single_) && multi_.Equals(other.multi_);
}

bool ZUrl::Less(const ZUrl& other) const {
  for (auto field : {&ZUrl::scheme_, &ZUrl::user_, &ZUrl::host_, &ZUrl::path_})
    if (int order = CompareTexts(this->*field, other.*field)) return order < 0;
  if (port_ != other.port_) return port_ < other.port_;
  // The multi-valued maps decide only when the single-valued ones are equal.
  const int order = single_.Equals(other.single_) ? CompareMaps(multi_, other.multi_) : CompareMaps(single_, other.single_);
  return order < 0;
}

uint32_t ZUrl::GetHashCode() const {
  if (cachedHash_ != 0) return cachedHash_;
  uint32_t h = HashSeed();
  h = HashAdd(h, scheme_.GetHashCode());
  h = HashAdd(h, host_.GetHashCode());
  if (user_.HasContent()) h = HashAdd(h, user_.GetHashCode());
  h = HashAdd(h, path_.GetHashCode());
  h = HashAdd(h, static_cast<uint32_t>(port_));
  uint32_t query = HashSeed();
  for (const auto& [name, value] : single_) query = HashAdd(HashAdd(query, name.GetHashCode()), value.GetHashCode());
  for (const auto& [name, values] : multi_) {
    query = HashAdd(query, name.GetHashCode());
    for (const ZString& value : values) query = HashAdd(query, value.GetHashCode());
  }
  h = HashAdd(h, query);
  // The forced bit keeps a computed hash from being 0, which marks the cache as empty.
  cachedHash_ = HashFinish(h) | kComputedHashBit;
  return cachedHash_;
}

}  // namespace Feldra
