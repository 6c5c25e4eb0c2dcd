#pragma once
// The graphics vendors' own libraries beside Direct3D: NVIDIA's stereo, depth-bounds and
// Surround calls, AMD's display library (adapters, displays, EDID, Eyefinity layouts), AMD's
// Direct3D extension (quad-buffer stereo) and the display driver's private escape that
// answers the linked GPU count. None exists on this platform: the default answers every call
// with a failure, so stereo stays off, no mode has a centre display, one GPU is linked and
// there is no depth-bounds test. Tests install fakes.
//
//   platform::d3d::VendorLibraries& vendors = platform::d3d::GetVendorLibraries();
//   if (vendors.NvInitialize() == platform::d3d::kVendorOk) ...
//
//   FakeVendorLibraries fake;                                  // a test's machine
//   platform::d3d::ScopedVendorLibraries use(&fake);           // restored at scope end
//
// What the libraries hand back (EDID bytes, layouts, mode lists) is outside input: callers
// check every size and index before use.

#include <cstdint>
#include <vector>

namespace platform::d3d {

class Device;
class SwapChain;
struct ModeDescription;

/// The status every vendor call answers: 0 success, anything else the library's error.
constexpr int32_t kVendorOk = 0;
constexpr int32_t kVendorAbsent = -1;

/// The most viewports one Surround resolution answers.
constexpr uint32_t kMaxSurroundViewports = 64;
/// Bytes of the driver escape's request and reply blocks.
constexpr uint32_t kEscapeRequestBytes = 80;
constexpr uint32_t kEscapeReplyBytes = 320;

/// A rectangle with inclusive right and bottom, as the Surround viewports come.
struct VendorRect {
  int32_t left, top, right, bottom;
};

/// How loading the AMD display library went.
enum class AmdLibraryLoad : uint8_t { Loaded, NotFound, MissingEntryPoints, CreateFailed };

/// One adapter of the AMD display library.
struct AmdAdapterRecord {
  int32_t adapterIndex;
  int32_t osDisplayIndex;  // the Windows display index it drives
};

/// One display of an AMD adapter.
struct AmdDisplayRecord {
  int32_t displayIndex;
  int32_t logicalAdapterIndex;
  std::vector<char> name;  // the display's name, not terminated
};

/// A display map: the displays (by display index) one desktop spans.
struct AmdDisplayMap {
  std::vector<int32_t> targets;
};

/// A mode of a spanning (SLS) layout.
struct AmdSlsMode {
  int32_t width, height;
};

/// Where one display of a layout sits in a mode of it.
struct AmdSlsOffset {
  int32_t displayIndex;
  int32_t modeWidth, modeHeight;  // the mode it belongs to
  int32_t left, top, width, height;
};

/// One display of a layout's grid.
struct AmdSlsTarget {
  int32_t displayIndex;
  int32_t row, column;
};

/// A spanning layout: its grid, its modes and the displays' offsets.
struct AmdSlsLayout {
  int32_t rows, columns;
  std::vector<AmdSlsTarget> targets;
  std::vector<AmdSlsMode> nativeModes, bezelModes, transientModes;
  std::vector<AmdSlsOffset> offsets;
};

/// A current mode of an adapter's displays.
struct AmdModeRecord {
  int32_t width, height;
  int32_t orientation;  // degrees: 0, 90, 180, 270
};

class VendorLibraries {
 public:
  virtual ~VendorLibraries() = default;

  // NVIDIA (statuses: kVendorOk or the library's error).
  virtual int32_t NvInitialize() = 0;
  virtual void NvUnload() = 0;
  virtual int32_t NvStereoIsEnabled(bool* enabled) = 0;
  virtual int32_t NvStereoSetDriverMode(int32_t mode) = 0;
  virtual int32_t NvSetDepthBoundsTest(Device* device, bool enable, float minimum, float maximum) = 0;
  virtual int32_t NvStereoCreateHandle(Device* device, uint32_t* handle) = 0;
  virtual int32_t NvStereoDestroyHandle(uint32_t handle) = 0;
  virtual int32_t NvStereoSetActiveEye(uint32_t handle, int32_t eye) = 0;
  virtual int32_t NvStereoSetNotificationMessage(uint32_t handle, uint64_t window, uint64_t message) = 0;
  virtual int32_t NvStereoActivate(uint32_t handle) = 0;
  virtual int32_t NvStereoDeactivate(uint32_t handle) = 0;
  virtual int32_t NvStereoIsActivated(uint32_t handle, bool* active) = 0;
  virtual int32_t NvStereoSetSeparation(uint32_t handle, float percent) = 0;
  virtual int32_t NvStereoGetSeparation(uint32_t handle, float* percent) = 0;
  virtual int32_t NvGetPrimaryDisplayId(uint32_t* id) = 0;
  /// Fills all kMaxSurroundViewports entries (unused ones empty: top equal to bottom).
  virtual int32_t NvGetDisplayViewports(uint32_t displayId, uint32_t width, uint32_t height,
                                        VendorRect (&viewports)[kMaxSurroundViewports], bool* bezelCorrected) = 0;

  // The AMD display library (false: the call failed).
  virtual AmdLibraryLoad AmdLoadDisplayLibrary() = 0;
  virtual void AmdUnloadDisplayLibrary() = 0;
  virtual bool AmdGetAdapters(std::vector<AmdAdapterRecord>* adapters) = 0;
  virtual bool AmdGetDisplays(int32_t adapterIndex, std::vector<AmdDisplayRecord>* displays) = 0;
  /// EDID block 0 of a display as the driver gives it (any length).
  virtual bool AmdGetEdid(int32_t adapterIndex, int32_t displayIndex, std::vector<uint8_t>* edid) = 0;
  virtual bool AmdGetDisplayMaps(int32_t adapterIndex, std::vector<AmdDisplayMap>* maps) = 0;
  virtual bool AmdGetSlsMapIndex(int32_t adapterIndex, const AmdDisplayMap& map, int32_t* mapIndex) = 0;
  virtual bool AmdGetSlsLayout(int32_t adapterIndex, int32_t mapIndex, AmdSlsLayout* layout) = 0;
  virtual bool AmdGetModes(int32_t adapterIndex, std::vector<AmdModeRecord>* modes) = 0;

  // The AMD Direct3D extension.
  /// False when the extension library or its creation function is missing.
  virtual bool AmdExtensionPresent() = 0;
  virtual bool AmdExtensionCreate(Device* device) = 0;
  virtual bool AmdExtensionVersion(uint32_t* major, uint32_t* minor) = 0;
  /// The stereoscopic interface (extension number 2); false when the driver has none.
  virtual bool AmdExtensionOpenStereo() = 0;
  /// Releases the stereoscopic interface, then the extension object.
  virtual void AmdExtensionRelease() = 0;
  /// The stereo display modes in a format.
  virtual bool AmdStereoModes(uint32_t format, std::vector<ModeDescription>* modes) = 0;
  /// The line of a swap chain's back buffer the second eye starts at; false without one.
  virtual bool AmdStereoLineOffset(const SwapChain* /*swapChain*/, uint32_t* /*line*/) { return false; }

  // The display driver's private escape to the primary display's adapter.
  virtual bool SendDriverEscape(const uint8_t (&request)[kEscapeRequestBytes], uint8_t (&reply)[kEscapeReplyBytes]) = 0;
  /// The index of the display device flagged primary, 0 when none.
  virtual int32_t GetPrimaryDisplayIndex() = 0;
  /// The display-device index whose device name equals `deviceName`; -1 when none.
  virtual int32_t FindDisplayDevice(const char* deviceName) = 0;
};

/// The installed libraries (the absent ones unless a test installed others).
VendorLibraries& GetVendorLibraries();

/// Installs other libraries for a scope and restores the previous ones.
class ScopedVendorLibraries {
 public:
  explicit ScopedVendorLibraries(VendorLibraries* libraries);
  ~ScopedVendorLibraries();
  ScopedVendorLibraries(const ScopedVendorLibraries&) = delete;
  ScopedVendorLibraries& operator=(const ScopedVendorLibraries&) = delete;

 private:
  VendorLibraries* previous_;
};

}  // namespace platform::d3d
