/*
 * Builds, copies and compares tagged values that store numbers as raw 32-bit words and text
 * through a reference-counted string. The factories fill the kind and words, and string references
 * are gained through AssignCounted and dropped there or in Release. Copying the struct itself adds
 * no reference, so a value that must keep its text has to be filled with Assign. Equals tries a
 * same-kind comparison first and then one mixed-kind rule chosen by a fixed order.
 */
#include "engine/core/events/ActionGraphValue.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/math/Scalar.h"

namespace zyn {

AGRCString* AGRCString::Create(const char* text) {
  return Create(text, text != nullptr ? static_cast<uint32_t>(strlen(text)) : 0);
}

// Null text leaves text_ null, while an empty text still gets a one-byte block holding the
// terminator. The source needs no terminator of its own, but must have length readable characters.
AGRCString* AGRCString::Create(const char* text, uint32_t length) {
  auto* string = new AGRCString();
  if (text == nullptr) return string;
  string->text_ = new char[static_cast<size_t>(length) + 1];
  if (length != 0) memcpy(string->text_, text, length);
  string->text_[length] = '\0';
  return string;
}

AGRCString::~AGRCString() { delete[] text_; }

void AssignCounted(AGRCString*& holder, AGRCString* string) {
  // A holder reassigned its only reference goes 1, 2, 1; releasing first would reach 0 and delete
  // the string about to be stored.
  if (string != nullptr) string->AddRef();
  AGRCString* old = holder;
  holder = string;
  if (old != nullptr) old->Release();
}

namespace {

uint32_t FloatBits(float value) {
  uint32_t word = 0;
  memcpy(&word, &value, sizeof word);
  return word;
}

AGValue Words(uint32_t kind, uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  AGValue value;
  value.kind = kind;
  value.words[0] = a;
  value.words[1] = b;
  value.words[2] = c;
  return value;
}

// Null holder, null text and empty text all count as the same empty text.
bool SameText(const AGRCString* a, const AGRCString* b) {
  const char* x = a != nullptr && a->Text() != nullptr ? a->Text() : "";
  const char* y = b != nullptr && b->Text() != nullptr ? b->Text() : "";
  return strcmp(x, y) == 0;
}

bool IsOne(const AGValue& v) {
  switch (v.kind) {
    case AGValue::kBool: return (v.words[0] & 0xFF) != 0;
    case AGValue::kInt:
    case AGValue::kUnsigned: return v.words[0] == 1;
    case AGValue::kFloat: return NearlyEqual(v.AsFloat(), 1.0f);
    default: return false;
  }
}

bool SameKindEqual(const AGValue& a, const AGValue& b) {
  switch (a.kind) {
    case AGValue::kSignal: return true;
    case AGValue::kBool: return (a.words[0] & 0xFF) == (b.words[0] & 0xFF);
    case AGValue::kInt:
    case AGValue::kUnsigned: return a.words[0] == b.words[0];
    case AGValue::kFloat: return NearlyEqual(a.AsFloat(), b.AsFloat());
    case AGValue::kVector:
    case AGValue::kPosition:
      return NearlyEqual(a.AsFloat(0), b.AsFloat(0)) && NearlyEqual(a.AsFloat(1), b.AsFloat(1)) &&
             NearlyEqual(a.AsFloat(2), b.AsFloat(2));
    case AGValue::kString: return SameText(a.string, b.string);
    default: return false;
  }
}

// The mixed-kind rules, with `a` the value of the kind the rule is about.
bool MixedEqual(const AGValue& a, const AGValue& b) {
  if (a.kind == AGValue::kSignal) return IsOne(b);
  if (a.kind == AGValue::kBool) {
    const bool flag = (a.words[0] & 0xFF) != 0;
    if (b.kind == AGValue::kInt || b.kind == AGValue::kUnsigned) return b.words[0] == (flag ? 1u : 0u);
    if (b.kind == AGValue::kFloat) return NearlyEqual(b.AsFloat(), flag ? 1.0f : 0.0f);
    return false;
  }
  if (a.kind == AGValue::kInt) {
    if (b.kind == AGValue::kFloat) return NearlyEqual(static_cast<float>(a.AsInt()), b.AsFloat());
    // Compared as raw words, so Int(-1) equals Unsigned(0xFFFFFFFF).
    if (b.kind == AGValue::kUnsigned) return a.words[0] == b.words[0];
    return false;
  }
  if (a.kind == AGValue::kUnsigned && b.kind == AGValue::kFloat) {
    // The word goes through int32_t, so 0xFFFFFFFF is compared as -1.0.
    return NearlyEqual(static_cast<float>(static_cast<int32_t>(a.words[0])), b.AsFloat());
  }
  return false;
}

}  // namespace

AGValue AGValue::Signal() { return Words(kSignal, 1); }  // the value byte of a signal
AGValue AGValue::Bool(bool flag) { return Words(kBool, flag ? 1 : 0); }
AGValue AGValue::Int(int32_t number) { return Words(kInt, static_cast<uint32_t>(number)); }
AGValue AGValue::Unsigned(uint32_t number) { return Words(kUnsigned, number); }
AGValue AGValue::Float(float number) { return Words(kFloat, FloatBits(number)); }
AGValue AGValue::Vector(float x, float y, float z) { return Words(kVector, FloatBits(x), FloatBits(y), FloatBits(z)); }
AGValue AGValue::Position(float x, float y, float z) {
  return Words(kPosition, FloatBits(x), FloatBits(y), FloatBits(z));
}

AGValue AGValue::String(const char* text) {
  AGValue value;
  value.kind = kString;
  // Create returns a count of 0, which this raises to 1; the caller has to Release it.
  AssignCounted(value.string, AGRCString::Create(text));
  return value;
}

void AGValue::Assign(const AGValue& other) {
  kind = other.kind;
  words[0] = other.words[0];
  words[1] = other.words[1];
  words[2] = other.words[2];
  AssignCounted(string, other.string);
}

void AGValue::Release() {
  if (string == nullptr) return;
  AGRCString* old = string;
  // Cleared first, so a second Release does nothing; kind stays kString and the value then
  // compares as empty text.
  string = nullptr;
  old->Release();
}

float AGValue::AsFloat(uint32_t word) const {
  float value = 0.0f;
  memcpy(&value, &words[word], sizeof value);
  return value;
}

void AGValue::SetFloat(uint32_t word, float value) { words[word] = FloatBits(value); }

bool AGValue::Equals(const AGValue& a, const AGValue& b) {
  // Unequal values of one kind fall through and still end as false, since no mixed rule accepts
  // them.
  if (a.kind == b.kind && a.kind >= kSignal && a.kind <= kString && SameKindEqual(a, b)) return true;
  // The rules in order: signal, bool, int, unsigned; each looks at the other value.
  for (uint32_t kind : {kSignal, kBool, kInt, kUnsigned}) {
    // The order matters: Bool(true) against Signal has to use the signal rule, because the bool
    // rule has no signal case and would return false.
    if (a.kind == kind) return MixedEqual(a, b);
    if (b.kind == kind) return MixedEqual(b, a);
  }
  return false;
}

}  // namespace zyn
