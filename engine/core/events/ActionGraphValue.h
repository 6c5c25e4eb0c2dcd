#pragma once
// The typed value an engine event carries and a variant graph port holds (action graphs send
// it; state control and the gameplay components read it): a kind word, up to three value
// words and, for strings, a counted string. Payloads are copied as bytes by the event system,
// so a listener that wants to keep a string takes its own reference.
//
//   zyn::AGValue value = zyn::AGValue::String("open");   // one reference, ours
//   events.Broadcast(id, nullptr, sizeof value, &value, 0);
//   value.Release();                                      // the string dies unless kept

#include <cstdint>

#include "engine/core/refcount/RCObject.h"

namespace zyn {

/// A heap text with a reference count that starts at 0: holders add their reference with
/// AssignCounted and the last Release deletes it.
class AGRCString final : public RCObject {
 public:
  /// A new string holding a copy of the text (null text: no text), with no reference yet.
  static AGRCString* Create(const char* text);
  /// A new string holding a copy of the first `length` characters.
  static AGRCString* Create(const char* text, uint32_t length);
  ~AGRCString() override;
  /// The text; null for a string made from null.
  const char* Text() const { return text_; }

 private:
  AGRCString() = default;
  char* text_ = nullptr;
};

/// Counted assignment of string holders: the new string gains a reference before the old one
/// loses its own (deleted at 0), so assigning the string already held is safe.
void AssignCounted(AGRCString*& holder, AGRCString* string);

struct AGValue {
  /// Port value kinds (4 bits in a port record).
  enum Kind : uint32_t {
    kVariant = 0, kSignal = 1, kBool = 2, kInt = 3, kFloat = 4, kUnsigned = 5, kVector = 6,
    kPosition = 7, kString = 8, kUnbound = 9,
    kNone = kVariant,
  };

  uint32_t kind = kNone;
  uint32_t words[3] = {0, 0, 0};
  AGRCString* string = nullptr;  ///< kString: the counted text this value references

  static AGValue Signal();
  static AGValue Bool(bool value);
  static AGValue Int(int32_t value);
  static AGValue Unsigned(uint32_t value);
  static AGValue Float(float value);
  static AGValue Vector(float x, float y, float z);
  /// A vector in world space (moved by origin shifts).
  static AGValue Position(float x, float y, float z);
  /// A new counted copy of the text, referenced by the value.
  static AGValue String(const char* text);

  /// Copies kind and words; the string by counted assignment.
  void Assign(const AGValue& other);
  /// Drops the value's string reference, when it has one.
  void Release();

  int32_t AsInt() const { return static_cast<int32_t>(words[0]); }
  float AsFloat(uint32_t word = 0) const;
  void SetFloat(uint32_t word, float value);

  /// Whether two values compare equal as table and comparison nodes see it: equal kinds by
  /// value (floats and vectors within 0.001, strings by text), a signal as "one", a bool as 1 or
  /// 0 against numbers, an int against a float or the same unsigned word, an unsigned against a
  /// float; everything else differs.
  static bool Equals(const AGValue& a, const AGValue& b);
};

}  // namespace zyn
