#pragma once
// The factory of the recording Direct3D device: it enumerates the machine's adapters
// (D3DSystem) and their outputs with their descriptions and mode lists, and makes swap
// chains. Enumeration past the last entry answers kErrorNotFound.
//
//   platform::d3d::Factory* factory = nullptr;
//   platform::d3d::CreateFactory(&factory);
//   for (uint32_t i = 0; Succeeded(factory->EnumAdapters(i, &adapter)); ++i) { ... adapter->Release(); }

#include <cstdint>
#include <string>

#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/ResultCodes.h"
#include "platform/window/Desktop.h"

namespace platform::d3d {

class Device;
class SwapChain;
struct SwapChainDescription;

struct AdapterDescription {
  std::string description;  // UTF-8
  uint32_t vendorId;
  uint32_t deviceId;
  uint32_t revision;
};

struct OutputDescription {
  std::string deviceName;  // "\\.\DISPLAY1"
  Rect desktop;
  MonitorHandle monitor;
};

/// One mode of an output's list.
struct ModeDescription {
  uint32_t width;
  uint32_t height;
  uint32_t rateNumerator;
  uint32_t rateDenominator;
  uint32_t format;
};

class OutputObject : public RecordedObject {
 public:
  OutputObject(int32_t adapter, int32_t output) : adapter_(adapter), output_(output) {}
  Result GetDescription(OutputDescription* description) const;
  /// Null `modes`: sets *count to the number of modes. Else writes at most *count modes and
  /// sets *count to the number written. Formats other than 28 and 87 list nothing.
  Result GetDisplayModeList(uint32_t format, uint32_t flags, uint32_t* count, ModeDescription* modes) const;

 private:
  int32_t adapter_;
  int32_t output_;
};

class AdapterObject : public RecordedObject {
 public:
  explicit AdapterObject(int32_t index) : index_(index) {}
  /// The machine's adapter index.
  int32_t Index() const { return index_; }
  Result GetDescription(AdapterDescription* description) const;
  Result EnumOutputs(uint32_t index, OutputObject** output) const;

 private:
  int32_t index_;
};

class Factory : public RecordedObject {
 public:
  Result EnumAdapters(uint32_t index, AdapterObject** adapter) const;
  /// A swap chain for a window of the device.
  Result CreateSwapChain(Device* device, const SwapChainDescription& description, SwapChain** swapChain);
};

Result CreateFactory(Factory** factory);

}  // namespace platform::d3d
