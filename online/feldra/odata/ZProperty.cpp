/*
 * Keeps a typed value as text and converts it on access: setters format into value_ and clear
 * null_, getters go through HasValue before they convert. The type is fixed at construction, from
 * the metadata's record or from the name, and decides which accessors work. A complex value lives
 * in its children instead, which the property owns and deletes; SetDefault walks that tree, so it
 * reaches only members that have already been made.
 */
#include "online/feldra/odata/ZProperty.h"

#include <cstdint>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/net/ZUuid.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/ZMetadataElement.h"
#include "online/feldra/odata/ZMetadataMembers.h"
#include "online/feldra/odata/ZMetadataTypes.h"

namespace Feldra {
namespace {

constexpr uint32_t kTimeBasedUuid = 1;
constexpr int64_t kSByteMin = -128;
constexpr int64_t kSByteMax = 127;

// Dates, times and GUIDs are made at the moment of the call, so two defaults of one type can
// differ; numbers and booleans get fixed texts.
ZString DefaultText(int32_t type) {
  switch (type) {
    case kEdmBoolean: return ZString("false");
    case kEdmByte: return ZString("00");
    case kEdmDateTime: return ZDateTime::Now().FormatIso();
    case kEdmDateTimeOffset: return ZDateTime::Now().FormatIso().Concat("Z");
    case kEdmDecimal: case kEdmDouble: case kEdmSingle: return ZString("0.0");
    case kEdmGuid: {
      char text[ZUuid::kTextSize];
      ZUuid(kTimeBasedUuid).FormatText(text);
      return ZString(text);
    }
    case kEdmInt16: case kEdmInt32: case kEdmInt64: case kEdmSByte: return ZString("0");
    case kEdmTime: return ZDateTime::Now().FormatTime();
    default: return ZString("");  // binary and string
  }
}

}  // namespace

ZProperty::ZProperty(const ZMetadataProperty& descriptor, const ZString& serviceRoot)
    : ZDataObject(serviceRoot), type_(descriptor.GetType()), descriptor_(&descriptor), name_(descriptor.GetName()) {}

ZProperty::ZProperty(const ZString& name, const ZString& serviceRoot)
    : ZDataObject(serviceRoot), type_(TypeFromPropertyName(name)), descriptor_(nullptr), name_(name) {}

ZProperty::~ZProperty() {
  for (ZProperty* child : children_) Delete(child);
}

bool ZProperty::IsKindOf(int32_t classNumber) const { return classNumber == GetDataObjectClasses().property; }

bool ZProperty::GetSByte(int8_t* out) const {
  if (!HasValue(kEdmSByte)) return false;
  const int64_t value = value_.ToInt64();
  // Checked in 64 bits before narrowing: the text "200" is above 127 and fails here, where the
  // cast alone would give -56.
  if (value < kSByteMin || value > kSByteMax) return false;
  *out = static_cast<int8_t>(value);
  return true;
}

bool ZProperty::GetInt32(int32_t* out) const {
  if (!HasValue(kEdmInt32)) return false;
  const int64_t value = value_.ToInt64();
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool ZProperty::GetInt64(int64_t* out) const {
  if (!HasValue(kEdmInt64)) return false;
  *out = value_.ToInt64();
  return true;
}

bool ZProperty::GetBoolean(bool* out) const {
  // The result tells whether a value could be read, not what it is: a stored "false" returns true
  // and sets the output to false.
  if (!HasValue(kEdmBoolean)) return false;
  *out = value_.EqualsIgnoreCase("true");
  return true;
}

bool ZProperty::GetString(ZString* out) const {
  if (!HasValue(kEdmString)) return false;
  *out = value_;
  return true;
}

bool ZProperty::SetString(const char* text) {
  // An empty text passes here, unlike in the ZString overload, and clears null_; GetString still
  // fails on it because HasValue asks for content.
  if (type_ != kEdmString || !text) return false;
  value_ = ZString(text);
  null_ = false;
  return true;
}

bool ZProperty::SetString(const ZString& text) {
  if (type_ != kEdmString || text.IsEmpty()) return false;
  value_ = text;
  null_ = false;
  return true;
}

bool ZProperty::SetInt32(int32_t value) {
  if (type_ != kEdmInt32) return false;
  value_ = ZString::FromInt(value);
  null_ = false;
  return true;
}

bool ZProperty::SetDateTime(const ZDateTime& date) {
  if (type_ == kEdmDateTime) {
    value_ = date.FormatIso();
  } else if (type_ == kEdmDateTimeOffset) {
    value_ = date.FormatIso().Concat("Z");
  } else if (type_ == kEdmTime) {
    value_ = date.FormatTime();
  } else {
    return false;
  }
  null_ = false;
  return true;
}

void ZProperty::SetDefault() {
  if (type_ == kEdmNull) return;
  if (type_ == kEdmComplexType) {
    for (ZProperty* child : children_) child->SetDefault();
    return;
  }
  value_ = DefaultText(type_);
}

bool ZProperty::MakeMembers() { return MakeMembers(0); }

bool ZProperty::MakeMembers(int32_t depth) {
  const ZMetadataComplexType* complexType = descriptor_ ? descriptor_->GetComplexType() : nullptr;
  // No members to make counts as success. The depth test ends a type that contains itself: the
  // outer property starts at 0, its children at 1, and those reached at 16 stay without children.
  if (type_ != kEdmComplexType || !complexType || depth >= kMaxMemberDepth) return true;
  for (const ZMetadataProperty* record : complexType->GetProperties()) {
    auto* child = New<ZProperty>(*record, GetServiceRoot());
    if (!child) {
      MarkOutOfMemory();
      return false;
    }
    // Added before its own members are made, so that when a deeper level fails the child already
    // has an owner and is freed with this property. Existing children are not cleared, so members
    // are to be made once.
    children_.Add(child);
    if (!child->MakeMembers(depth + 1)) return false;
  }
  return true;
}

}  // namespace Feldra
