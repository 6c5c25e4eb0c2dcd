#pragma once
// Scripts' Flash values ("scaleformvalue"): a kit value in the script's value row. Setters
// release a held reference first; a string set keeps a copy of its own (the script's text may
// go before the movie reads it), and reading text from a value that holds none gives "".
//
//   zyn::InstallBuiltNatives("NtScaleformValue", zyn::ScaleformValueNatives());

#include <cstdint>
#include <span>
#include <vector>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "game/ui/flash/NtScaleformValue.h"

namespace zyn {

/// Values start undefined, copies take a reference, destruction drops it.
class ScaleformValueNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// A script array of Flash values (by its object word) as the kit takes call arguments:
/// copies of its elements, each taking its own reference; none for an empty or absent array.
class ConvertedFlashValues {
 public:
  explicit ConvertedFlashValues(uint32_t arrayWord);
  const NtScaleformValue* Values() const { return values_.empty() ? nullptr : values_.data(); }
  uint32_t Count() const { return static_cast<uint32_t>(values_.size()); }

 private:
  std::vector<NtScaleformValue> values_;
};

/// Copies a Flash value into a native's result value (a null result is left alone).
void StoreFlashValueResult(void* result, const NtScaleformValue& value);

/// The natives of "scaleformvalue", by position.
std::span<const BuiltNative> ScaleformValueNatives();

}  // namespace zyn
