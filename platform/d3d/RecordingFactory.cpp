/*
 * Answers adapter, output and mode queries from the tables of the D3DSystem. The objects handed
 * out hold indices instead of pointers into those tables, so a description or mode call looks its
 * entry up anew and fails with kErrorInvalidCall once the index no longer fits. Calls that can be
 * made to fail on purpose ask for an injected failure after these checks and before they write a
 * result.
 */
#include "platform/d3d/RecordingFactory.h"

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingSwapChain.h"

namespace platform::d3d {
namespace {

// Null for a negative or too large index. The result points into the system's own adapter list, so
// use it at once and do not keep it.
const Adapter* FindAdapter(int32_t index) {
  const auto& adapters = GetD3DSystem().adapters;
  return index >= 0 && static_cast<size_t>(index) < adapters.size() ? &adapters[index] : nullptr;
}

const Output* FindOutput(int32_t adapter, int32_t output) {
  const Adapter* found = FindAdapter(adapter);
  if (found == nullptr || output < 0 || static_cast<size_t>(output) >= found->outputs.size()) return nullptr;
  return &found->outputs[output];
}

// A handle that no monitor carries gives a value-initialized Rect, not an error, so an output's
// description still succeeds.
Rect MonitorBounds(MonitorHandle handle) {
  size_t count = 0;
  const Monitor* monitors = GetMonitors(&count);
  for (size_t i = 0; i < count; ++i) {
    if (monitors[i].handle == handle) return monitors[i].bounds;
  }
  return Rect{};
}

// An explicit list wins and is returned unchanged. Otherwise each mode is expanded by its refresh
// rates: 1920x1080 with rates 60 and 144 becomes two entries, 60/1 and 144/1.
std::vector<ListedMode> ListedModesOf(const Output& output) {
  if (!output.listedModes.empty()) return output.listedModes;
  std::vector<ListedMode> listed;
  for (const DisplayMode& mode : output.modes) {
    for (uint8_t rate : mode.refreshRates) listed.push_back(ListedMode{mode.width, mode.height, rate, 1});
  }
  return listed;
}

}  // namespace

Result OutputObject::GetDescription(OutputDescription* description) const {
  const Output* output = FindOutput(adapter_, output_);
  if (output == nullptr) return kErrorInvalidCall;
  if (const Result injected = TakeInjectedFailure(CallKind::GetDescription); injected != kOk) return injected;
  if (!output->descriptionReadable) return kErrorFail;
  *description = OutputDescription{output->deviceName, MonitorBounds(output->monitor), output->monitor};
  return kOk;
}

Result OutputObject::GetDisplayModeList(uint32_t format, uint32_t /*flags*/, uint32_t* count,
                                        ModeDescription* modes) const {
  const Output* output = FindOutput(adapter_, output_);
  if (output == nullptr || count == nullptr) return kErrorInvalidCall;
  if (const Result injected = TakeInjectedFailure(CallKind::GetDisplayModeList); injected != kOk) return injected;
  const bool listable = format == kFormatR8G8B8A8Unorm || format == kFormatB8G8R8A8Unorm;
  // Another format is not an error: the list is empty, so the call returns kOk with a count of 0.
  const std::vector<ListedMode> listed = listable ? ListedModesOf(*output) : std::vector<ListedMode>{};
  if (modes == nullptr) {
    *count = static_cast<uint32_t>(listed.size());
    return kOk;
  }
  // *count is the capacity on entry and the number written on return. With three listed modes, a
  // capacity of 2 writes two and a capacity of 5 writes three; a short buffer still gives kOk.
  const uint32_t written = std::min<uint32_t>(*count, static_cast<uint32_t>(listed.size()));
  for (uint32_t i = 0; i < written; ++i) {
    modes[i] = ModeDescription{listed[i].width, listed[i].height, listed[i].rateNumerator, listed[i].rateDenominator,
                               format};
  }
  *count = written;
  return kOk;
}

Result AdapterObject::GetDescription(AdapterDescription* description) const {
  const Adapter* adapter = FindAdapter(index_);
  if (adapter == nullptr) return kErrorInvalidCall;
  if (const Result injected = TakeInjectedFailure(CallKind::GetDescription); injected != kOk) return injected;
  if (!adapter->descriptionReadable) return kErrorFail;
  *description = AdapterDescription{adapter->description, adapter->vendorId, adapter->deviceId, adapter->revision};
  return kOk;
}

Result AdapterObject::EnumOutputs(uint32_t index, OutputObject** output) const {
  // An index above the int32_t range turns negative in the cast, which the lookup refuses, so it
  // ends an enumeration like any index past the last.
  if (FindOutput(index_, static_cast<int32_t>(index)) == nullptr) return kErrorNotFound;
  *output = new OutputObject(index_, static_cast<int32_t>(index));
  return kOk;
}

Result Factory::EnumAdapters(uint32_t index, AdapterObject** adapter) const {
  if (FindAdapter(static_cast<int32_t>(index)) == nullptr) return kErrorNotFound;
  *adapter = new AdapterObject(static_cast<int32_t>(index));
  return kOk;
}

Result Factory::CreateSwapChain(Device* device, const SwapChainDescription& description, SwapChain** swapChain) {
  // Checked before the injected failure is asked for, so an invalid call reports kErrorInvalidCall
  // whatever failure is set up.
  if (device == nullptr || swapChain == nullptr || description.width == 0 || description.height == 0) {
    return kErrorInvalidCall;
  }
  if (const Result injected = TakeInjectedFailure(CallKind::CreateSwapChain); injected != kOk) return injected;
  *swapChain = new SwapChain(device, description);
  return kOk;
}

Result CreateFactory(Factory** factory) {
  *factory = new Factory();
  return kOk;
}

}  // namespace platform::d3d
