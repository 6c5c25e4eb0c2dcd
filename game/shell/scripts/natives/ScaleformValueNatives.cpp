#include "game/shell/scripts/natives/ScaleformValueNatives.h"

#include <new>

#include "engine/script/natives/NativeArguments.h"
#include "game/ui/flash/NtScaleformValue.h"

namespace zyn {

void ScaleformValueNativeType::Construct(uint8_t* value, const void*) { ::new (value) NtScaleformValue(); }

void ScaleformValueNativeType::Destroy(uint8_t* value) {
  ScaleformValueOfRow(value)->~NtScaleformValue();
  ::new (value) NtScaleformValue();
}

void ScaleformValueNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  *ScaleformValueOfRow(destination) = *ScaleformValueOfRow(source);
}

namespace {

NtScaleformValue& FlashValueOf(void* self) { return *ScaleformValueOfRow(self); }

void BecomeUndefined(void* self, uint32_t, const uint32_t*, void*) { FlashValueOf(self).SetUndefined(); }
void BecomeNull(void* self, uint32_t, const uint32_t*, void*) { FlashValueOf(self).SetNull(); }
void BecomeBoolean(void* self, uint32_t n, const uint32_t* a, void*) { FlashValueOf(self).SetBoolean(BoolArgument(n, a, 0)); }
void BecomeString(void* self, uint32_t n, const uint32_t* a, void*) { FlashValueOf(self).SetOwnedString(TextArgument(n, a, 0)); }
void BecomeNumber(void* self, uint32_t n, const uint32_t* a, void*) { FlashValueOf(self).SetNumber(FloatArgument(n, a, 0)); }
void ReadBoolean(void* self, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, FlashValueOf(self).GetBool()); }
void ReadString(void* self, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, FlashValueOf(self).GetString()); }
void ReadNumber(void* self, uint32_t, const uint32_t*, void* result) {
  StoreFloatResult(result, static_cast<float>(FlashValueOf(self).GetNumber()));
}

constexpr BuiltNative kScaleformValueNatives[] = {
    {0, &BecomeUndefined}, {1, &BecomeNull},  {2, &BecomeBoolean}, {3, &BecomeString},
    {4, &BecomeNumber},    {5, &ReadBoolean}, {6, &ReadString},    {7, &ReadNumber},
};

}  // namespace

std::span<const BuiltNative> ScaleformValueNatives() { return kScaleformValueNatives; }

}  // namespace zyn
