#pragma once
// The natives of the online base, of online friend values and of online message values, over
// the online layer (OnlineLayer.h). A friend value is one word counting a friend record, or
// null; a message value is the request word of the send that made it.
//
//   bound by registration for the "olbase", "olfriend" and "olmsg" rows

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class FriendNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

std::span<const BuiltNative> OnlineBaseNatives();
std::span<const BuiltNative> OnlineFriendNatives();
std::span<const BuiltNative> OnlineMessageNatives();

}  // namespace zyn
