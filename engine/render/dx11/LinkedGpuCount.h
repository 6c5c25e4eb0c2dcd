#pragma once
// The number of GPUs linked to the primary display's adapter (AMD CrossFire), asked of the
// display driver through its private escape. The count sets the device's frame latency.
//
//   int32_t count = 1;
//   if (zyn::GetLinkedGpuCount(displayIndex, &count)) ...   // count >= 1 either way

#include <cstdint>

#include "platform/d3d/VendorLibraries.h"

namespace zyn {

/// The escape's request block: words 16, 0x400134, 0, 0, 64, 1, the rest zero.
void BuildLinkedGpuRequest(uint8_t (&request)[platform::d3d::kEscapeRequestBytes]);
/// The count in a reply block (its second word).
int32_t LinkedGpuCountOf(const uint8_t (&reply)[platform::d3d::kEscapeReplyBytes]);
/// True with the positive count the driver answered; false with 1 when the escape failed or
/// answered 0 (or less).
bool GetLinkedGpuCount(int32_t displayIndex, int32_t* count);

}  // namespace zyn
