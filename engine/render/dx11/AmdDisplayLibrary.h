#pragma once
// The process-wide use of AMD's display library: loaded once (the first AMD output either
// back end enumerates), it names displays, reads their EDID and tells the Eyefinity modes;
// the stereo monitor list is read when it loads. Unloaded at shutdown.
//
//   zyn::LoadAmdDisplayLibrary();
//   if (zyn::IsAmdDisplayLibraryLoaded()) {
//     zyn::QueryEyefinityModes(displayIndex, &output.modes, &kind, &width, &height);
//   }
//   zyn::UnloadAmdDisplayLibrary();

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/dx11/PCDX11DisplayInfo.h"
#include "engine/render/dx11/StereoMonitors.h"

namespace zyn {

/// Loads the library once per process (later calls do nothing) and reads the stereo monitor
/// list from the program's folder.
void LoadAmdDisplayLibrary();
/// Unloads it when a load was attempted; a later load attempts again.
void UnloadAmdDisplayLibrary();
bool IsAmdDisplayLibraryLoaded();
/// The list read at the load (empty before, or when the file is missing).
const StereoMonitorList& GetStereoMonitorList();
/// Replaces the list (tests; the load reads the file).
void SetStereoMonitorList(StereoMonitorList list);

/// The name (at most 64 characters) and EDID block of a Windows display; false when the
/// library has no such display or its EDID cannot be read.
bool GetAmdDisplayInfo(int32_t displayIndex, std::string* name, std::vector<uint8_t>* edid);
/// Clears the modes' centre displays, then sets those of the display's Eyefinity layout and
/// the interleaved-stereo kind of its centre monitor.
void QueryEyefinityModes(int32_t displayIndex, std::vector<DisplayModeInfo>* modes, int32_t* kind, int32_t* width,
                         int32_t* height);

}  // namespace zyn
