/*
 * Checks that services are shared by root url and go with their last user. GetDataService returns
 * a service that is still opening, and the handler hears later, through the notice queue, either
 * that service or null. The registry asks a plain function for its environment, so a file-level
 * variable carries the running test's request manager and queue to it.
 */
#include "online/feldra/service/ZDataServiceRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/feldra/odata/IMetadataLookup.h"
#include "tests/online/feldra/service/ServiceFixture.h"

namespace {

using Feldra::ZDataService;

/// The environment of the test that runs; the registry asks for it on each new service.
Feldra::ZDataServiceEnvironment currentEnvironment;
Feldra::ZDataServiceEnvironment CurrentEnvironment() { return currentEnvironment; }

struct HandlerRecorder {
  void OnService(const Feldra::ZRequestStatus&, ZDataService* service) { heard.push_back(service); }
  Feldra::ZDataServiceHandler Handler() { return Feldra::ZDataServiceHandler::Of<&HandlerRecorder::OnService>(this); }
  std::vector<ZDataService*> heard;
};

class ZDataServiceRegistryTest : public feldra_test::ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // Comes after the base SetUp, because the environment points at the request manager that is
    // created there.
    currentEnvironment = Environment();
  }
  void TearDown() override {
    // The services use the request manager, so they go before the base resets it and counts the
    // live blocks.
    registry_.DestroyAll();
    ServiceFixture::TearDown();
  }
  Feldra::ZDataServiceRegistry registry_{&CurrentEnvironment};
};

TEST_F(ZDataServiceRegistryTest, OneServicePerRootAndEachCallerHearsItReady) {
  HandlerRecorder first;
  HandlerRecorder second;
  ZDataService* service = registry_.GetDataService(fake_.RootUrl().c_str(), first.Handler());
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !first.heard.empty(); }));
  EXPECT_EQ(first.heard, std::vector<ZDataService*>{service});
  // The path after the root does not count: asking for Players below the same root gives the same
  // service.
  EXPECT_EQ(registry_.GetDataService((fake_.RootUrl() + "Players").c_str(), second.Handler()), service);
  ASSERT_TRUE(RunUntil([&] { return !second.heard.empty(); })) << "a ready service is told at once";
  EXPECT_EQ(second.heard, std::vector<ZDataService*>{service});
  EXPECT_EQ(registry_.FindDataService((fake_.RootUrl() + "Players('x')").c_str()), service);
  EXPECT_EQ(registry_.GetRegistry().FindMetadata(fake_.RootUrl().c_str()), service->GetMetadata());
  EXPECT_NE(service->GetMetadata(), nullptr);
  EXPECT_EQ(fake_.RequestsTo("fl_GetStatus").size(), 1u);
  RunBriefly();
  EXPECT_EQ(first.heard.size(), 1u) << "each handler hears once";
  // One release for each of the two GetDataService calls; the lookup by FindDataService is not
  // matched by one.
  registry_.ReleaseDataService(service);
  registry_.ReleaseDataService(service);
}

TEST_F(ZDataServiceRegistryTest, AServiceThatCannotOpenIsHeardAsNullAndGoesWithItsLastUser) {
  // The refusal arrives after GetDataService has returned, so the caller holds a service while its
  // handler hears null, and still has to release it.
  fake_.Script("fl_GetStatus", feldra_test::JsonAnswer(403, "{}", "FL-Error: 2\r\n"));
  HandlerRecorder heard;
  ZDataService* service = registry_.GetDataService(fake_.RootUrl().c_str(), heard.Handler());
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !heard.heard.empty(); }));
  EXPECT_EQ(heard.heard, std::vector<ZDataService*>{nullptr});
  registry_.ReleaseDataService(service);
  EXPECT_EQ(registry_.FindDataService(fake_.RootUrl().c_str()), nullptr);
}

TEST_F(ZDataServiceRegistryTest, NoServiceIsMadeWithoutARunningLibraryOrForAnInvalidUrl) {
  // An empty environment has no request manager, which is how the registry sees a library that is
  // not running.
  currentEnvironment = {};
  HandlerRecorder heard;
  EXPECT_EQ(registry_.GetDataService(fake_.RootUrl().c_str(), heard.Handler()), nullptr);
  EXPECT_EQ(Feldra::GetServiceRegistry().GetDataService(fake_.RootUrl().c_str(), heard.Handler()), nullptr)
      << "the library's own registry, with the library not running";
  currentEnvironment = Environment();
  EXPECT_EQ(registry_.GetDataService("", heard.Handler()), nullptr);
  EXPECT_EQ(Feldra::GetMetadataLookup().FindMetadata(fake_.RootUrl().c_str()), nullptr);
  // Gives a stray notice time to arrive before the recorder is found empty.
  RunBriefly();
  EXPECT_TRUE(heard.heard.empty());
}

}  // namespace
