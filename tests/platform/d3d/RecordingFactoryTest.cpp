/*
 * Drives adapter enumeration, adapter descriptions and display mode lists through the factory
 * interface and compares the answers with the shared D3DSystem record. A test edits that record or
 * injects a failure, then asks through factory, adapter and output in turn. The fixture resets the
 * record before creating the factory and again after releasing it, so edits do not carry over into
 * the next test. Adapters and outputs handed out are released by the test that asked for them.
 */
#include <gtest/gtest.h>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingFactory.h"

namespace platform::d3d {
namespace {

class RecordingFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetD3DSystem();
    ASSERT_EQ(CreateFactory(&factory_), kOk);
  }
  void TearDown() override {
    factory_->Release();
    ResetD3DSystem();
  }
  Factory* factory_ = nullptr;
};

TEST_F(RecordingFactoryTest, EnumeratesAdaptersAndOutputsUntilNotFound) {
  D3DSystem& system = GetD3DSystem();
  system.adapters.push_back(system.adapters[0]);
  // The copy gets its own name and vendor, so a factory that answered index 1 with adapter 0 would
  // fail the comparisons below.
  system.adapters[1].description = "Second";
  system.adapters[1].vendorId = 0x10DE;
  uint32_t adapters = 0;
  AdapterObject* adapter = nullptr;
  while (Succeeded(factory_->EnumAdapters(adapters, &adapter))) {
    AdapterDescription description;
    ASSERT_EQ(adapter->GetDescription(&description), kOk);
    EXPECT_EQ(description.description, system.adapters[adapters].description);
    EXPECT_EQ(description.vendorId, system.adapters[adapters].vendorId);
    OutputObject* output = nullptr;
    // The output count is itself the first index past the end: with one output, index 1 must be
    // refused.
    EXPECT_EQ(adapter->EnumOutputs(static_cast<uint32_t>(system.adapters[adapters].outputs.size()), &output),
              kErrorNotFound);
    adapter->Release();
    ++adapters;
  }
  // The loop stops on any failure, so the call is repeated to pin down which error ended it.
  EXPECT_EQ(factory_->EnumAdapters(adapters, &adapter), kErrorNotFound);
  EXPECT_EQ(adapters, 2u);
}

TEST_F(RecordingFactoryTest, UnreadableDescriptionsFailTheirReadOnly) {
  D3DSystem& system = GetD3DSystem();
  system.adapters[0].descriptionReadable = false;
  AdapterObject* adapter = nullptr;
  ASSERT_EQ(factory_->EnumAdapters(0, &adapter), kOk);
  AdapterDescription description;
  EXPECT_FALSE(Succeeded(adapter->GetDescription(&description)));
  // The adapter object was obtained while the flag was false, so the successful read at the end
  // shows that it looks at the record at call time.
  system.adapters[0].descriptionReadable = true;
  // An injected failure is used up by one call: the first read fails and the second succeeds.
  InjectFailure(CallKind::GetDescription, kErrorFail);
  EXPECT_EQ(adapter->GetDescription(&description), kErrorFail);
  EXPECT_EQ(adapter->GetDescription(&description), kOk);
  adapter->Release();
}

TEST_F(RecordingFactoryTest, ModeListAnswersCountThenModesAtTheirFractionalRates) {
  D3DSystem& system = GetD3DSystem();
  if (system.adapters[0].outputs.empty()) system.adapters[0].outputs.push_back(Output{1, {}});
  // Width, height, then the rate as numerator and denominator: 60000/1001 is about 59.94 Hz and
  // must not be rounded to 60/1.
  system.adapters[0].outputs[0].listedModes = {{1920, 1080, 60000, 1001}, {1920, 1080, 60, 1}, {640, 480, 60, 1}};
  AdapterObject* adapter = nullptr;
  OutputObject* output = nullptr;
  ASSERT_EQ(factory_->EnumAdapters(0, &adapter), kOk);
  ASSERT_EQ(adapter->EnumOutputs(0, &output), kOk);
  uint32_t count = 0;
  ASSERT_EQ(output->GetDisplayModeList(kFormatR8G8B8A8Unorm, 0, &count, nullptr), kOk);
  ASSERT_EQ(count, 3u);
  std::vector<ModeDescription> modes(2);
  // On input the count is the room in the array, on output the number of modes written. Room for
  // two of the three modes still succeeds and gives 2.
  count = 2;
  ASSERT_EQ(output->GetDisplayModeList(kFormatR8G8B8A8Unorm, 0, &count, modes.data()), kOk);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(modes[0].rateNumerator, 60000u);
  EXPECT_EQ(modes[0].rateDenominator, 1001u);
  ASSERT_EQ(output->GetDisplayModeList(kFormatR16G16B16A16Unorm, 0, &count, nullptr), kOk);
  EXPECT_EQ(count, 0u) << "only the 8-bit display formats list modes";
  InjectFailure(CallKind::GetDisplayModeList, kErrorFail);
  EXPECT_EQ(output->GetDisplayModeList(kFormatR8G8B8A8Unorm, 0, &count, nullptr), kErrorFail);
  output->Release();
  adapter->Release();
}

}  // namespace
}  // namespace platform::d3d
