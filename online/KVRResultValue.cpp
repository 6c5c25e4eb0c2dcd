/*
 * Looks up a child of the wrapped value by name, answering null for a missing child and "" for one
 * without text.
 */
#include "online/KVRResultValue.h"

#include "online/feldra/odata/ZServiceOperationResult.h"

namespace zyn {

const char* KVRServiceValue::FindChildText(const char* name) const {
  if (value_ == nullptr || name == nullptr) return nullptr;
  const Feldra::ZServiceOperationValue* child = value_->FindChild(name);
  if (child == nullptr) return nullptr;
  return child->GetText().IsNull() ? "" : child->GetText().CStr();
}

}  // namespace zyn
