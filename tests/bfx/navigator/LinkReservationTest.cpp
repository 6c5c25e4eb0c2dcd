// Links that limit their users: reservations fill and free a link, a limit of 0 or a
// negative one never fills, handles that name no link count as full, and a reservation that
// outlives its link only lets go of its handle.
#include <gtest/gtest.h>

#include "bfx/navigator/links/LinkReservation.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/LinkFlow.h"
#include "bfx/planner/planner/NavResourceRelease.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "tests/bfx/navigator/NavigatorFixture.h"

namespace {

// Creates real links in the default space, reserves them through LinkReservation objects and
// compares the fullness answer and the agent count before, during and after a reservation's life.
// A reservation takes its place when constructed and gives it back when deleted, so each test
// deletes by hand what it reserved. The cases run from limited and unlimited links to handles that
// name no link or a released one.
class LinkReservationTest : public test::NavigatorFixture {
 protected:
  static bfx::ResourceHandle LimitedLink(uint32_t limit) {
    bfx::LinkDat params;
    params.m_limit = limit;
    bfx::LinkBase* link = bfx::CreateLinkImmediate(bfx::ResourceHandle::To(bfx::GetDefaultSpace()),
                                                   {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, params);
    return bfx::ResourceHandle::To(link);
  }
  static bfx::LinkReservation* Reserve(const bfx::ResourceHandle& link) {
    return new (bfx::kCategoryNavigator) bfx::LinkReservation(link, 1);
  }
};

TEST_F(LinkReservationTest, ALinkOfLimitOneIsFullWhileOneReservationLives) {
  const bfx::ResourceHandle link = LimitedLink(1);
  ASSERT_TRUE(link.IsValid());
  EXPECT_FALSE(bfx::IsLinkFull(link));
  ASSERT_NE(bfx::LinkOfHandle(link)->flow, nullptr) << "asking makes the flow";
  bfx::LinkReservation* reservation = Reserve(link);
  EXPECT_TRUE(reservation->IsCounted());
  EXPECT_EQ(reservation->GetOwner(), 1);
  EXPECT_EQ(bfx::AgentsOnLink(*bfx::LinkOfHandle(link)), 1);
  EXPECT_TRUE(bfx::IsLinkFull(link));
  delete reservation;
  // The link outlives its reservation here, so the count can be followed from 1 back to 0, which
  // opens the limit of 1 again.
  EXPECT_EQ(bfx::AgentsOnLink(*bfx::LinkOfHandle(link)), 0);
  EXPECT_FALSE(bfx::IsLinkFull(link));
}

TEST_F(LinkReservationTest, NoLimitAndANegativeLimitNeverFill) {
  // 0xFFFFFFFF is -1 when read as a signed 32-bit number. Two reservations are held at once, so a
  // limit wrongly taken as 1 or 2 would show as full.
  for (const uint32_t limit : {0u, 0xFFFFFFFFu}) {
    const bfx::ResourceHandle link = LimitedLink(limit);
    bfx::LinkReservation* first = Reserve(link);
    bfx::LinkReservation* second = Reserve(link);
    EXPECT_FALSE(bfx::IsLinkFull(link)) << limit;
    EXPECT_EQ(bfx::AgentsOnLink(*bfx::LinkOfHandle(link)), 2) << limit;
    delete first;
    delete second;
  }
  EXPECT_EQ(bfx::LinkOfHandle(LimitedLink(0xFFFFFFFFu))->params.m_limit, 0x7FFFFFFFu);
}

TEST_F(LinkReservationTest, ReservationsTakeSuccessiveSerials) {
  const bfx::ResourceHandle link = LimitedLink(0);
  bfx::LinkReservation* first = Reserve(link);
  bfx::LinkReservation* second = Reserve(link);
  EXPECT_EQ(second->GetSerial(), first->GetSerial() + 1);
  // The instance's counter holds the next serial to hand out, so it stands one past the second
  // reservation's.
  EXPECT_EQ(Navigator().reservationSerial, second->GetSerial() + 1);
  delete first;
  delete second;
}

TEST_F(LinkReservationTest, AHandleThatNamesNoLinkIsFullAndItsReservationCountsNothing) {
  // This handle is valid but names a space, so a check for a living target alone would not be
  // enough.
  const bfx::ResourceHandle notALink = bfx::ResourceHandle::To(bfx::GetDefaultSpace());
  for (const bfx::ResourceHandle& handle : {bfx::ResourceHandle{}, notALink}) {
    EXPECT_TRUE(bfx::IsLinkFull(handle));
    bfx::LinkReservation* reservation = Reserve(handle);
    EXPECT_FALSE(reservation->IsCounted());
    delete reservation;
  }
}

TEST_F(LinkReservationTest, AReservationOutlivingItsLinkOnlyReleasesItsHandle) {
  bfx::ResourceHandle link = LimitedLink(1);
  bfx::LinkReservation* reservation = Reserve(link);
  bfx::ResourceHandle ours = link;
  bfx::HandleBlock* block = ours.GetBlock();
  bfx::ReleaseNavResource(link);
  EXPECT_FALSE(ours.IsValid());
  EXPECT_TRUE(bfx::IsLinkFull(ours)) << "a gone link is not to be used";
  // Taken after the release, so the drop of one below is the reservation's own handle and not a
  // reference that went with the link.
  const uint32_t held = block->GetCount();
  delete reservation;  // must not touch the destroyed link or its flow
  EXPECT_EQ(block->GetCount(), held - 1);
}

}  // namespace
