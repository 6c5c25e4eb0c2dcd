#pragma once
// What a hosted session tells other stations about itself: product, name, host URL, four
// numbers of the session layer and a set of text attributes (map, mode, team fill ...).
//
//   Corvane::SessionDescription description;
//   description.SetSessionName(u"Harbour");
//   description.SetAttribute(u"MapID", u"3");
//   description.Write(stream);
//   ...
//   Corvane::SessionDescription found;
//   if (found.Read(answer)) found.GetAttribute(u"MapID", text, 16);
//
// An attribute is kept only when key and value are both given, each shorter than 128
// characters, the key without '=' and the value without '|', so the attributes text
// "key=value|..." always parses back to the same map.

#include <cstdint>
#include <map>

#include "net/kit/streams/ByteStream.h"
#include "net/kit/text/String.h"

namespace Corvane {

class SessionDescription {
 public:
  /// The only byte format there is.
  static constexpr uint8_t kVersion = 1;
  /// Characters of a key or a value: fewer than this.
  static constexpr uint32_t kAttributePartLimit = 128;
  /// Characters a parsed key or value is cut to before the rules are applied.
  static constexpr uint32_t kParsedPartLimit = 255;
  /// Characters of the attributes text a description writes and reads (terminator included).
  static constexpr uint32_t kAttributesTextCapacity = 1024;

  // Texts; a null source stores the empty string.
  void SetOrigin(const char16_t* text) { origin_ = text != nullptr ? text : u""; }
  void SetDetail(const char16_t* text) { detail_ = text != nullptr ? text : u""; }
  void SetProductName(const char16_t* text) { productName_ = text != nullptr ? text : u""; }
  void SetHostURL(const char16_t* text) { hostURL_ = text != nullptr ? text : u""; }
  void SetSessionName(const char16_t* text) { sessionName_ = text != nullptr ? text : u""; }
  const String& GetOrigin() const { return origin_; }
  const String& GetDetail() const { return detail_; }
  const String& GetProductName() const { return productName_; }
  const String& GetHostURL() const { return hostURL_; }
  const String& GetSessionName() const { return sessionName_; }

  // The session layer's numbers.
  void SetFirstNumber(uint32_t value) { first_ = value; }
  void SetSecondNumber(uint32_t value) { second_ = value; }
  void SetThirdNumber(uint32_t value) { third_ = value; }
  void SetFourthNumber(uint32_t value) { fourth_ = value; }
  uint32_t GetFirstNumber() const { return first_; }
  uint32_t GetSecondNumber() const { return second_; }
  uint32_t GetThirdNumber() const { return third_; }
  uint32_t GetFourthNumber() const { return fourth_; }

  /// The product's part: the name the game registered and the version and build of the
  /// kit's first product (0x00130000 and 0x08DB07D4), which the product filter compares.
  void DescribeProduct();

  /// Stores or replaces an attribute that keeps the rules; false otherwise.
  bool SetAttribute(const char16_t* key, const char16_t* value);
  bool HasAttribute(const char16_t* key) const;
  /// Copies the value cut to capacity − 1 characters and terminated; false when the key is
  /// absent, an argument is null or the capacity is 0.
  bool GetAttribute(const char16_t* key, char16_t* value, uint32_t capacity) const;
  size_t GetAttributeCount() const { return attributes_.size(); }
  /// Every attribute in key order as "key=value|", cut to capacity − 1 characters.
  void GetAttributesText(char16_t* text, uint32_t capacity) const;
  /// Replaces the attributes by the pairs of the text; a pair breaking the rules is
  /// skipped, and reading stops at a last pair without its '=' or its '|'.
  void ParseAttributesText(const char16_t* text);

  /// Appends the record; false (nothing appended) when a text is too long for its count.
  bool Write(ByteStream& stream) const;
  /// Reads a record; false when the version is not 1 (nothing changed) or the stream ends
  /// early. A text with count 0 leaves its field as it was.
  bool Read(ByteStream& stream);

 private:
  String origin_;
  String detail_;
  String productName_;
  uint32_t first_ = 0;
  String hostURL_;
  uint32_t second_ = 0;
  uint32_t third_ = 0;
  String sessionName_;
  uint32_t fourth_ = 0;
  std::map<String, String> attributes_;
};

}  // namespace Corvane
