#pragma once
// The service operations a data service offers ("GetOptionsSet", "CreatePlayer" ...):
// their parameters, the HTTP method of a call, and what a call returns, which decides how
// its answer is read.
//
//   Feldra::ZMetadataFunctionImport import;
//   import.ReadMembers(element);
//   import.GetReturnKind();                      // kEntityCollection for "Collection(Game.Player)"
//   import.FindParameter("count")->FormatArgument("5");   // "count=5"

#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {

class ZMetadataEntityType;

class ZFunctionParameter : public ZObject {
 public:
  ZFunctionParameter(const ZString& name, int32_t type) : name_(name), type_(type) {}

  /// "name=value", the value between single quotes for the types whose literals are
  /// quoted (binary, dates, times, GUIDs, strings) with every quote in it doubled, so the
  /// value cannot end the literal. The value is already escaped for the URL.
  ZString FormatArgument(const ZString& value) const;

  const ZString& GetName() const { return name_; }
  int32_t GetType() const { return type_; }

 private:
  ZString name_;
  int32_t type_;
};

class ZMetadataFunctionImport : public ZMetadataElement {
 public:
  enum ReturnKind : int32_t {
    kEntityCollection = 0,
    kEntity = 1,
    kValue = 2,
    kValueCollection = 3,
    kNothing = 4,
  };

  ZMetadataFunctionImport() = default;
  ~ZMetadataFunctionImport() override;

  /// "Name", "HttpMethod", "ReturnType" and "Parameters"; everything else is ignored.
  void OnMember(const ZString& name, const ZJsonValue& value) override;
  /// Drops the return type name: the entity type is set from now on.
  void OnResolved() override { returnTypeName_.Release(); }

  /// Sets the return kind (and, for entities, the type name) from a return type text.
  virtual void SetReturnType(const ZString& text);
  /// The first parameter of that name; null when none.
  ZFunctionParameter* FindParameter(const ZString& name) const;
  /// Resolves the return type: the entity type of the name, or, when the document has no
  /// such entity type, a value kind in place of the entity kind.
  void ResolveReturnType(const ZMetadataEntityType* entityType);

  int32_t GetReturnKind() const { return returnKind_; }
  const ZString& GetReturnTypeName() const { return returnTypeName_; }
  const ZMetadataEntityType* GetEntityType() const { return entityType_; }
  const ZString& GetHttpMethod() const { return httpMethod_; }
  const TList<ZFunctionParameter*>& GetParameters() const { return parameters_; }

 private:
  static constexpr uint32_t kInitialParameters = 16;

  int32_t returnKind_ = kNothing;
  ZString returnTypeName_;
  const ZMetadataEntityType* entityType_ = nullptr;
  ZString httpMethod_{""};
  TList<ZFunctionParameter*> parameters_{kInitialParameters};
};

}  // namespace Feldra
