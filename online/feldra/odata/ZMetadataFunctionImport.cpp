#include "online/feldra/odata/ZMetadataFunctionImport.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/JsonMembers.h"

namespace Feldra {
namespace {

constexpr uint32_t kArgumentRoom = 32;
constexpr const char* kCollection = "Collection";
constexpr const char* kCollectionOpen = "Collection(";
constexpr int32_t kCollectionOpenLength = 11;
constexpr const char* kEdmPrefix = "Edm.";

bool QuotedLiteral(int32_t type) {
  switch (type) {
    case kEdmBinary: case kEdmDateTime: case kEdmDateTimeOffset: case kEdmGuid: case kEdmString: case kEdmTime:
      return true;
    default:
      return false;
  }
}

}  // namespace

ZString ZFunctionParameter::FormatArgument(const ZString& value) const {
  ZStringBuilder argument(kArgumentRoom);
  argument.AppendString(name_);
  argument.AppendByte('=');
  if (!QuotedLiteral(type_)) {
    argument.AppendString(value);
    return argument.ToString();
  }
  argument.AppendByte('\'');
  const char* bytes = value.CStr();
  for (int32_t i = 0; i < value.Length(); ++i) {
    if (bytes[i] == '\'') argument.AppendByte('\'');
    argument.AppendByte(bytes[i]);
  }
  argument.AppendByte('\'');
  return argument.ToString();
}

ZMetadataFunctionImport::~ZMetadataFunctionImport() {
  for (ZFunctionParameter* parameter : parameters_) Delete(parameter);
}

void ZMetadataFunctionImport::OnMember(const ZString& name, const ZJsonValue& value) {
  if (name.Equals("Name")) {
    if (IsText(&value)) name_ = value.text;
  } else if (name.Equals("HttpMethod")) {
    if (IsText(&value)) httpMethod_ = value.text;
  } else if (name.Equals("ReturnType")) {
    if (IsText(&value)) SetReturnType(value.text);
  } else if (name.Equals("Parameters")) {
    if (!IsArray(&value)) return;
    for (const ZJsonValue* item : value.items) {
      const ZJsonObject* element = AsObject(item);
      if (!element) continue;
      const ZString parameterName = TextMember(*element, "Name");
      if (parameterName.IsNull()) continue;
      if (auto* parameter = New<ZFunctionParameter>(parameterName, TypeFromEdmName(TextMember(*element, "Type"))))
        parameters_.Add(parameter);
    }
  }
}

void ZMetadataFunctionImport::SetReturnType(const ZString& text) {
  const bool edm = text.Find(kEdmPrefix, 0) >= 0;
  returnTypeName_.Release();
  if (text.StartsWith(kCollection)) {
    if (edm) {
      returnKind_ = kValueCollection;
      return;
    }
    returnKind_ = kEntityCollection;
    // The name between "Collection(" and the first ')'; a text without both names no type.
    const int32_t close = text.IndexOf(')', kCollectionOpenLength);
    if (text.StartsWith(kCollectionOpen) && close > kCollectionOpenLength)
      returnTypeName_ = text.Substring(kCollectionOpenLength, close - kCollectionOpenLength);
    return;
  }
  if (edm) {
    returnKind_ = kValue;
    return;
  }
  returnKind_ = kEntity;
  returnTypeName_ = text;
}

void ZMetadataFunctionImport::ResolveReturnType(const ZMetadataEntityType* entityType) {
  entityType_ = entityType;
  if (!entityType) returnKind_ = returnKind_ == kEntityCollection ? kValueCollection : kValue;
}

ZFunctionParameter* ZMetadataFunctionImport::FindParameter(const ZString& name) const {
  for (ZFunctionParameter* parameter : parameters_)
    if (parameter->GetName().Equals(name)) return parameter;
  return nullptr;
}

}  // namespace Feldra
