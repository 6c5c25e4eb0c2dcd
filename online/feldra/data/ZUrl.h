#pragma once
// The library's parsed URL: requests are addressed by it, the object cache is keyed by
// it and redirects are resolved with it. Its printed form always carries the port, and a
// user part is joined to the host with '!'. Query parameters are kept sorted by name, so
// two URLs that differ only in their parameters' order are equal.
//
//   Feldra::ZUrl url("HTTPS://host/a?x=1");
//   url.ToString(false);                        // "https://host:443/a?x=1"
//   Feldra::ZUrl next = Feldra::ZUrl::Resolve(url, "b");   // https://host:443/b

#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZUrl : public ZObject, public IHashable {
 public:
  using SingleParameters = TOrderedMap<ZString, ZString>;
  using MultiParameters = TOrderedMap<ZString, TList<ZString>>;

  ZUrl() = default;
  explicit ZUrl(const ZString& text) { Parse(text); }
  explicit ZUrl(const char* text) { Parse(ZString(text)); }

  /// Builds the URL from a text: scheme (http when none is given), user, host, port and
  /// the path and query.
  void Parse(const ZString& text);
  /// The reference as it stands when it is absolute, else relative to the base.
  static ZUrl Resolve(const ZUrl& base, const ZString& reference);
  /// Replaces the path with the text up to the first '?' and adds the parameters after it.
  void SetPathAndQuery(const ZString& text);

  /// Scheme, host and path are not empty and the port is set.
  bool IsValid() const;
  /// The printed form; an empty text when the URL is not valid.
  ZString ToString(bool includeUser) const;
  /// The path followed by the printed query.
  ZString GetPathAndQuery() const;

  const ZString& Scheme() const { return scheme_; }
  const ZString& Host() const { return host_; }
  const ZString& User() const { return user_; }
  const ZString& Path() const { return path_; }
  int32_t Port() const { return port_; }
  const SingleParameters& Single() const { return single_; }
  const MultiParameters& Multi() const { return multi_; }

  bool Equals(const ZUrl& other) const;
  /// The object cache's order: scheme, user, host and path as texts, the port, then the query.
  bool Less(const ZUrl& other) const;
  uint32_t GetHashCode() const override;

 private:
  void AddParameter(const ZString& name, const ZString& value);
  ZString PrintedQuery() const;

  ZString scheme_{""};
  ZString host_{""};
  ZString user_{""};
  ZString path_{""};
  SingleParameters single_;
  MultiParameters multi_;
  int32_t port_ = -1;
  mutable uint32_t cachedHash_ = 0;  // 0 until computed; a computed hash has bit 31 set
};

}  // namespace Feldra
