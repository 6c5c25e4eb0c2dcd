#pragma once
// The frame's screen overlay requests: loaded overlay resources with a strength that the
// screen flashes ask for, handed to the render device once the flashes are evaluated. A
// negative strength is absolute and also scales the other requests by (1 + it).
//
//   zyn::AddScreenOverlay(overlay, 0.5f);
//   zyn::ApplyScreenOverlays();   // the device applies each, the list is emptied

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Where overlays go: the render glue installs its own; the least one only counts them.
class ScreenOverlayDevice {
 public:
  virtual ~ScreenOverlayDevice() = default;
  /// Applies the overlay resource's data over the frame with the strength.
  virtual void ApplyOverlay(const void* overlay, float strength) = 0;
};

class LeastScreenOverlayDevice final : public ScreenOverlayDevice {
 public:
  void ApplyOverlay(const void*, float) override { ++applied; }
  uint64_t applied = 0;
};

ServiceSlot<ScreenOverlayDevice>& ScreenOverlayDeviceSlot();
inline ScreenOverlayDevice& GetScreenOverlayDevice() { return ScreenOverlayDeviceSlot().Get(); }

/// Requests a frame may hold; later ones are dropped.
inline constexpr uint32_t kMostScreenOverlays = 5;

/// Adds a request; ignored for a strength of 0 or when the list is full.
void AddScreenOverlay(const void* overlay, float strength);
/// Empties the list.
void ClearScreenOverlays();
/// How many requests the list holds.
uint32_t CountScreenOverlays();
/// Hands every request with a non-zero resulting strength to the device and empties the
/// list; returns how many were applied.
uint32_t ApplyScreenOverlays();

}  // namespace zyn
