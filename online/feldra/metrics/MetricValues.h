#pragma once
// The typed values of a metric event's fields: a text, a 32-bit or 64-bit integer or a
// double, each printed as the JSON value of its member (texts quoted, numbers bare).
//
//   Feldra::ZMetricIntValue level(3);
//   level.ToText();   // "3"

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class IMetricValue : public ZObject {
 public:
  ~IMetricValue() override = default;
  /// The value's text as the member's JSON value carries it.
  virtual ZString ToText() const = 0;
  virtual bool HasValue() const = 0;
  /// Whether the JSON value is written in quotes.
  virtual bool IsText() const = 0;
  /// A copy made through the library's allocator; null when memory cannot be had.
  virtual IMetricValue* Clone() const = 0;
};

class ZMetricTextValue final : public IMetricValue {
 public:
  explicit ZMetricTextValue(const ZString& text) : text_(text) {}
  ZString ToText() const override { return text_; }
  bool HasValue() const override { return !text_.IsNull(); }
  bool IsText() const override { return true; }
  IMetricValue* Clone() const override;
  void Set(const ZString& text) { text_ = text; }

 private:
  ZString text_;
};

class ZMetricIntValue final : public IMetricValue {
 public:
  explicit ZMetricIntValue(int32_t value) : value_(value) {}
  ZString ToText() const override;
  bool HasValue() const override { return true; }
  bool IsText() const override { return false; }
  IMetricValue* Clone() const override;
  void Set(int32_t value) { value_ = value; }

 private:
  int32_t value_;
};

class ZMetricInt64Value final : public IMetricValue {
 public:
  explicit ZMetricInt64Value(int64_t value) : value_(value) {}
  ZString ToText() const override;
  bool HasValue() const override { return true; }
  bool IsText() const override { return false; }
  IMetricValue* Clone() const override;
  void Set(int64_t value) { value_ = value; }

 private:
  int64_t value_;
};

class ZMetricDoubleValue final : public IMetricValue {
 public:
  /// The room of the fixed-notation text, its terminating zero included.
  static constexpr uint32_t kTextRoom = 50;

  explicit ZMetricDoubleValue(double value) : value_(value) {}
  /// Fixed notation with 17 decimals; a magnitude whose fixed text would not fit its room
  /// (1e31 and above) is written with 17 significant digits and an exponent instead.
  ZString ToText() const override;
  bool HasValue() const override { return true; }
  bool IsText() const override { return false; }
  IMetricValue* Clone() const override;
  void Set(double value) { value_ = value; }

 private:
  double value_;
};

}  // namespace Feldra
