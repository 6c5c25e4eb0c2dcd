#pragma once
// The bucket counts of the hash tables: 32 primes, each about twice the one before.

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kHashPrimeCount = 32;

/// 1, 7, 17, 37 ... 4294967291.
extern const uint32_t kHashPrimes[kHashPrimeCount];

/// The smallest table entry not less than n (the largest entry when n is above all).
uint32_t HashPrimeAtLeast(uint32_t n);

}  // namespace zyn
