// A property's JSON form: the wire form of each type written into its owner's object,
// and a member's value read back into the stored form.

#include "online/feldra/odata/ZProperty.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/odata/JsonMembers.h"
#include "online/feldra/odata/JsonTextWriter.h"
#include "online/feldra/odata/ODataNames.h"
#include "online/feldra/odata/ZMetadataElement.h"
#include "online/feldra/odata/ZMetadataMembers.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "online/feldra/odata/ZServiceMetadata.h"

namespace Feldra {
namespace {

constexpr const char* kNullText = "null";
constexpr const char* kTypeMember = "type";
constexpr const char* kComplexSuffix = "_complex";
constexpr const char* kDateOffsetPrefix = "datetimeoffset'";
constexpr const char* kGuidPrefix = "guid'";
constexpr const char* kTimePrefix = "time'";
constexpr int32_t kDateOffsetPrefixLength = 15;
constexpr int32_t kShortPrefixLength = 5;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int32_t kLongestMilliseconds = 18;
// The dates the services exchange lie in the years 1 to 9999; a wire date outside them is
// malformed (and would take the calendar arithmetic far past any real date).
constexpr int64_t kEarliestSeconds = -62135596800;  // 0001-01-01T00:00:00
constexpr int64_t kLatestSeconds = 253402300799;    // 9999-12-31T23:59:59

bool Bare(int32_t type) { return type == kEdmNull || type == kEdmBoolean || type == kEdmInt16 || type == kEdmInt32; }

// The text between a prefix and the last byte ("guid'" ... "'"); empty when nothing is left.
ZString Between(const ZString& text, int32_t prefixLength) {
  const int32_t count = text.Length() - prefixLength - 1;
  return count > 0 ? text.Substring(prefixLength, count) : ZString("");
}

ZString WithoutLast(const ZString& text) {
  return text.Length() > 1 ? text.Substring(0, text.Length() - 1) : ZString("");
}

ZString Wrapped(const char* prefix, const ZString& text) { return ZString(prefix).Concat(text).Concat("'"); }

// "\/Date(ms)\/" (the JSON reader has already turned "\/" into "/"): the date of the
// milliseconds, or false when the text is no such date.
bool ReadDate(const ZString& text, ZString* stored) {
  if (!text.StartsWith("\\/Date") && !text.StartsWith("/Date")) return false;
  const int32_t open = text.IndexOf('(', 1);
  if (open < 0) return false;
  const int32_t close = text.IndexOf(')', open + 1);
  if (close < 0) return false;
  // The number is read up to its first other byte (an offset such as "+0060" may follow);
  // more digits than 64 bits hold would wrap into some other date.
  int32_t digit = open + 1 + (text.CharAt(open + 1) == '-' ? 1 : 0);
  const int32_t firstDigit = digit;
  while (digit < close && text.CharAt(digit) >= '0' && text.CharAt(digit) <= '9') ++digit;
  if (digit - firstDigit > kLongestMilliseconds) return false;
  const ZString digits = text.Substring(open + 1, close - open - 1);
  const int64_t seconds = digits.ToInt64() / kMillisecondsPerSecond;
  if (seconds < kEarliestSeconds || seconds > kLatestSeconds) return false;
  *stored = ZDateTime::FromSeconds(seconds).FormatIso();
  return true;
}

}  // namespace

ZJsonValue* ZProperty::MakeWireValue() const {
  ZString wire = value_;
  switch (type_) {
    case kEdmDateTime: {
      ZDateTime date;
      date.Parse(value_);
      wire = DateLiteral(date.ToSeconds() * kMillisecondsPerSecond);
      break;
    }
    case kEdmDateTimeOffset: wire = Wrapped(kDateOffsetPrefix, value_); break;
    case kEdmDecimal: wire = value_.Concat("m"); break;
    case kEdmGuid: wire = Wrapped(kGuidPrefix, value_); break;
    case kEdmSingle: wire = value_.Concat("f"); break;
    case kEdmTime: wire = Wrapped(kTimePrefix, value_); break;
    default: break;
  }
  return New<ZJsonValue>(wire, !Bare(type_));
}

bool ZProperty::WriteJson(ZJsonObject& owner, int32_t mode) {
  if (type_ == kEdmComplexType && !null_) return WriteComplex(owner, mode);
  ZJsonValue* value = null_ ? New<ZJsonValue>(ZString(kNullText), false) : MakeWireValue();
  if (!value) {
    MarkOutOfMemory();
    return false;
  }
  owner.Set(name_, value);
  return true;
}

bool ZProperty::WriteComplex(ZJsonObject& owner, int32_t mode) {
  auto* object = New<ZJsonObject>();
  auto* value = object ? New<ZJsonValue>(object) : nullptr;
  auto* metadata = New<ZJsonObject>();
  auto* metadataValue = metadata ? New<ZJsonValue>(metadata) : nullptr;
  ZString typeName = name_.Concat(kComplexSuffix);
  if (descriptor_ && descriptor_->GetComplexType()) {
    typeName = descriptor_->GetComplexType()->GetFullName();
  } else if (descriptor_ && descriptor_->GetComplexTypeName().HasContent()) {
    typeName = descriptor_->GetComplexTypeName();
  }
  auto* type = New<ZJsonValue>(typeName, true);
  if (!value || !metadataValue || !type) {
    if (!value) Delete(object);
    if (!metadataValue) Delete(metadata);
    Delete(value);
    Delete(metadataValue);
    Delete(type);
    MarkOutOfMemory();
    return false;
  }
  metadata->Set(ZString(kTypeMember), type);
  object->Set(ZString(kODataMetadataMember), metadataValue);
  owner.Set(name_, value);
  for (ZProperty* child : children_)
    if (!child->WriteJson(*object, mode)) return false;
  return true;
}

void ZProperty::ReadMember(const ZString&, const ZJsonValue& value) {
  if (value.kind == ZJsonValue::kObject) {
    if (value.object) ReadComplex(*value.object);
  } else if (value.kind == ZJsonValue::kText) {
    ReadText(value);
  }
  // An array is no value of any Edm type: the property keeps what it held.
}

void ZProperty::ReadText(const ZJsonValue& value) {
  value_ = value.text;
  if (value_.Equals(kNullText)) {
    null_ = true;
    return;
  }
  null_ = false;
  ZString stored;
  bool ok = true;
  switch (type_) {
    case kEdmDateTime:
      ok = ReadDate(value_, &stored);
      break;
    case kEdmDateTimeOffset:
      ok = value_.StartsWith(kDateOffsetPrefix);
      if (ok) stored = Between(value_, kDateOffsetPrefixLength);
      break;
    case kEdmDecimal:
      ok = value_.EndsWith("M") || value_.EndsWith("m");
      if (ok) stored = WithoutLast(value_);
      break;
    case kEdmGuid:
      ok = value_.StartsWith(kGuidPrefix);
      if (ok) stored = Between(value_, kShortPrefixLength);
      break;
    case kEdmTime:
      ok = value_.StartsWith(kTimePrefix);
      if (ok) stored = Between(value_, kShortPrefixLength);
      break;
    case kEdmSingle:
      ok = value_.EndsWith("f");
      if (ok) stored = WithoutLast(value_);
      break;
    default:
      return;
  }
  if (!ok) {
    MarkParsingFailed();
    return;
  }
  value_ = stored;
}

void ZProperty::ReadComplex(const ZJsonObject& object) {
  const ZJsonObject* metadata = ObjectMember(object, kODataMetadataMember);
  const ZString typeName = metadata ? TextMember(*metadata, kTypeMember) : ZString();
  if (typeName.IsNull()) {
    MarkParsingFailed();
    return;
  }
  const ZServiceMetadata* serviceMetadata = GetMetadataLookup().FindMetadata(GetServiceRoot());
  const ZMetadataComplexType* complexType = serviceMetadata ? serviceMetadata->FindComplexType(typeName) : nullptr;
  bool stopped = false;
  object.ForEach([&](const ZString& name, const ZJsonValue* member) {
    if (stopped || !member || name.Equals(kODataMetadataMember)) return;
    ZProperty* child = nullptr;
    if (complexType) {
      // A member the known type does not declare is no part of the value.
      const ZMetadataProperty* record = complexType->FindProperty(name);
      if (!record) return;
      child = New<ZProperty>(*record, GetServiceRoot());
    } else {
      child = New<ZProperty>(name, GetServiceRoot());
    }
    if (!child) {
      MarkOutOfMemory();
      stopped = true;
      return;
    }
    child->ReadMember(name, *member);
    children_.Add(child);
    stopped = ParsingFailed();
  });
}

}  // namespace Feldra
