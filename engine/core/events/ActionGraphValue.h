#pragma once
// The typed value an engine event carries (action graphs send it; state control and the
// gameplay components read it): a kind word, up to three value words and, for strings, a
// counted string. Payloads are copied as bytes by the event system, so a listener that wants
// to keep a string takes its own reference.
//
//   zyn::AGValue value = zyn::AGValue::String("open");   // one reference, ours
//   events.Broadcast(id, nullptr, sizeof value, &value, 0);
//   value.Release();                                      // the string dies unless kept

#include <cstdint>

namespace zyn {

/// A heap text with a reference count.
class AGRCString {
 public:
  /// A copy of the text with one reference.
  static AGRCString* Create(const char* text);
  void AddRef() { ++references_; }
  /// Drops a reference; the last one frees the string.
  void Release();
  const char* Text() const { return text_; }
  uint32_t References() const { return references_; }

 private:
  AGRCString() = default;
  ~AGRCString();
  char* text_ = nullptr;
  uint32_t references_ = 1;
};

struct AGValue {
  enum Kind : uint32_t { kNone = 0, kSignal = 1, kBool = 2, kInt = 3, kFloat = 4, kUnsigned = 5, kVector = 6, kString = 8 };

  uint32_t kind = kNone;
  uint32_t words[3] = {0, 0, 0};
  AGRCString* string = nullptr;  ///< kString: the counted text this value references

  static AGValue Signal();
  static AGValue Bool(bool value);
  static AGValue Int(int32_t value);
  static AGValue Float(float value);
  static AGValue Vector(float x, float y, float z);
  /// A new counted copy of the text, referenced by the value.
  static AGValue String(const char* text);
  /// Drops the value's string reference, when it has one.
  void Release();
};

}  // namespace zyn
