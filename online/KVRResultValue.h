#pragma once
// A members-service answer value as the account and its error list read it: the text of
// the value's first child of a name, over the library's service-operation value.
//
//   zyn::KVRServiceValue value(request->FindResultValue());
//   account.ReadAll(value.Get());

#include "game/player/profile/KVRErrors.h"

namespace Feldra {
class ZServiceOperationValue;
}  // namespace Feldra

namespace zyn {

class KVRServiceValue final : public KVRResultValue {
 public:
  explicit KVRServiceValue(const Feldra::ZServiceOperationValue* value) : value_(value) {}
  /// Itself, or null when there is no value.
  const KVRResultValue* Get() const { return value_ != nullptr ? this : nullptr; }
  /// A child without text (an object) reads as the empty text.
  const char* FindChildText(const char* name) const override;

 private:
  const Feldra::ZServiceOperationValue* value_;
};

}  // namespace zyn
