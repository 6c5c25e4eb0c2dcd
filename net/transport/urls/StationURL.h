#pragma once
// One way of reaching a station: a scheme, an IPv4 address and port, and named parameters,
// held both as text and as parsed fields and converted between them lazily: setting the
// text discards the parse (the next field read parses), setting a field discards the text
// (the next text read formats).
//
//   Corvane::StationURL url(u"prudp:/address=10.0.0.5;port=3074;sid=15");
//   if (!url.IsValid()) return;
//   uint8_t sid = url.GetStreamID();
//   url.SetPortNumber(3075);
//   const Corvane::String& text = url.GetURL();   // formatted again
//
//   Corvane::StationURL fromPeer(text, Corvane::InetAddress::Lookup::kDottedOnly);
//
// Parameters: "address" and "port" live in the inet address; others are text parameters
// as they came from the text, numeric ones once set or read as numbers, and extra ones
// behind '#'. Keys are case-sensitive and ordered by their 16-bit units.

#include <cstdint>
#include <map>
#include <string>

#include "net/kit/errors/Result.h"
#include "net/kit/text/String.h"
#include "net/transport/inet/InetAddress.h"

namespace Corvane {

class StationURL {
 public:
  enum Scheme : uint32_t { kSchemeNone = 0, kSchemePRUDP = 1, kSchemePRUDPS = 2, kSchemeUDP = 3 };
  /// Characters of a scheme at most (its buffer holds 64 with the terminator).
  static constexpr uint32_t kMaxSchemeLength = 63;
  /// Characters of a formatted text at most; a longer one leaves the URL invalid.
  static constexpr uint32_t kMaxTextLength = 1023;

  /// "prudp:/": valid, address 0, port 0, no parameters.
  StationURL();
  /// Keeps a copy of the text (null: none, which parses as invalid); nothing is parsed
  /// before a field is read. With kDottedOnly a host name leaves the URL invalid instead of
  /// being looked up: texts from peers use it.
  explicit StationURL(const char16_t* text, InetAddress::Lookup lookup = InetAddress::Lookup::kResolveNames);
  explicit StationURL(const String& text, InetAddress::Lookup lookup = InetAddress::Lookup::kResolveNames);
  StationURL(const StationURL& other);
  StationURL& operator=(const StationURL& other);
  ~StationURL();

  /// A new text (parsed at the next field read); null only drops the old text.
  void SetURL(const char16_t* text);
  /// The text, formatted first when the fields changed; null for an invalid over-long one.
  const String& GetURL() const;

  Scheme GetType() const;
  /// Dotted numbers, or "" for address 0.
  String GetAddress() const;
  const InetAddress& GetInetAddress() const;
  void SetInetAddress(const InetAddress& address);
  /// The inet address's own SetAddress, in this URL's lookup mode.
  bool SetAddress(const char16_t* text);
  uint16_t GetPortNumber() const;
  void SetPortNumber(uint16_t port);

  /// A text parameter, in the extra section when `extra` is set.
  bool SetParamValue(const char16_t* key, const char16_t* value, bool extra);
  /// A numeric parameter (a text one of the key is dropped); success.
  Result SetIntParam(const char16_t* key, int32_t value);
  /// The numeric value; a text one is read as a signed decimal (0 when not a number) and
  /// becomes numeric; the default when there is neither.
  int32_t GetIntParam(const char16_t* key, int32_t defaultValue) const;

  void SetStreamType(uint32_t type) { SetIntParam(kKeyStream, static_cast<int32_t>(type)); }
  void SetStreamID(uint8_t id) { SetIntParam(kKeyStreamId, id); }
  uint8_t GetStreamID() const { return static_cast<uint8_t>(GetIntParam(kKeyStreamId, 0)); }
  uint32_t GetConnectionID() const { return static_cast<uint32_t>(GetIntParam(kKeyConnectionId, 0)); }
  void SetRVConnectionID(uint32_t id) { SetIntParam(kKeyRVConnectionId, static_cast<int32_t>(id)); }
  uint32_t GetRVConnectionID() const { return static_cast<uint32_t>(GetIntParam(kKeyRVConnectionId, 0)); }
  uint32_t GetURLType() const { return static_cast<uint32_t>(GetIntParam(kKeyType, 0)); }

  /// Whether the last parse succeeded or the URL was built from fields.
  bool IsValid() const;

  /// The formatted texts are equal.
  bool operator==(const StationURL& other) const;
  bool operator!=(const StationURL& other) const { return !(*this == other); }
  /// Equal address texts and ports; parameters are ignored.
  bool IsSameAddress(const StationURL& other) const;

  static constexpr const char16_t* kKeyAddress = u"address";
  static constexpr const char16_t* kKeyPort = u"port";
  static constexpr const char16_t* kKeyStream = u"stream";
  static constexpr const char16_t* kKeyStreamId = u"sid";
  static constexpr const char16_t* kKeyConnectionId = u"CID";
  static constexpr const char16_t* kKeyRVConnectionId = u"RVCID";
  static constexpr const char16_t* kKeyType = u"type";

 private:
  using TextMap = std::map<String, String>;
  using NumberMap = std::map<String, int32_t>;

  /// Parses when the fields do not reflect the text yet.
  void EnsureParsed() const;
  bool Parse() const;
  bool ParseSection(const std::u16string& section, bool extra) const;
  bool ParsePair(const std::u16string& element, bool extra) const;
  void Format() const;
  /// A field is about to change: parse first, the text goes stale after.
  void BeginFieldChange();

  // The conversions happen inside reads, so the cached forms change under const.
  mutable InetAddress address_;
  mutable Scheme scheme_ = kSchemePRUDP;
  mutable NumberMap numbers_;
  mutable TextMap texts_;
  mutable TextMap extras_;
  mutable String text_;
  mutable bool parsed_ = true;
  mutable bool textCurrent_ = false;
  mutable bool valid_ = true;
  InetAddress::Lookup lookup_ = InetAddress::Lookup::kResolveNames;
};

}  // namespace Corvane
