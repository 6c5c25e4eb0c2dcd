/*
 * Rounds a requested bucket count up to a prime from a fixed table.
 */
#include "engine/core/containers/HashPrimes.h"

#include "engine/core/containers/LowerBound.h"

namespace zyn {

// Must stay ascending, as the lower-bound search relies on it.
const uint32_t kHashPrimes[kHashPrimeCount] = {
    1,         7,         17,        37,         67,         97,         193,       389,
    769,       1543,      3079,      6151,       12289,      24593,      49157,     98317,
    196613,    393241,    786433,    1572869,    3145739,    6291469,    12582917,  25165843,
    50331653,  100663319, 201326611, 402653189,  805306457,  1610612741, 3221225473, 4294967291};

uint32_t HashPrimeAtLeast(uint32_t n) {
  const uint32_t* found = LowerBound(kHashPrimes, kHashPrimes + kHashPrimeCount, n);
  // For example, 18 gives 37; above 4294967291 the search ends past the table, so the result is
  // below n.
  return found != kHashPrimes + kHashPrimeCount ? *found : kHashPrimes[kHashPrimeCount - 1];
}

}  // namespace zyn
