#pragma once
// Scripts' Flash values ("scaleformvalue"): a kit value in the script's value row. Setters
// release a held reference first; a string set keeps a copy of its own (the script's text may
// go before the movie reads it), and reading text from a value that holds none gives "".
//
//   zyn::InstallBuiltNatives("NtScaleformValue", zyn::ScaleformValueNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// Values start undefined, copies take a reference, destruction drops it.
class ScaleformValueNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// The natives of "scaleformvalue", by position.
std::span<const BuiltNative> ScaleformValueNatives();

}  // namespace zyn
