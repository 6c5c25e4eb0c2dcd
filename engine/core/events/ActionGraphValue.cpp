#include "engine/core/events/ActionGraphValue.h"

#include <cstring>

namespace zyn {

AGRCString* AGRCString::Create(const char* text) {
  auto* string = new AGRCString();
  const size_t length = text != nullptr ? strlen(text) : 0;
  string->text_ = new char[length + 1];
  if (length != 0) memcpy(string->text_, text, length);
  string->text_[length] = '\0';
  return string;
}

AGRCString::~AGRCString() { delete[] text_; }

void AGRCString::Release() {
  if (--references_ == 0) delete this;
}

namespace {

uint32_t FloatBits(float value) {
  uint32_t word = 0;
  memcpy(&word, &value, sizeof word);
  return word;
}

}  // namespace

AGValue AGValue::Signal() {
  AGValue value;
  value.kind = kSignal;
  value.words[0] = 1;  // the value byte of a signal
  return value;
}

AGValue AGValue::Bool(bool flag) {
  AGValue value;
  value.kind = kBool;
  value.words[0] = flag ? 1 : 0;
  return value;
}

AGValue AGValue::Int(int32_t number) {
  AGValue value;
  value.kind = kInt;
  value.words[0] = static_cast<uint32_t>(number);
  return value;
}

AGValue AGValue::Float(float number) {
  AGValue value;
  value.kind = kFloat;
  value.words[0] = FloatBits(number);
  return value;
}

AGValue AGValue::Vector(float x, float y, float z) {
  AGValue value;
  value.kind = kVector;
  value.words[0] = FloatBits(x);
  value.words[1] = FloatBits(y);
  value.words[2] = FloatBits(z);
  return value;
}

AGValue AGValue::String(const char* text) {
  AGValue value;
  value.kind = kString;
  value.string = AGRCString::Create(text);
  return value;
}

void AGValue::Release() {
  if (string == nullptr) return;
  string->Release();
  string = nullptr;
}

}  // namespace zyn
