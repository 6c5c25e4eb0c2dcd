/*
 * Keeps the pointer through which callers reach the vendor libraries. It starts at an
 * implementation that reports every library as missing but still answers the two display-index
 * questions. A ScopedVendorLibraries swaps in another implementation for its lifetime and then
 * puts the earlier one back, so GetVendorLibraries returns whichever is installed at that moment,
 * and a reference kept past the scope may outlive its object.
 */
#include "platform/d3d/VendorLibraries.h"

#include <cstdlib>
#include <cstring>

namespace platform::d3d {
namespace {

/// Display device names are "\\.\DISPLAY" and a 1-based number.
constexpr char kDisplayDevicePrefix[] = "\\\\.\\DISPLAY";

/// No vendor library is installed on this platform: every call fails.
class AbsentVendorLibraries final : public VendorLibraries {
 public:
  // Output parameters are left unwritten by the failing calls in this class, so callers must test
  // the result before reading them.
  int32_t NvInitialize() override { return kVendorAbsent; }
  void NvUnload() override {}
  int32_t NvStereoIsEnabled(bool*) override { return kVendorAbsent; }
  int32_t NvStereoSetDriverMode(int32_t) override { return kVendorAbsent; }
  int32_t NvSetDepthBoundsTest(Device*, bool, float, float) override { return kVendorAbsent; }
  int32_t NvStereoCreateHandle(Device*, uint32_t*) override { return kVendorAbsent; }
  int32_t NvStereoDestroyHandle(uint32_t) override { return kVendorAbsent; }
  int32_t NvStereoSetActiveEye(uint32_t, int32_t) override { return kVendorAbsent; }
  int32_t NvStereoSetNotificationMessage(uint32_t, uint64_t, uint64_t) override { return kVendorAbsent; }
  int32_t NvStereoActivate(uint32_t) override { return kVendorAbsent; }
  int32_t NvStereoDeactivate(uint32_t) override { return kVendorAbsent; }
  int32_t NvStereoIsActivated(uint32_t, bool*) override { return kVendorAbsent; }
  int32_t NvStereoSetSeparation(uint32_t, float) override { return kVendorAbsent; }
  int32_t NvStereoGetSeparation(uint32_t, float*) override { return kVendorAbsent; }
  int32_t NvGetPrimaryDisplayId(uint32_t*) override { return kVendorAbsent; }
  int32_t NvGetDisplayViewports(uint32_t, uint32_t, uint32_t, VendorRect (&)[kMaxSurroundViewports], bool*) override {
    return kVendorAbsent;
  }

  AmdLibraryLoad AmdLoadDisplayLibrary() override { return AmdLibraryLoad::NotFound; }
  void AmdUnloadDisplayLibrary() override {}
  bool AmdGetAdapters(std::vector<AmdAdapterRecord>*) override { return false; }
  bool AmdGetDisplays(int32_t, std::vector<AmdDisplayRecord>*) override { return false; }
  bool AmdGetEdid(int32_t, int32_t, std::vector<uint8_t>*) override { return false; }
  bool AmdGetDisplayMaps(int32_t, std::vector<AmdDisplayMap>*) override { return false; }
  bool AmdGetSlsMapIndex(int32_t, const AmdDisplayMap&, int32_t*) override { return false; }
  bool AmdGetSlsLayout(int32_t, int32_t, AmdSlsLayout*) override { return false; }
  bool AmdGetModes(int32_t, std::vector<AmdModeRecord>*) override { return false; }

  bool AmdExtensionPresent() override { return false; }
  bool AmdExtensionCreate(Device*) override { return false; }
  bool AmdExtensionVersion(uint32_t*, uint32_t*) override { return false; }
  bool AmdExtensionOpenStereo() override { return false; }
  void AmdExtensionRelease() override {}
  bool AmdStereoModes(uint32_t, std::vector<ModeDescription>*) override { return false; }

  bool SendDriverEscape(const uint8_t (&)[kEscapeRequestBytes], uint8_t (&)[kEscapeReplyBytes]) override {
    return false;
  }
  // Zero-based like the results of FindDisplayDevice, so this is the display named with number 1.
  int32_t GetPrimaryDisplayIndex() override { return 0; }
  int32_t FindDisplayDevice(const char* deviceName) override {
    // Leaves out the terminator, so the comparison covers just the prefix and a number may follow.
    const size_t prefix = sizeof(kDisplayDevicePrefix) - 1;
    if (deviceName == nullptr || std::strncmp(deviceName, kDisplayDevicePrefix, prefix) != 0) return -1;
    // Parsing stops at the first non-digit, so a suffix after the number is ignored. With no
    // digits at all the result is 0, which the next line turns into -1.
    const long number = std::strtol(deviceName + prefix, nullptr, 10);
    // Turns the 1-based name into a 0-based index: DISPLAY3 gives 2, and DISPLAY0 gives -1.
    return number >= 1 ? static_cast<int32_t>(number - 1) : -1;
  }
};

AbsentVendorLibraries g_absent;
VendorLibraries* g_installed = &g_absent;  // creator thread only

}  // namespace

VendorLibraries& GetVendorLibraries() { return *g_installed; }

// Borrows the pointer without taking ownership: it must not be null, since GetVendorLibraries
// dereferences it, and must stay valid for the scope.
ScopedVendorLibraries::ScopedVendorLibraries(VendorLibraries* libraries) : previous_(g_installed) {
  g_installed = libraries;
}

// Scopes must end in reverse order of creation. With A then B installed, ending B restores A and
// ending A restores the absent libraries; ending A first would leave B's scope to reinstall A
// later.
ScopedVendorLibraries::~ScopedVendorLibraries() { g_installed = previous_; }

}  // namespace platform::d3d
