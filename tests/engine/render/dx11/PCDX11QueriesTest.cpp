/*
 * Creates occlusion queries on the render device, plays back a scripted result and checks what the
 * caller receives, both when a query works and when its creation fails. Creation reports a result
 * code and hands the query out through a pointer, which is null after either failure tried here.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/device/RenderQuery.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextOp;

class PCDX11QueriesTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
  }
};

TEST_F(PCDX11QueriesTest, AnOcclusionQueryIsBegunEndedAndReadWithoutWaiting) {
  RenderQuery* query = nullptr;
  ASSERT_EQ(device_->CreateQuery(kRenderQueryOcclusion, 0, &query), platform::d3d::kOk);
  ASSERT_NE(query, nullptr);
  // The scripted count needs more than 32 bits, so a result cut to its low word would read 0x321
  // and fail the comparison.
  manager_->GetDevice()->ScriptQueryResult(platform::d3d::QueryKind::Occlusion, {0x100000321ull, 1});
  device_->BeginQuery(query);
  device_->EndQuery(query);
  EXPECT_EQ(Context()->GetCallCount(ContextOp::Begin), 1u);
  EXPECT_EQ(Context()->GetCallCount(ContextOp::End), 1u);

  uint64_t samples = 0;
  EXPECT_FALSE(device_->GetQueryData(query, &samples, sizeof(samples), 0));  // late once
  EXPECT_TRUE(device_->GetQueryData(query, &samples, sizeof(samples), 0));
  EXPECT_EQ(samples, 0x100000321ull);
  device_->ReleaseQuery(query);

  // query still holds the released pointer here, so the null check shows that a refused creation
  // overwrites it.
  EXPECT_EQ(device_->CreateQuery(0, 0, &query), kRenderQueryUnsupported);  // not an occlusion query
  EXPECT_EQ(query, nullptr);
}

TEST_F(PCDX11QueriesTest, AQueryTheDeviceRefusesIsNullWithTheDevicesResult) {
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateQuery, platform::d3d::kErrorOutOfMemory);
  RenderQuery* query = nullptr;
  EXPECT_EQ(device_->CreateQuery(kRenderQueryOcclusion, 0, &query), platform::d3d::kErrorOutOfMemory);
  EXPECT_EQ(query, nullptr);
  EXPECT_EQ(device_->GetDrawingColorTarget(), nullptr);  // nothing bound outside a frame
}

}  // namespace
}  // namespace zyn
