/*
 * Checks the state that containers, symbols and shared strings have when built as globals before
 * main, and how a scoped name key is hashed. The tests only read the globals, so their order does
 * not matter.
 */
#include "engine/core/statics/GlobalContainers.h"

#include <gtest/gtest.h>

#include "engine/core/containers/HashPrimes.h"
#include "engine/core/containers/HashTable.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/symbols/Symbol.h"

namespace {

// Built before main, as the subsystems' globals are.
zyn::HashMap<uint32_t, int> gDefaultTable;
// The argument reserves storage; it does not raise the number of buckets in use, which the test
// reads separately.
zyn::HashMap<uint32_t, int> gReservedTable(12289);
zyn::Array<void*> gPresized = zyn::PresizedArray<void*>(100);
zyn::Symbol gClearedSymbols[4];
zyn::SharedString gEmpty;

TEST(GlobalContainersTest, StaticConstructionGivesEachKindItsSize) {
  EXPECT_EQ(gDefaultTable.BucketCount(), 17u);
  EXPECT_EQ(gDefaultTable.AllocatedBuckets(), 17u);
  EXPECT_EQ(gReservedTable.AllocatedBuckets(), zyn::HashPrimeAtLeast(12289));
  EXPECT_GE(gReservedTable.AllocatedBuckets(), 12289u);
  EXPECT_EQ(gReservedTable.BucketCount(), 17u) << "reserved, but 17 buckets in use at the start";
  EXPECT_EQ(gPresized.Count(), 0u);
  EXPECT_EQ(gPresized.Capacity(), 100u) << "room for 100 pointers, whatever their size";
  for (const zyn::Symbol& symbol : gClearedSymbols) EXPECT_EQ(symbol.Id(), 0);
  EXPECT_TRUE(gEmpty.SharesBlockWith(zyn::g_coreEmptyString));
}

TEST(GlobalContainersTest, ANameKeyChainsTheEmptyScopeTheColonAndTheName) {
  const uint32_t scope = zyn::HashStringNoCase("", 0);
  EXPECT_EQ(scope, 0u);
  const uint32_t s = zyn::HashStringNoCase(":", scope);
  // The hash of the colon enters twice, as the seed for the name and as a term added to the
  // result.
  EXPECT_EQ(zyn::NameHash("", "superdude").Value(), s + zyn::HashStringNoCase("superdude", s));
}

}  // namespace
