#pragma once
// OData filter expressions for entity-set queries: one comparison per condition, combined
// with "and" and "or" into the text of a query's "$filter" option.
//
//   Feldra::ZFilterExpression filter;
//   filter.AddText("s_Name", Feldra::kFilterEq, "x");      // s_Name eq 'x'
//   Feldra::ZFilterCondition id;
//   id.AddInt64("i64_Id", Feldra::kFilterGt, 7);           // i64_Id gt 7L
//   filter.And(id);                                         // (s_Name eq 'x') and (i64_Id gt 7L)

#include <cstdint>

#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {

enum FilterOperator : int32_t {
  kFilterEq = 0,
  kFilterNe = 1,
  kFilterGt = 2,
  kFilterGe = 3,
  kFilterLt = 4,
  kFilterLe = 5,
};

class ZFilterCondition : public ZObject {
 public:
  ZFilterCondition() : text_(kInitialRoom) {}

  /// Appends "property op 'value'", every quote of the value doubled so it cannot end the
  /// literal; nothing when either text is missing or the operator is unknown.
  void AddText(const ZString& property, int32_t op, const ZString& value);
  /// Appends "property op value"; nothing without a property.
  void AddInt(const ZString& property, int32_t op, int32_t value);
  /// Appends "property op valueL", the 64-bit literal; nothing without a property.
  void AddInt64(const ZString& property, int32_t op, int64_t value);

  ZString GetText() const { return text_.ToString(); }

 protected:
  static constexpr uint32_t kInitialRoom = 64;
  ZStringBuilder text_;
};

class ZFilterExpression : public ZFilterCondition {
 public:
  /// Becomes "(this) and (other)".
  void And(const ZFilterCondition& other) { Combine("(%s) and (%s)", other); }
  /// Becomes "(this) or (other)".
  void Or(const ZFilterCondition& other) { Combine("(%s) or (%s)", other); }

 private:
  static constexpr uint32_t kCombinedRoom = 32;
  void Combine(const char* format, const ZFilterCondition& other);
};

}  // namespace Feldra
