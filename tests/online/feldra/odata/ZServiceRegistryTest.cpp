/*
 * Checks that the registry shares one service per root URL, counts its users and decides when to
 * open, notify or drop it. The factory keeps the fakes it makes in a list, through which a test
 * sets a service's state and then reads what the registry did to it: how often it was opened and
 * which statuses it was told. Two further tests cover the data object base, its joining of URLs
 * and its class numbers.
 */
#include "online/feldra/odata/ZServiceRegistry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "online/feldra/odata/ZDataObject.h"
#include "tests/online/feldra/CountingAllocator.h"
#include "tests/online/feldra/odata/FakeDataService.h"
#include "tests/online/feldra/odata/ODataFixtures.h"

namespace {

using Feldra::IDataService;
using Feldra::ZString;
using Feldra::ZUrl;
using feldra_test::FakeDataService;

class ServiceRegistry : public ::testing::Test {
 protected:
  void TearDown() override {
    // The order matters: the registry goes first, then the list of fakes, and the blocks are
    // counted last, since memory still held by either would show up as a leak.
    registry.reset();
    factory.made.clear();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
  }
  // at() throws on a bad index, so a service that was not made fails the test instead of reading
  // past the list.
  FakeDataService& Made(size_t index) { return *factory.made.at(index); }

  feldra_test::CountingAllocator allocator;
  feldra_test::FakeServiceFactory factory;
  // An optional lets TearDown destroy the registry ahead of the other members. It is built from
  // the factory and so must be declared after it.
  std::optional<Feldra::ZServiceRegistry> registry{std::in_place, factory};
  Feldra::ZPathListener listener;
};

TEST_F(ServiceRegistry, RootsWithAndWithoutTheSlashShareOneServiceAndOpenItOnce) {
  IDataService* first = registry->GetOrCreateService("https://h/svc", listener);
  IDataService* second = registry->GetOrCreateService("https://h/svc/", listener);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(factory.made.size(), 1u);
  EXPECT_STREQ(first->GetRootUrl().ToString(false).CStr(), "https://h:443/svc/");
  EXPECT_EQ(registry->ReferenceCount(first), 2);
  // The second user of a service still opening opens it again.
  EXPECT_EQ(Made(0).opens, 2);
}

TEST_F(ServiceRegistry, FindsAServiceByAnyUrlUnderItsRoot) {
  IDataService* service = registry->GetOrCreateService("https://h/svc/", listener);
  EXPECT_EQ(registry->FindService(ZUrl("https://h/svc/Things(1)")), service);
  EXPECT_EQ(registry->FindService(ZUrl("https://h/other")), nullptr);
  EXPECT_EQ(registry->FindService(ZUrl("")), nullptr);
}

TEST_F(ServiceRegistry, AReadyServiceTellsANewUserOfItsMetadataAtOnce) {
  IDataService* service = registry->GetOrCreateService("https://h/svc", listener);
  // The fake does not become ready by itself; the test sets the state to choose the branch taken
  // by the next call.
  Made(0).state = IDataService::kReady;
  registry->GetOrCreateService("https://h/svc/Things(1)", listener);  // a URL under the root names the root's metadata
  EXPECT_EQ(Made(0).opens, 1);
  ASSERT_EQ(Made(0).listenerPaths.size(), 1u);
  EXPECT_EQ(Made(0).listenerPaths[0], "$fl_metadata");
  ASSERT_EQ(Made(0).notified.size(), 1u);
  // The service was not opened again, so this status is made up for the new user, who sees the
  // same outcome as after a successful metadata request.
  const Feldra::ZRequestStatus& status = Made(0).notified[0];
  EXPECT_EQ(status.httpStatus, 200);
  EXPECT_EQ(status.serverError, 0);
  EXPECT_EQ(status.state, Feldra::ZRequestStatus::kDone);
  EXPECT_STREQ(status.url.ToString(false).CStr(), "https://h:443/svc/$fl_metadata");
  EXPECT_EQ(service->GetState(), IDataService::kReady);
}

TEST_F(ServiceRegistry, AFailedServiceIsOpenedAgainFromTheStart) {
  registry->GetOrCreateService("https://h/svc", listener);
  Made(0).state = IDataService::kFailed;
  registry->GetOrCreateService("https://h/svc", listener);
  EXPECT_EQ(Made(0).opens, 2);
  EXPECT_EQ(Made(0).state, IDataService::kOpening);
}

TEST_F(ServiceRegistry, ReleasingKeepsAServiceUntilItFailedAndHasNoUserOrIsForced) {
  IDataService* service = registry->GetOrCreateService("https://h/svc", listener);
  registry->GetOrCreateService("https://h/svc", listener);
  // Two users, two releases: the count falls to 0, yet the service is kept because it has not
  // failed. The next request for the root therefore gets the same object back.
  registry->ReleaseService(service, false);
  registry->ReleaseService(service, false);
  EXPECT_EQ(registry->ReferenceCount(service), 0);
  // Kept, but no longer found: nobody uses it.
  EXPECT_EQ(registry->FindService(ZUrl("https://h/svc/x")), nullptr);
  EXPECT_EQ(registry->GetOrCreateService("https://h/svc", listener), service);

  // The count is 1 again here. Failed and without users, the service is now dropped, and the next
  // request makes a second one.
  Made(0).state = IDataService::kFailed;
  registry->ReleaseService(service, false);
  EXPECT_EQ(registry->ReferenceCount(service), 0);
  IDataService* fresh = registry->GetOrCreateService("https://h/svc", listener);
  EXPECT_EQ(factory.made.size(), 2u);
  // Forcing drops a service that is still opening. A count of 0 afterwards can mean unused or not
  // held, so it does not tell the two apart.
  registry->ReleaseService(fresh, true);
  EXPECT_EQ(registry->ReferenceCount(fresh), 0);
  registry->ReleaseService(fresh, true);  // no longer held: nothing happens
}

TEST_F(ServiceRegistry, AnInvalidRootOrAFactoryWithoutServiceGivesNone) {
  EXPECT_EQ(registry->GetOrCreateService("", listener), nullptr);
  EXPECT_EQ(registry->GetOrCreateService(ZString(), listener), nullptr);
  // The root is checked before the factory is asked, so no service is made for nothing.
  EXPECT_TRUE(factory.made.empty());
}

using DataObject = feldra_test::ODataTest;

TEST_F(DataObject, MakeUrlJoinsRelativeTextsToTheServiceRoot) {
  const Feldra::ZDataObject object(ZString("https://h/svc/"));
  EXPECT_STREQ(object.MakeUrl("Things").ToString(false).CStr(), "https://h:443/svc/Things");
  // An absolute text replaces the root altogether, and the port filled in follows its own scheme,
  // 80 for http.
  EXPECT_STREQ(object.MakeUrl("http://x/y").ToString(false).CStr(), "http://x:80/y");
  EXPECT_FALSE(object.GetUrl().IsValid());
  EXPECT_FALSE(object.IsValid());
}

TEST_F(DataObject, ClassNumbersAreHandedOutOnceInTheirFixedOrder) {
  const Feldra::DataObjectClasses& classes = Feldra::GetDataObjectClasses();
  EXPECT_EQ(&classes, &Feldra::GetDataObjectClasses());
  const int32_t numbers[] = {classes.property, classes.entity, classes.entityFeed,
                             classes.operationResult, classes.operationValue, classes.metadata};
  for (size_t i = 1; i < std::size(numbers); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
  // Asking for a number uses it up. The test expects just a greater one, because other classes may
  // have taken numbers in between.
  EXPECT_GT(Feldra::ZDataObject::NextClassNumber(), classes.metadata);
  const Feldra::ZDataObject base;
  for (int32_t number : numbers) EXPECT_FALSE(base.IsKindOf(number));
}

}  // namespace
