#pragma once
// The graphics system the render back ends find on this machine: which back ends can be
// created, the adapters with their outputs, display modes and feature levels, and the
// failures tests want to see. A stand-in: it keeps what it is given and renders nothing.
//
//   platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
//   system.adapters[0].featureLevel = platform::d3d::kFeatureLevel10_0;  // a test's machine
//   system.failedDeviceCreations = 1;                                    // the next creation fails
//   system.deviceLost = true;                                            // Direct3D 9 loses its device
//   system.deviceState = -3;                                             // the device is removed
//   platform::d3d::ResetD3DSystem();                                     // back to the default machine
//
// The default machine has one adapter at feature level 11_0 with one output on the primary
// monitor (platform/window/Desktop.h) offering the usual modes up to the monitor's size.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/Caps9.h"
#include "platform/d3d/Formats9.h"
#include "platform/window/Desktop.h"

namespace platform::d3d {

/// Feature levels in the Direct3D numbering (major in the high byte, minor in the next nibble).
constexpr uint32_t kFeatureLevel9_1 = 0x9100;
constexpr uint32_t kFeatureLevel10_0 = 0xA000;
constexpr uint32_t kFeatureLevel10_1 = 0xA100;
constexpr uint32_t kFeatureLevel11_0 = 0xB000;

/// One display mode of an output.
struct DisplayMode {
  uint16_t width;
  uint16_t height;
  std::vector<uint8_t> refreshRates;  // Hz, ascending
  bool spansMonitors;                 // one mode over several monitors
  bool surroundGroup;                 // the spanning kind: true "Surround", false "Eyefinity"
};

/// One monitor connection of an adapter.
/// A display mode as the output lists it: the rate as a fraction.
struct ListedMode {
  uint16_t width;
  uint16_t height;
  uint32_t rateNumerator;
  uint32_t rateDenominator;
};

struct Output {
  MonitorHandle monitor;
  std::vector<DisplayMode> modes;  // ascending by width, then height
  /// What the output's mode list answers; empty: the modes above at their whole rates.
  std::vector<ListedMode> listedModes = {};
  std::string deviceName = "\\\\.\\DISPLAY1";
  bool descriptionReadable = true;  // false: reading its description fails
};

/// A Direct3D 9 format use: the format for a resource type with usage bits.
struct FormatUse9 {
  uint32_t format;
  uint32_t resourceType;
  uint32_t usage;
};

struct Adapter {
  std::string description;  // UTF-8
  uint32_t vendorId;
  uint32_t deviceId;
  uint32_t featureLevel;
  bool highPrecisionTargets;    // supports the high-precision render target formats
  std::vector<Output> outputs;  // the first output's monitor is the adapter's monitor
  uint32_t revision = 0;
  bool concurrentCreates = true;  // the device's threading answers
  bool commandLists = true;
  /// Formats whose support bits differ from "everything": {format, bits}.
  std::vector<std::pair<uint32_t, uint32_t>> formatSupport = {};
  bool descriptionReadable = true;  // false: reading its description fails
  /// Direct3D 9 uses the adapter refuses (format, resource type, usage); every other use is
  /// accepted. The depth-bounds format is the vendor's and refused unless a test allows it.
  std::vector<FormatUse9> refusedFormats9 = {{kFormat9Nvdb, kResourceType9Surface, 0}};
  // Direct3D 9: what reading the identifier and the capabilities answers.
  bool identifierReadable9 = true;
  bool capsReadable9 = true;
  Caps9 caps9 = {};
  /// The modes the adapter lists in the display format, in that order; empty: the first
  /// output's modes, each at each of its rates.
  std::vector<Mode9> modes9 = {};
  std::vector<MultisampleLevels9> multisample9 = {{2, 1}, {4, 1}, {8, 1}};
  /// Depth formats that do not match the adapter's render targets.
  std::vector<uint32_t> unmatchedDepthFormats9 = {};
};

struct D3DSystem {
  bool d3d9Available;
  bool d3d11Available;
  bool debugRuntime;              // the debug runtime is installed
  int32_t failedDeviceCreations;  // the next so many device creations fail
  int32_t deviceState;            // 0 usable; -3 removed, -4 hung; nonzero: occluded or lost
  std::vector<Adapter> adapters;
  bool deviceLost = false;         // Direct3D 9: lost until a reset succeeds
  int32_t failedDeviceResets = 0;  // the next so many resets of a lost device fail
  int32_t deviceResets = 0;        // resets of a lost device that succeeded
  /// Direct3D 9: a lost device cannot be reset yet (its window is in the background).
  bool deviceLostHeld = false;
  uint32_t rowPitchAlignment9 = 4;  // Direct3D 9 texture rows are padded to a multiple of this
  int32_t failedIndexedDraws9 = 0;  // the next so many Direct3D 9 indexed draws fail (still logged)
};

/// The machine's graphics system (one per process, main thread).
D3DSystem& GetD3DSystem();
/// Rebuilds the default machine from the current monitors.
void ResetD3DSystem();
/// The usual display modes up to a monitor's size, at 60 Hz (and the monitor's own rate).
std::vector<DisplayMode> DefaultModesFor(const Monitor& monitor);

}  // namespace platform::d3d
