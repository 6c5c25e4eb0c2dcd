/*
 * Checks lookup of the kit's named parameters and the registration of its built-in gauges. Both
 * kinds of object link themselves into a list when built, and a lookup answers the first record
 * whose name matches exactly. The kit's own records are already in these lists, so the tests add
 * records under a name of their own or look for particular objects.
 */
#include "net/kit/settings/NamedParameter.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/statistics/KitGauges.h"

namespace {

TEST(KitNamedParameters, TheKitsParametersAreFoundByNameAndOthersAreNot) {
  struct Case {
    const char16_t* name;
    int32_t value;
  };
  for (const Case& c : {Case{u"ConnectionEncoding", 1}, Case{u"CallRegisterCheckExpiredCalls", 100},
                        Case{u"CallContextRegisterCheckExpiredCalls", 100}, Case{u"EnableBandwidthCounters", 0}}) {
    const Corvane::NamedParameter* found = Corvane::FindNamedParameter(c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetValue(), c.value);
  }
  EXPECT_EQ(Corvane::FindNamedParameter(u"RunningAsBackEnd"), nullptr);
  EXPECT_EQ(Corvane::FindNamedParameter(u"connectionencoding"), nullptr);  // exact names
  EXPECT_EQ(Corvane::FindNamedParameter(nullptr), nullptr);
}

TEST(KitNamedParameters, ARecordLinksAtTheEndAndUnlinksWhenDestroyed) {
  {
    Corvane::NamedParameter first(u"TestOnly", 5);
    // A second record with the same name is accepted but hidden: the lookup stops at the one
    // linked first.
    Corvane::NamedParameter shadowed(u"TestOnly", 6);
    EXPECT_EQ(Corvane::FindNamedParameter(u"TestOnly"), &first);
    EXPECT_EQ(first.GetNext(), &shadowed);
  }
  // Both records were destroyed at the end of the block, so neither can be found.
  EXPECT_EQ(Corvane::FindNamedParameter(u"TestOnly"), nullptr);
}

TEST(KitGauges, TheFiveGaugesAreRegisteredWithTheirNamesAndStarts) {
  struct Case {
    Corvane::GaugeCounter& gauge;
    const char16_t* name;
    bool started;
  };
  const Case cases[] = {{Corvane::GetObjDupMessagesInProgress(), u"Nb ObjDup messages in progress", true},
                        {Corvane::GetPacketQuantity(), u"Packet Quantity", true},
                        {Corvane::GetProtocolMessagesInProgress(), u"Nb of Protocol Msg in progress", true},
                        {Corvane::GetPRUDPDispatchQueue(), u"PRUDP Dispatch Queue", true},
                        {Corvane::GetPRUDPSlidingWindow(), u"PRUDP Sliding Window", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(c.gauge.GetName()), c.name);
    EXPECT_EQ(c.gauge.GetPeriod(), 60000u);
    bool registered = false;
    // Compares addresses and not names, so another gauge with the same name would not count.
    for (Corvane::GaugeCounter* g = Corvane::GaugeCounter::GetFirst(); g != nullptr; g = g->GetNext()) registered |= g == &c.gauge;
    EXPECT_TRUE(registered);
  }
  // Built in order, one after another.
  EXPECT_EQ(Corvane::GetObjDupMessagesInProgress().GetNext(), &Corvane::GetPacketQuantity());
  // Holds only while nothing in the process has changed this gauge, since a first change starts
  // it.
  EXPECT_FALSE(Corvane::GetPRUDPSlidingWindow().IsStarted());
}

}  // namespace
