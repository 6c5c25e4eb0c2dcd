#pragma once
// Base64 text of bytes (the standard alphabet, padded with '='), as the services take
// binary values such as the store's ticket.
//
//   Feldra::ZString text = Feldra::Base64Encode(bytes, count);

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

/// The text of the `count` bytes; the empty string for none, the null one when the memory
/// cannot be had.
ZString Base64Encode(const uint8_t* bytes, uint32_t count);

}  // namespace Feldra
