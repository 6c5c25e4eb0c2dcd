#include "online/feldra/odata/ZServiceOperationResult.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/JsonMembers.h"
#include "online/feldra/odata/ODataNames.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {
namespace {

constexpr const char* kElementName = "element";

}  // namespace

ZServiceOperationValue::~ZServiceOperationValue() {
  for (ZServiceOperationValue* child : children_) Delete(child);
}

bool ZServiceOperationValue::IsKindOf(int32_t classNumber) const {
  return classNumber == GetDataObjectClasses().operationValue;
}

void ZServiceOperationValue::ReadMember(const ZString& name, const ZJsonValue& value) {
  if (name.Equals(kODataMetadataMember)) return;
  const ZJsonObject* object = AsObject(&value);
  auto* child = New<ZServiceOperationValue>(name, object ? ZString("") : value.text, GetServiceRoot());
  if (!child) {
    MarkOutOfMemory();
    return;
  }
  if (object) {
    ReadObject(*child, *object);
    if (ParsingFailed()) {
      Delete(child);
      return;
    }
  }
  children_.Add(child);
}

const ZServiceOperationValue* ZServiceOperationValue::FindChild(const ZString& name) const {
  for (const ZServiceOperationValue* child : children_)
    if (child->GetName().Equals(name)) return child;
  return nullptr;
}

ZServiceOperationResult::~ZServiceOperationResult() {
  for (ZServiceOperationValue* value : values_) Delete(value);
}

bool ZServiceOperationResult::IsKindOf(int32_t classNumber) const {
  return classNumber == GetDataObjectClasses().operationResult;
}

void ZServiceOperationResult::AddValue(const ZString& name, const ZString& text, const ZJsonObject* members) {
  auto* value = New<ZServiceOperationValue>(name, text, GetServiceRoot());
  if (!value) {
    MarkOutOfMemory();
    return;
  }
  if (members) ReadObject(*value, *members);
  values_.Add(value);
}

void ZServiceOperationResult::ReadMember(const ZString& name, const ZJsonValue& value) {
  if (!name.Equals("d")) return;
  if (const ZJsonObject* d = AsObject(&value)) {
    AddValue(ZString(""), ZString(""), d);
    return;
  }
  // A "d" that is a text holds no value.
  if (!IsArray(&value)) return;
  for (const ZJsonValue* item : value.items) {
    if (ParsingFailed()) return;
    if (const ZJsonObject* element = AsObject(item)) {
      AddValue(ZString(""), ZString(""), element);
    } else if (IsText(item) && item->text.HasContent()) {
      AddValue(ZString(kElementName), item->text, nullptr);
    }
  }
}

}  // namespace Feldra
