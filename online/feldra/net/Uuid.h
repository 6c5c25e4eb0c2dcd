#pragma once
// The library's UUIDs: version 1 from the clock and the first network adapter's hardware
// address (version 4 when there is none), version 4 from random bytes.
//
//   uint8_t id[16];
//   Feldra::GenerateUuid(id, 1);

#include <cstdint>

namespace Feldra {

/// Fills the 16 bytes with a version-1 or version-4 UUID; other versions leave them as
/// they are.
void GenerateUuid(uint8_t* out, uint32_t version);

/// Milliseconds since 1970 on the system clock, unless a test installed its own clock.
using UuidClock = int64_t (*)();
/// Installs the clock version-1 UUIDs read (null: the system clock again).
void SetUuidClock(UuidClock clock);

}  // namespace Feldra
