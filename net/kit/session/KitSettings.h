#pragma once
// The kit's process-wide settings that two stations compare before one joins the other,
// and the product tag the generated data declarations register at start-up.

#include <cstdint>

namespace Corvane {

struct KitSettings {
  /// The options this station runs with.
  uint32_t localOptionMask = 0;
  /// The options a joining peer may run with.
  uint32_t acceptedOptionMask = 0;
};

/// The one set of kit settings.
KitSettings& GetKitSettings();

/// Keeps the pointer to the product's short tag (not copied).
void SetProductTag(const char16_t* tag);
/// The registered tag; null until one is set.
const char16_t* GetProductTag();

}  // namespace Corvane
