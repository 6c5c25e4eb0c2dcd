/*
 * Wraps the AMD display library in process-wide state: whether a load was tried, whether it
 * succeeded, and the stereo monitor list read on success. Queries find the library's adapter for a
 * Windows display index and then ask that adapter for its displays or its spanning layout. The
 * Eyefinity query passes the layout to the viewport code, which updates the modes, and then checks
 * the centre monitor's EDID for interleaved stereo. Without a loaded library the queries return
 * early.
 */
#include "engine/render/dx11/AmdDisplayLibrary.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/SurroundViewports.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {
namespace {

using platform::d3d::AmdAdapterRecord;
using platform::d3d::AmdDisplayMap;
using platform::d3d::AmdDisplayRecord;
using platform::d3d::AmdLibraryLoad;
using platform::d3d::AmdModeRecord;
using platform::d3d::AmdSlsLayout;
using platform::d3d::AmdSlsTarget;
using platform::d3d::GetVendorLibraries;

// A map with a single target spans nothing, so it is passed over in the search for an Eyefinity
// group.
constexpr size_t kLeastSpanningTargets = 2;

// Creator thread only.
bool g_adlLoadAttempted = false;
// Kept apart from the attempt flag: after a failed load the attempt stays true and this stays
// false, so queries give up and the load is not repeated.
bool g_adlLoaded = false;
StereoMonitorList g_stereoMonitors;

// Angles in degrees; 90, 270 and any other value count as portrait.
bool IsLandscape(int32_t orientation) { return orientation == 0 || orientation == 180; }

/// The display index of the layout's centre target; -1 when the grid has no target there.
int32_t CentreDisplay(const AmdSlsLayout& layout) {
  const int32_t column = EyefinityCentreColumn(layout.columns);
  // Rows count from 0, so this is the last one: row 0 in a grid of one row, row 1 in a grid of
  // two.
  const int32_t row = layout.rows - 1;
  for (const AmdSlsTarget& target : layout.targets) {
    if (target.row == row && target.column == column) return target.displayIndex;
  }
  return -1;
}

// The outputs are written only when the centre display is found and its EDID is read. The caller
// must set kind beforehand, because the log step at the end reads it in either case.
void ClassifyCentreMonitor(int32_t adapterIndex, int32_t centreDisplay, int32_t* kind, int32_t* width,
                           int32_t* height) {
  Log("[Render] Checking for Eyefinity 3D using interleaving on primary monitor");
  std::vector<AmdDisplayRecord> displays;
  if (!GetVendorLibraries().AmdGetDisplays(adapterIndex, &displays)) {
    Log("[Render] ADL_Display_DisplayInfo_Get() failed");
    return;
  }
  for (const AmdDisplayRecord& display : displays) {
    if (display.displayIndex != centreDisplay) continue;
    std::vector<uint8_t> edid;
    if (GetVendorLibraries().AmdGetEdid(adapterIndex, display.displayIndex, &edid)) {
      GetInterleavedStereoKind(edid.data(), edid.size(), g_stereoMonitors, kind, width, height);
    }
    // The search ends at the matching display even if its EDID could not be read.
    break;
  }
  if (*kind == kInterleavedNone) {
    Log("[Render] No interleaving support on primary monitor");
  } else {
    Log("[Render] Detected stereo interleaving support on primary monitor. Mode = %s",
        *kind == kInterleavedEven ? "even" : "odd");
  }
}

/// One adapter's spanning layout; false when a call failed (logged).
bool QueryAdapterLayout(int32_t adapterIndex, std::vector<DisplayModeInfo>* modes, int32_t* kind, int32_t* width,
                        int32_t* height) {
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  std::vector<AmdDisplayMap> maps;
  if (!vendors.AmdGetDisplayMaps(adapterIndex, &maps)) {
    Log("[Render] ADL_Display_DisplayMapConfig_Get() failed");
    return false;
  }
  auto spanning = std::find_if(maps.begin(), maps.end(),
                               [](const AmdDisplayMap& map) { return map.targets.size() >= kLeastSpanningTargets; });
  // Having no spanning group is a normal result, not a failure: returning true lets the caller go
  // on to its next adapter.
  if (spanning == maps.end()) return true;
  int32_t mapIndex = 0;
  if (!vendors.AmdGetSlsMapIndex(adapterIndex, *spanning, &mapIndex)) {
    Log("[Render] ADL_Display_SLSMapIndex_Get() failed");
    return false;
  }
  AmdSlsLayout layout{};
  if (!vendors.AmdGetSlsLayout(adapterIndex, mapIndex, &layout)) {
    Log("[Render] ADL_Display_SLSMapConfig_Get() failed");
    return false;
  }
  // The grid must be full: 1 row by 3 columns needs exactly 3 targets. The product is taken in 64
  // bits because two large 32-bit counts, such as 65536 by 65536, would overflow an int.
  if (layout.rows <= 0 || layout.columns <= 0 ||
      static_cast<int64_t>(layout.targets.size()) != int64_t{layout.rows} * layout.columns) {
    Log("[Render] Mismatch between numDisplayTargets and number of displays in SLS grid");
    return false;
  }
  std::vector<AmdModeRecord> current;
  if (!vendors.AmdGetModes(adapterIndex, &current) || current.empty()) {
    Log("[Render] ADL_Display_Modes_Get() failed");
    return false;
  }
  // May be -1 when no target sits at the centre; the value is passed on to both calls below as it
  // is.
  const int32_t centreDisplay = CentreDisplay(layout);
  // The first mode's orientation stands for the whole layout. Calling front() is valid because an
  // empty list has already returned above.
  ApplyEyefinityLayout(layout, IsLandscape(current.front().orientation), centreDisplay, modes);
  ClassifyCentreMonitor(adapterIndex, centreDisplay, kind, width, height);
  return true;
}

}  // namespace

void LoadAmdDisplayLibrary() {
  if (g_adlLoadAttempted) return;
  // Set before the load itself, so a failed load also counts and later calls return at once.
  g_adlLoadAttempted = true;
  Log("[Render] Loading ADL...");
  switch (GetVendorLibraries().AmdLoadDisplayLibrary()) {
    case AmdLibraryLoad::NotFound:
      Log("[Render] Failed to load ADL!");
      return;
    case AmdLibraryLoad::MissingEntryPoints:
      Log("[Render] Failed to get ADL function pointers");
      return;
    case AmdLibraryLoad::CreateFailed:
      Log("[Render] ADL_Main_Control_Create() failed");
      return;
    case AmdLibraryLoad::Loaded:
      break;
  }
  // Reached only after a successful load; on the failure paths the monitor list stays as it was.
  g_adlLoaded = true;
  g_stereoMonitors = ReadStereoMonitorFile(ProgramFolder() + kStereoMonitorFileName);
  Log("[Render] Done loading ADL");
}

void UnloadAmdDisplayLibrary() {
  if (!g_adlLoadAttempted) return;
  Log("[Render] Unloading ADL...");
  // The library is released only if it loaded, but the state below is reset even after a failed
  // attempt, which is what allows a new one.
  if (g_adlLoaded) GetVendorLibraries().AmdUnloadDisplayLibrary();
  g_adlLoadAttempted = false;
  g_adlLoaded = false;
  g_stereoMonitors.clear();
  Log("[Render] Done unloading ADL");
}

bool IsAmdDisplayLibraryLoaded() { return g_adlLoaded; }

const StereoMonitorList& GetStereoMonitorList() { return g_stereoMonitors; }

// The list lasts until the next successful load or an unload replaces or clears it.
void SetStereoMonitorList(StereoMonitorList list) { g_stereoMonitors = std::move(list); }

bool GetAmdDisplayInfo(int32_t displayIndex, std::string* name, std::vector<uint8_t>* edid) {
  if (!g_adlLoaded) return false;
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  std::vector<AmdAdapterRecord> adapters;
  if (!vendors.AmdGetAdapters(&adapters)) {
    Log("ADL_Adapter_AdapterInfo_Get() failed");
    return false;
  }
  if (adapters.empty()) {
    Log("ADL_Adapter_NumberOfAdapters_Get() returned no adapters");
    return false;
  }
  // Windows and the library number adapters differently: the match is on the Windows index, while
  // later calls take the library's own adapterIndex. Only the first match is used.
  auto adapter = std::find_if(adapters.begin(), adapters.end(),
                              [&](const AmdAdapterRecord& a) { return a.osDisplayIndex == displayIndex; });
  if (adapter == adapters.end()) return false;
  std::vector<AmdDisplayRecord> displays;
  if (!vendors.AmdGetDisplays(adapter->adapterIndex, &displays)) return false;
  for (const AmdDisplayRecord& display : displays) {
    if (display.logicalAdapterIndex != displayIndex) continue;
    // The name ends at the first NUL or at the character limit, whichever comes first, so a name
    // that fills the field without a terminator is still bounded.
    const size_t length = std::min(display.name.size(), kVendorDisplayNameCharacters);
    const auto end = std::find(display.name.begin(), display.name.begin() + static_cast<std::ptrdiff_t>(length), '\0');
    name->assign(display.name.begin(), end);
    // The name is already assigned here, so a false result can come with a filled name.
    return vendors.AmdGetEdid(adapter->adapterIndex, display.displayIndex, edid);
  }
  return false;
}

void QueryEyefinityModes(int32_t displayIndex, std::vector<DisplayModeInfo>* modes, int32_t* kind, int32_t* width,
                         int32_t* height) {
  Log("[Render] Querying ADL for Eyefinity modes");
  // Done before the check for a loaded library, so centre displays from an earlier query do not
  // survive when nothing can be asked now.
  ClearSurroundViewports(modes);
  std::vector<AmdAdapterRecord> adapters;
  if (!g_adlLoaded || !GetVendorLibraries().AmdGetAdapters(&adapters)) return;
  for (const AmdAdapterRecord& adapter : adapters) {
    // Several adapter records can carry the same Windows index, so the loop goes on after a match.
    // A failed query ends it and keeps what earlier adapters wrote.
    if (adapter.osDisplayIndex != displayIndex) continue;
    if (!QueryAdapterLayout(adapter.adapterIndex, modes, kind, width, height)) return;
  }
}

}  // namespace zyn
