#pragma once
// The kit's named integer parameters: static records that join one process-wide list as
// they are built, found again by name.
//
//   const Corvane::NamedParameter* period = Corvane::FindNamedParameter(u"CallRegisterCheckExpiredCalls");
//   uint32_t ms = period != nullptr ? period->GetValue() : 100;
//
// The kit's own parameters are defined beside the lookup, so any program that looks one
// up has them all.

#include <cstdint>

#include "net/kit/text/String.h"

namespace Corvane {

class NamedParameter {
 public:
  /// Links the record at the end of the list.
  NamedParameter(const char16_t* name, int32_t value);
  /// Unlinks it.
  ~NamedParameter();
  NamedParameter(const NamedParameter&) = delete;
  NamedParameter& operator=(const NamedParameter&) = delete;

  const String& GetName() const { return name_; }
  int32_t GetValue() const { return value_; }
  NamedParameter* GetNext() const { return next_; }

 private:
  String name_;
  int32_t value_;
  NamedParameter* next_ = nullptr;
};

/// The first record whose name equals the given one (null: none; a null name matches the
/// empty one).
const NamedParameter* FindNamedParameter(const char16_t* name);

}  // namespace Corvane
