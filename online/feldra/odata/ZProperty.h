#pragma once
// One typed property of an entry or of a complex value. The value is kept as its
// canonical text (a date as "YYYY-MM-DDTHH:MM:SS", a GUID without "guid'", a decimal
// without its "m"); the JSON form is made when written. The type comes from the
// metadata's record or, for a property the metadata does not know, from the name's
// prefix.
//
//   Feldra::ZProperty score("i32_Score", root);  // kEdmInt32 by its prefix
//   score.SetInt32(12);
//   int32_t value;
//   if (score.GetInt32(&value)) ...

#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/ZDateTime.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZMetadataProperty;

class ZProperty : public ZDataObject {
 public:
  /// Type, descriptor and name from the metadata's record.
  ZProperty(const ZMetadataProperty& descriptor, const ZString& serviceRoot);
  /// No descriptor; the type from the name's prefix.
  ZProperty(const ZString& name, const ZString& serviceRoot);
  ~ZProperty() override;
  ZProperty(const ZProperty&) = delete;
  ZProperty& operator=(const ZProperty&) = delete;

  bool IsKindOf(int32_t classNumber) const override;
  /// Writes the property into its owner's object under its name, in the JSON form of its
  /// type; false (error 6 or 3) when it cannot.
  bool WriteJson(ZJsonObject& owner, int32_t mode) override;
  /// Reads the member's value: a text checked and converted to the stored form by type
  /// (error 7 on a form the type does not take, the raw text kept), or an object of a
  /// complex value; the member's name is not used.
  void ReadMember(const ZString& name, const ZJsonValue& value) override;

  int32_t GetType() const { return type_; }
  /// The getters fail (output untouched) on another type, a null property or an empty
  /// text, and where the value does not fit.
  bool GetSByte(int8_t* out) const;
  bool GetInt32(int32_t* out) const;
  bool GetInt64(int64_t* out) const;
  /// True exactly for "true" in any case.
  bool GetBoolean(bool* out) const;
  bool GetString(ZString* out) const;
  /// Strings only; a null text (or an empty ZString) is refused.
  bool SetString(const char* text);
  bool SetString(const ZString& text);
  bool SetInt32(int32_t value);
  /// Dates, dates with offset and times only, each in its own stored form.
  bool SetDateTime(const ZDateTime& date);
  /// The type's default (every child's, for a complex value); a null type changes nothing.
  void SetDefault();
  /// For a complex property of a known type: one child per member of the type, in its
  /// order, each made the same way; false (error 3) when memory cannot be had.
  bool MakeMembers();

  bool IsNull() const { return null_; }
  const ZString& GetName() const { return name_; }
  const ZString& GetValueText() const { return value_; }
  const ZMetadataProperty* GetDescriptor() const { return descriptor_; }
  const TList<ZProperty*>& GetChildren() const { return children_; }

 private:
  // Metadata may name a complex type inside itself: members are made this deep at most.
  static constexpr int32_t kMaxMemberDepth = 16;
  bool MakeMembers(int32_t depth);
  static constexpr uint32_t kInitialChildren = 16;

  bool HasValue(int32_t type) const { return type_ == type && !null_ && value_.HasContent(); }
  void ReadText(const ZJsonValue& value);
  void ReadComplex(const ZJsonObject& object);
  bool WriteComplex(ZJsonObject& owner, int32_t mode);
  ZJsonValue* MakeWireValue() const;

  bool null_ = false;
  int32_t type_;
  const ZMetadataProperty* descriptor_;
  ZString name_;
  ZString value_{""};
  TList<ZProperty*> children_{kInitialChildren};
};

}  // namespace Feldra
