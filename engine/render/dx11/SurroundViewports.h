#pragma once
// The centre display of spanning display modes (NVIDIA Surround, AMD Eyefinity): where the
// game places its interface when one mode covers several monitors.
//
//   zyn::ClearSurroundViewports(&output.modes);
//   zyn::SetSurroundCentre(viewports, &mode);               // NVIDIA: one row, odd count
//   zyn::ApplyEyefinityLayout(layout, landscape, &output.modes);
//   float columns = zyn::GetSurroundColumns(*manager->GetSurroundViewport());
//
// The viewports and layouts come from the vendors' libraries: counts and sizes are checked,
// and a rectangle that does not fit the viewport record is not used.

#include <vector>

#include "engine/render/dx11/PCDX11DisplayInfo.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {

/// Clears the centre flag and the six sizes of every mode (the second flag stays).
void ClearSurroundViewports(std::vector<DisplayModeInfo>* modes);
/// From the Surround viewports of the mode's size: when the leading non-empty ones are an odd
/// count of at least 3 in one row and the middle one is wider than high, sets both flags, the
/// centre rectangle and the full size. False (nothing changed) otherwise.
bool SetSurroundCentre(const platform::d3d::VendorRect (&viewports)[platform::d3d::kMaxSurroundViewports],
                       DisplayModeInfo* mode);
/// The grid column of the centre display: 1 for 3 or 4 columns, 2 for 5 or 6, else 0.
int32_t EyefinityCentreColumn(int32_t columns);
/// Sets the centre rectangle of every mode of the layout's sizes (native, then bezel, then
/// transient modes), logging each. `centreDisplay` is the display index of the centre target.
void ApplyEyefinityLayout(const platform::d3d::AmdSlsLayout& layout, bool landscape, int32_t centreDisplay,
                          std::vector<DisplayModeInfo>* modes);
/// Full width over centre width, or 1 when the mode has no centre display.
float GetSurroundColumns(const SurroundViewport& viewport);
/// Full height over centre height, or 1 when the mode has no centre display.
float GetSurroundRows(const SurroundViewport& viewport);

}  // namespace zyn
