#pragma once
// The game window's geometry rules: snapping a window being sized to 16:9 or 4:3,
// keeping a stored placement on the desktop, and the physical ratios of monitors.
//
//   zyn::SnapSizingRect(zyn::SizingEdge::Right, &rect, platform::GetWindowFrame());
//   if (zyn::ClampPlacementToArea(&settings.placement, area)) SaveShellGraphicsSettings();

#include "game/shell/settings/WindowPlacement.h"
#include "platform/window/Desktop.h"

namespace zyn {

/// The edge or corner being dragged.
enum class SizingEdge { Left = 1, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

/// Smallest client area a window is sized to.
constexpr int32_t kMinClientWidth = 400;
constexpr int32_t kMinClientHeight = 225;

/// Adjusts a window rectangle (frame included) being sized so that its client area keeps
/// near 16:9 or 4:3 ratios exactly and stays within 48:9 and 16:27 ... 16:9 limits.
void SnapSizingRect(SizingEdge edge, PlacementRect* rect, const platform::WindowFrame& frame);
/// Puts the placement's rectangle in order, moves it into the area and cuts what reaches
/// past its right or bottom; a minimized show command becomes normal. True when it changed.
bool ClampPlacementToArea(WindowPlacement* placement, const platform::Rect& area);
/// The desktop area a placement is kept in: the virtual screen less the primary monitor's
/// panel along the side it stands on.
platform::Rect GetPlacementArea();
/// A monitor's width / height in millimetres, snapped to 5:4, 4:3, 16:10 and 16:9 when close.
float SnapPhysicalRatio(float ratio);

}  // namespace zyn
