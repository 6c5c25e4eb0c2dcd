/*
 * Answers the vendor library interface from plain public fields, so that display and stereo code
 * can run without the real drivers. The calls read the fields anew each time, which lets a test
 * change its script between calls. Some calls write back: activation and separation are seen by
 * the matching queries, and handle creation and destruction move a counter. NVIDIA calls answer
 * with status codes and AMD calls mostly with booleans, and some fill their output even when they
 * report failure, so callers must go by the result.
 */
#pragma once
// Vendor GPU libraries a test can script: NVIDIA stereo with its separation, Surround
// viewports per mode size, AMD's display library (adapters, displays, EDID, one spanning
// layout), AMD's stereoscopic extension and the driver escape's linked GPU count. Every
// feature is off until a test sets it; calls are counted where tests look at them.
//
//   FakeVendorLibraries vendors;
//   vendors.nvAvailable = true;
//   vendors.nvStereoEnabled = true;
//   platform::d3d::ScopedVendorLibraries use(&vendors);

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/d3d/RecordingFactory.h"
#include "platform/d3d/VendorLibraries.h"

namespace test {

using platform::d3d::AmdAdapterRecord;
using platform::d3d::AmdDisplayMap;
using platform::d3d::AmdDisplayRecord;
using platform::d3d::AmdLibraryLoad;
using platform::d3d::AmdModeRecord;
using platform::d3d::AmdSlsLayout;
using platform::d3d::Device;
using platform::d3d::kEscapeReplyBytes;
using platform::d3d::kEscapeRequestBytes;
using platform::d3d::kMaxSurroundViewports;
using platform::d3d::kVendorAbsent;
using platform::d3d::kVendorOk;
using platform::d3d::ModeDescription;
using platform::d3d::VendorLibraries;
using platform::d3d::VendorRect;

class FakeVendorLibraries final : public VendorLibraries {
 public:
  // NVIDIA.
  bool nvAvailable = false;
  bool nvStereoEnabled = false;
  /// The eyes the driver was told to draw, in order.
  std::vector<int32_t> activeEyes;
  bool nvDepthBounds = false;
  struct DepthBoundsCall {
    bool enable;
    float minimum;
    float maximum;
  };
  std::vector<DepthBoundsCall> depthBoundsCalls;
  bool nvActive = false;
  float nvSeparationPercent = 0.0f;
  // The size must match exactly; a mode size with no entry is answered as absent.
  std::map<std::pair<uint32_t, uint32_t>, std::vector<VendorRect>> surroundViewports;  // by mode size
  int nvInitializeCalls = 0;
  // Creations less destructions: 0 at the end of a test means they balanced, and a negative value
  // means more were destroyed than created.
  int nvHandlesAlive = 0;
  std::vector<float> separationsSet;

  // AMD.
  bool adlAvailable = false;
  std::vector<AmdAdapterRecord> amdAdapters;
  std::vector<AmdDisplayRecord> amdDisplays;
  std::map<int32_t, std::vector<uint8_t>> edids;  // by display index
  std::vector<AmdDisplayMap> amdMaps;
  AmdSlsLayout amdLayout{};
  std::vector<AmdModeRecord> amdModes;
  bool amdExtension = false;
  bool amdStereo = false;
  std::vector<ModeDescription> amdStereoModes;
  /// The line of the back buffer the second eye's image starts at.
  uint32_t amdLineOffset = 0;
  int32_t linkedGpus = -1;  // -1: the escape fails
  uint8_t lastRequest[kEscapeRequestBytes] = {};

  /// AMD's display library shows the first Windows display as a row-interleaved stereo monitor
  /// (odd rows first, native 1920 x 1080) named "Wide".
  void ShowOddInterleavedMonitor() {
    // Ties the display record to its EDID: AmdGetEdid looks the block up by this same index.
    constexpr int32_t kDisplay = 4;
    constexpr size_t kEdidBytes = 128;
    adlAvailable = true;
    amdAdapters = {{3, 0}};
    // The character after the terminator shows up in the name if a reader takes the whole array
    // and does not stop at the end of the string.
    amdDisplays = {{kDisplay, 0, {'W', 'i', 'd', 'e', '\0', 'x'}}};
    // Bytes not set below, header and checksum among them, stay zero, so the block suits a reader
    // that looks only at the version, size and stereo fields.
    std::vector<uint8_t> edid(kEdidBytes, 0);
    edid[18] = 1;  // version 1.4
    edid[19] = 4;
    edid[71] = 0x61;  // interleaved, odd rows first
    // These bytes belong to the first detailed timing, which starts at byte 54. Each size is
    // split: the low eight bits have their own byte and the upper four sit in the high nibble of a
    // shared one, so 0x80 and 0x70 make 0x780.
    edid[56] = 0x80;  // 1920 = 0x780
    edid[58] = 0x70;
    // Split the same way: 0x38 here and the high nibble of 0x40 in byte 61 make 0x438.
    edid[59] = 0x38;  // 1080 = 0x438
    edid[61] = 0x40;
    edids[kDisplay] = edid;
  }

  int32_t NvInitialize() override {
    ++nvInitializeCalls;
    return nvAvailable ? kVendorOk : kVendorAbsent;
  }
  void NvUnload() override {}
  // Succeeds whatever nvAvailable says; stereo being off is told through the flag and not through
  // the status.
  int32_t NvStereoIsEnabled(bool* enabled) override {
    *enabled = nvStereoEnabled;
    return kVendorOk;
  }
  int32_t NvStereoSetDriverMode(int32_t) override { return kVendorOk; }
  int32_t NvSetDepthBoundsTest(Device*, bool enable, float minimum, float maximum) override {
    // Logged before the result is chosen, so attempts that are refused are recorded too.
    depthBoundsCalls.push_back({enable, minimum, maximum});
    return nvDepthBounds ? kVendorOk : kVendorAbsent;
  }
  // Each creation gives the same handle, and the other calls ignore the handle they get, so a test
  // can check the number alive but not which one was used.
  int32_t NvStereoCreateHandle(Device*, uint32_t* handle) override {
    *handle = 7;
    ++nvHandlesAlive;
    return kVendorOk;
  }
  int32_t NvStereoDestroyHandle(uint32_t) override {
    --nvHandlesAlive;
    return kVendorOk;
  }
  int32_t NvStereoSetActiveEye(uint32_t, int32_t eye) override {
    activeEyes.push_back(eye);
    return kVendorOk;
  }
  int32_t NvStereoSetNotificationMessage(uint32_t, uint64_t, uint64_t) override { return kVendorOk; }
  int32_t NvStereoActivate(uint32_t) override {
    nvActive = true;
    return kVendorOk;
  }
  int32_t NvStereoDeactivate(uint32_t) override {
    nvActive = false;
    return kVendorOk;
  }
  int32_t NvStereoIsActivated(uint32_t, bool* active) override {
    *active = nvActive;
    return kVendorOk;
  }
  int32_t NvStereoSetSeparation(uint32_t, float percent) override {
    // The log keeps repeated values, which the stored percentage alone would hide.
    separationsSet.push_back(percent);
    nvSeparationPercent = percent;
    return kVendorOk;
  }
  int32_t NvStereoGetSeparation(uint32_t, float* percent) override {
    *percent = nvSeparationPercent;
    return kVendorOk;
  }
  int32_t NvGetPrimaryDisplayId(uint32_t* id) override {
    *id = 1;
    return nvAvailable ? kVendorOk : kVendorAbsent;
  }
  int32_t NvGetDisplayViewports(uint32_t, uint32_t width, uint32_t height, VendorRect (&viewports)[kMaxSurroundViewports],
                                bool* bezel) override {
    *bezel = false;
    auto found = surroundViewports.find({width, height});
    if (found == surroundViewports.end()) return kVendorAbsent;
    // Rectangles beyond kMaxSurroundViewports are dropped, and slots beyond the end of the list
    // are left as the caller had them: a list of three writes slots 0 to 2 only.
    for (size_t i = 0; i < found->second.size() && i < kMaxSurroundViewports; ++i) viewports[i] = found->second[i];
    return kVendorOk;
  }

  AmdLibraryLoad AmdLoadDisplayLibrary() override {
    return adlAvailable ? AmdLibraryLoad::Loaded : AmdLibraryLoad::NotFound;
  }
  void AmdUnloadDisplayLibrary() override {}
  // Succeeds with an empty list when nothing was scripted; only the load call above depends on
  // adlAvailable.
  bool AmdGetAdapters(std::vector<AmdAdapterRecord>* adapters) override {
    *adapters = amdAdapters;
    return true;
  }
  // The adapter is ignored, so with several adapters scripted each one reports the same displays.
  bool AmdGetDisplays(int32_t, std::vector<AmdDisplayRecord>* displays) override {
    *displays = amdDisplays;
    return true;
  }
  bool AmdGetEdid(int32_t, int32_t display, std::vector<uint8_t>* edid) override {
    auto found = edids.find(display);
    // Unlike the list queries, a display without an entry makes the call fail, and the output is
    // left untouched.
    if (found == edids.end()) return false;
    *edid = found->second;
    return true;
  }
  bool AmdGetDisplayMaps(int32_t, std::vector<AmdDisplayMap>* maps) override {
    *maps = amdMaps;
    return true;
  }
  bool AmdGetSlsMapIndex(int32_t, const AmdDisplayMap&, int32_t* mapIndex) override {
    *mapIndex = 0;
    return true;
  }
  bool AmdGetSlsLayout(int32_t, int32_t, AmdSlsLayout* layout) override {
    *layout = amdLayout;
    return true;
  }
  bool AmdGetModes(int32_t, std::vector<AmdModeRecord>* modes) override {
    *modes = amdModes;
    return true;
  }

  // Presence and creation share one flag while opening stereo has its own, so a test can script an
  // extension that loads but offers no stereo.
  bool AmdExtensionPresent() override { return amdExtension; }
  bool AmdExtensionCreate(Device*) override { return amdExtension; }
  bool AmdExtensionVersion(uint32_t* major, uint32_t* minor) override {
    *major = 1;
    *minor = 2;
    return true;
  }
  bool AmdExtensionOpenStereo() override { return amdStereo; }
  void AmdExtensionRelease() override {}
  // The modes are copied out even with stereo off; only the result tells the caller whether to use
  // them.
  bool AmdStereoModes(uint32_t, std::vector<ModeDescription>* modes) override {
    *modes = amdStereoModes;
    return amdStereo;
  }
  bool AmdStereoLineOffset(const platform::d3d::SwapChain*, uint32_t* line) override {
    *line = amdLineOffset;
    return amdStereo;
  }

  bool SendDriverEscape(const uint8_t (&request)[kEscapeRequestBytes], uint8_t (&reply)[kEscapeReplyBytes]) override {
    // Saved before the failure check, so a test can inspect the request even when the escape is
    // scripted to fail.
    std::memcpy(lastRequest, request, sizeof(lastRequest));
    if (linkedGpus < 0) return false;
    const uint32_t count = static_cast<uint32_t>(linkedGpus);
    // Only bytes 4 to 7 of the reply are written, in the machine's byte order; the rest keeps what
    // the caller had there. A count of 0 is still a successful reply, unlike -1.
    std::memcpy(reply + 4, &count, sizeof(count));
    return true;
  }
  int32_t GetPrimaryDisplayIndex() override { return 0; }
  int32_t FindDisplayDevice(const char*) override { return 0; }
};

}  // namespace test
