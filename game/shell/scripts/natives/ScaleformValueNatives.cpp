/*
 * Keeps Flash values directly inside script value rows and turns script arrays of them into call
 * arguments. The descriptor constructs, copies and destroys the value in place, and the natives
 * change or read that same value through the row pointer. ConvertedFlashValues and
 * StoreFlashValueResult serve the natives of other classes: the first gathers arguments before a
 * Flash call, the second writes the answer back.
 */
#include "game/shell/scripts/natives/ScaleformValueNatives.h"

#include <new>

#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptContainers.h"
#include "game/ui/flash/NtScaleformValue.h"

namespace zyn {

void ScaleformValueNativeType::Construct(uint8_t* value, const void*) { ::new (value) NtScaleformValue(); }

void ScaleformValueNativeType::Destroy(uint8_t* value) {
  // A fresh value is built right after the destructor, so the row always holds a live object.
  // Assigning to it or destroying it again therefore stays valid.
  ScaleformValueOfRow(value)->~NtScaleformValue();
  ::new (value) NtScaleformValue();
}

void ScaleformValueNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  *ScaleformValueOfRow(destination) = *ScaleformValueOfRow(source);
}

// The argument pointer from Values() is good only while this object lives, so callers keep it as a
// local across the Flash call.
ConvertedFlashValues::ConvertedFlashValues(uint32_t arrayWord) {
  const ScriptDynArrayImpl* array = ObjectOf<ScriptDynArrayImpl>(arrayWord);
  // Only an array of Flash values: another type's rows are no kit values.
  const ScriptType* type = array != nullptr && array->ElementType().Kind() == ValueKind::kNativeValue
                               ? array->ElementType().ReferencedType()
                               : nullptr;
  // The descriptor's class proves that the rows really hold Flash values before they are read as
  // such. A wrong element type gives zero arguments, not an error.
  if (type == nullptr || dynamic_cast<const ScaleformValueNativeType*>(type->NativeType()) == nullptr) return;
  values_.reserve(array->Count());
  for (uint32_t i = 0; i < array->Count(); ++i) values_.push_back(*ScaleformValueOfRow(array->At(i)));
}

void StoreFlashValueResult(void* result, const NtScaleformValue& value) {
  // Assigns rather than constructs, so the result row must already hold a constructed value.
  if (result != nullptr) *ScaleformValueOfRow(result) = value;
}

namespace {

// The receiver must be a constructed row, as it is dereferenced without a null test.
NtScaleformValue& FlashValueOf(void* self) { return *ScaleformValueOfRow(self); }

void BecomeUndefined(void* self, uint32_t, const uint32_t*, void*) { FlashValueOf(self).SetUndefined(); }
void BecomeNull(void* self, uint32_t, const uint32_t*, void*) { FlashValueOf(self).SetNull(); }
void BecomeBoolean(void* self, uint32_t n, const uint32_t* a, void*) { FlashValueOf(self).SetBoolean(BoolArgument(n, a, 0)); }
void BecomeString(void* self, uint32_t n, const uint32_t* a, void*) { FlashValueOf(self).SetOwnedString(TextArgument(n, a, 0)); }
void BecomeNumber(void* self, uint32_t n, const uint32_t* a, void*) { FlashValueOf(self).SetNumber(FloatArgument(n, a, 0)); }
void ReadBoolean(void* self, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, FlashValueOf(self).GetBool()); }
void ReadString(void* self, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, FlashValueOf(self).GetString()); }
void ReadNumber(void* self, uint32_t, const uint32_t*, void* result) {
  // Narrows the kit's number to the script's float.
  StoreFloatResult(result, static_cast<float>(FlashValueOf(self).GetNumber()));
}

constexpr BuiltNative kScaleformValueNatives[] = {
    {0, &BecomeUndefined}, {1, &BecomeNull},  {2, &BecomeBoolean}, {3, &BecomeString},
    {4, &BecomeNumber},    {5, &ReadBoolean}, {6, &ReadString},    {7, &ReadNumber},
};

}  // namespace

std::span<const BuiltNative> ScaleformValueNatives() { return kScaleformValueNatives; }

}  // namespace zyn
