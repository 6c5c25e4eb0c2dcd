/*
 * Answers Direct3D 9 queries from the settings in GetD3DSystem, read anew on each call, so a
 * changed adapter shows in the next answer. The queries look up their ordinal through AdapterAt
 * and turn a null adapter into an error, a zero count or an empty monitor handle. CreateDirect3D9
 * makes the object, whose CreateDevice then makes the device or reports a planned failure.
 */
#include "platform/d3d/Direct3D9.h"

#include <algorithm>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/RecordingTexture9.h"

namespace platform::d3d {
namespace {

// The pointer leads into the system's adapter vector, so it must not be kept across a change to
// that vector or a reset.
const Adapter* AdapterAt(uint32_t ordinal) {
  const auto& adapters = GetD3DSystem().adapters;
  return ordinal < adapters.size() ? &adapters[ordinal] : nullptr;
}

// The modes as the adapter lists them: its own list, else the first output's modes at each rate.
std::vector<Mode9> ListedModes(const Adapter& adapter) {
  // With neither a list of its own nor an output, the adapter returns its empty modes9, which also
  // keeps outputs[0] below from being read.
  if (!adapter.modes9.empty() || adapter.outputs.empty()) return adapter.modes9;
  std::vector<Mode9> modes;
  for (const DisplayMode& mode : adapter.outputs[0].modes) {
    // A 1024x768 mode with rates {60, 75} becomes two entries, 60 Hz first.
    for (const uint8_t rate : mode.refreshRates) modes.push_back(Mode9{mode.width, mode.height, rate});
  }
  return modes;
}

}  // namespace

uint32_t Direct3D9::GetAdapterCount() const { return static_cast<uint32_t>(GetD3DSystem().adapters.size()); }

Result Direct3D9::GetAdapterIdentifier(uint32_t ordinal, uint32_t, AdapterIdentifier9* identifier) const {
  const Adapter* adapter = AdapterAt(ordinal);
  // On failure the identifier is left unwritten. An adapter without outputs still succeeds, with
  // an empty device name.
  if (adapter == nullptr || !adapter->identifierReadable9) return kError9InvalidCall;
  *identifier = AdapterIdentifier9{adapter->description,
                                   adapter->outputs.empty() ? std::string() : adapter->outputs[0].deviceName,
                                   adapter->vendorId, adapter->deviceId};
  return kOk;
}

Result Direct3D9::GetDeviceCaps(uint32_t ordinal, uint32_t deviceType, Caps9* caps) const {
  const Adapter* adapter = AdapterAt(ordinal);
  if (adapter == nullptr || !adapter->capsReadable9) return kError9InvalidCall;
  // Hardware and reference devices get the same capabilities; other device types are refused.
  if (deviceType != kDeviceType9Hal && deviceType != kDeviceType9Reference) return kError9InvalidCall;
  *caps = adapter->caps9;
  return kOk;
}

Result Direct3D9::CheckDeviceFormat(uint32_t ordinal, uint32_t, uint32_t, uint32_t usage, uint32_t resourceType,
                                    uint32_t format) const {
  const Adapter* adapter = AdapterAt(ordinal);
  // The device type and adapter format play no part in the answer. The helper takes resource type
  // before usage, the reverse of this method's order.
  return adapter != nullptr ? CheckDeviceFormat9(*adapter, format, resourceType, usage) : kError9InvalidCall;
}

Result Direct3D9::CheckDepthStencilMatch(uint32_t ordinal, uint32_t, uint32_t, uint32_t,
                                         uint32_t depthFormat) const {
  const Adapter* adapter = AdapterAt(ordinal);
  if (adapter == nullptr) return kError9InvalidCall;
  const auto& unmatched = adapter->unmatchedDepthFormats9;
  // Only the depth format decides: a listed one is refused whatever the target format is.
  return std::find(unmatched.begin(), unmatched.end(), depthFormat) != unmatched.end() ? kError9NotAvailable : kOk;
}

// Format and windowed mode are ignored. With the default list, 4 samples give kOk and 1 quality
// level, while 3 samples give kError9NotAvailable and leave qualityLevels unwritten.
Result Direct3D9::CheckDeviceMultiSampleType(uint32_t ordinal, uint32_t, uint32_t, bool, uint32_t samples,
                                             uint32_t* qualityLevels) const {
  const Adapter* adapter = AdapterAt(ordinal);
  if (adapter == nullptr) return kError9InvalidCall;
  for (const MultisampleLevels9& offered : adapter->multisample9) {
    if (offered.samples != samples) continue;
    if (qualityLevels != nullptr) *qualityLevels = offered.qualityLevels;
    return kOk;
  }
  return kError9NotAvailable;
}

uint32_t Direct3D9::GetAdapterModeCount(uint32_t ordinal, uint32_t) const {
  const Adapter* adapter = AdapterAt(ordinal);
  // Counts the same list that EnumAdapterModes indexes, so indexes from 0 to the count less one
  // are valid while the settings stay unchanged.
  return adapter != nullptr ? static_cast<uint32_t>(ListedModes(*adapter).size()) : 0u;
}

Result Direct3D9::EnumAdapterModes(uint32_t ordinal, uint32_t, uint32_t index, Mode9* mode) const {
  const Adapter* adapter = AdapterAt(ordinal);
  if (adapter == nullptr) return kError9InvalidCall;
  // The list is built again for each call, so walking all modes costs one rebuild per index.
  const std::vector<Mode9> modes = ListedModes(*adapter);
  if (index >= modes.size()) return kError9InvalidCall;
  *mode = modes[index];
  return kOk;
}

MonitorHandle Direct3D9::GetAdapterMonitor(uint32_t ordinal) const {
  const Adapter* adapter = AdapterAt(ordinal);
  return adapter != nullptr && !adapter->outputs.empty() ? adapter->outputs[0].monitor : MonitorHandle{};
}

Result Direct3D9::CreateDevice(uint32_t ordinal, uint32_t deviceType, uint64_t focusWindow, uint32_t behaviourFlags,
                               const PresentParameters9* parameters, Device9** device) {
  *device = nullptr;
  if (AdapterAt(ordinal) == nullptr || parameters == nullptr) return kError9InvalidCall;
  // Bad arguments return before this, so they use up no planned failure. An injected failure also
  // returns before failedDeviceCreations is lowered, so the two kinds add up instead of
  // overlapping.
  if (const Result injected = TakeInjectedFailure(CallKind::CreateDevice); injected != kOk) return injected;
  D3DSystem& system = GetD3DSystem();
  if (system.failedDeviceCreations > 0) {
    // Each failure counts one off: with 2 set, the next two creations to get here fail and the
    // third makes a device.
    --system.failedDeviceCreations;
    return kError9NotAvailable;
  }
  *device = new Device9(ordinal, deviceType, focusWindow, behaviourFlags, *parameters);
  return kOk;
}

Result CreateDirect3D9(Direct3D9** d3d) {
  *d3d = nullptr;
  // The output is already null here, so a caller that ignores the result does not keep an old
  // pointer.
  if (!GetD3DSystem().d3d9Available) return kError9NotAvailable;
  *d3d = new Direct3D9();
  return kOk;
}

}  // namespace platform::d3d
