#pragma once
// The answer of a service operation that returns no entities: a tree of named values,
// one top-level value per answer object or array element.
//
//   Feldra::ZServiceOperationResult result(root);
//   Feldra::ReadAnswer(result, document);
//   for (const Feldra::ZServiceOperationValue* value : result.GetValues()) ...

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZServiceOperationValue : public ZDataObject {
 public:
  ZServiceOperationValue(const ZString& name, const ZString& text, const ZString& serviceRoot)
      : ZDataObject(serviceRoot), name_(name), text_(text) {}
  ~ZServiceOperationValue() override;
  ZServiceOperationValue(const ZServiceOperationValue&) = delete;
  ZServiceOperationValue& operator=(const ZServiceOperationValue&) = delete;

  bool IsKindOf(int32_t classNumber) const override;
  /// Any member but "__metadata": an object becomes a child read in turn, any other value
  /// a child with its text.
  void ReadMember(const ZString& name, const ZJsonValue& value) override;

  /// The first child of that name; null when none.
  const ZServiceOperationValue* FindChild(const ZString& name) const;
  const ZString& GetName() const { return name_; }
  const ZString& GetText() const { return text_; }
  const TList<ZServiceOperationValue*>& GetChildren() const { return children_; }

 private:
  static constexpr uint32_t kInitialChildren = 16;
  ZString name_;
  ZString text_;
  TList<ZServiceOperationValue*> children_{kInitialChildren};
};

class ZServiceOperationResult : public ZDataObject {
 public:
  explicit ZServiceOperationResult(const ZString& serviceRoot) : ZDataObject(serviceRoot) {}
  ~ZServiceOperationResult() override;
  ZServiceOperationResult(const ZServiceOperationResult&) = delete;
  ZServiceOperationResult& operator=(const ZServiceOperationResult&) = delete;

  bool IsKindOf(int32_t classNumber) const override;
  /// "d" only: an object gives one value, an array one value per object or non-empty text.
  void ReadMember(const ZString& name, const ZJsonValue& value) override;

  const TList<ZServiceOperationValue*>& GetValues() const { return values_; }

 private:
  static constexpr uint32_t kInitialValues = 16;
  void AddValue(const ZString& name, const ZString& text, const ZJsonObject* members);

  TList<ZServiceOperationValue*> values_{kInitialValues};
};

}  // namespace Feldra
