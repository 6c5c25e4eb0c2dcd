/*
 * Checks that a scripted list of interface addresses replaces the machine's own while its scope
 * object lives, that scopes nest, and that an empty list is a valid answer.
 */
#include "platform/net/NetworkInterfaces.h"

#include <gtest/gtest.h>

namespace {

// The last octet also ends the hardware address, so either field identifies the row.
platform::InterfaceAddress Row(uint32_t index, uint8_t lastOctet) {
  return {index, platform::InterfaceKind::kEthernet, {10, 0, 0, lastOctet}, {255, 255, 255, 0}, {2, 0, 0, 0, 0, lastOctet}};
}

TEST(NetworkInterfaces, AScriptedListStandsForTheMachinesUntilItsScopeEnds) {
  platform::ScopedInterfaceList outer({Row(1, 1), Row(2, 2)});
  ASSERT_EQ(platform::ListInterfaceAddresses().size(), 2u);
  {
    platform::ScopedInterfaceList inner({});
    EXPECT_TRUE(platform::ListInterfaceAddresses().empty());
  }
  const auto rows = platform::ListInterfaceAddresses();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].interfaceIndex, 2u);
  EXPECT_EQ(rows[1].address[3], 2);
  EXPECT_EQ(rows[1].hardwareAddress[5], 2);
}

}  // namespace
