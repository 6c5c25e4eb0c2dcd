/*
 * Turns what an output lists into the records a settings menu can offer. BuildModeList reads the
 * raw modes and hands them to FoldModes, which merges entries of one size and rounds each rate
 * through RoundedRefreshRate.
 */
#include "engine/render/dx11/PCDX11DisplayInfo.h"

#include <algorithm>

namespace zyn {

uint8_t RoundedRefreshRate(uint32_t numerator, uint32_t denominator) {
  if (denominator == 0) return 0;
  // 60000 / 1001 is 59.94, plus 0.5 is 60.44, stored as 60. The cap at 255 keeps the cast within
  // the byte.
  const double rate = static_cast<double>(numerator) / static_cast<double>(denominator) + 0.5;
  return static_cast<uint8_t>(std::min(rate, 255.0));
}

std::vector<DisplayModeInfo> FoldModes(const std::vector<platform::d3d::ModeDescription>& listed, bool dropSmall) {
  std::vector<DisplayModeInfo> modes;
  for (const platform::d3d::ModeDescription& mode : listed) {
    // Both sides must be small: 640 x 480 goes, 720 x 1280 stays.
    if (dropSmall && mode.width < kSmallestModeWidth && mode.height < kSmallestModeHeight) continue;
    const uint8_t rate = RoundedRefreshRate(mode.rateNumerator, mode.rateDenominator);
    auto same = std::find_if(modes.begin(), modes.end(), [&](const DisplayModeInfo& known) {
      return known.width == mode.width && known.height == mode.height;
    });
    if (same == modes.end()) {
      modes.push_back(DisplayModeInfo{static_cast<uint16_t>(mode.width), static_cast<uint16_t>(mode.height), {rate}, {}});
    } else if (std::find(same->refreshRates.begin(), same->refreshRates.end(), rate) == same->refreshRates.end()) {
      same->refreshRates.push_back(rate);
    }
  }
  return modes;
}

std::vector<DisplayModeInfo> BuildModeList(const platform::d3d::OutputObject& output, uint32_t format) {
  uint32_t count = 0;
  // The first call only asks for the count, which sizes the array for the second.
  if (!platform::d3d::Succeeded(output.GetDisplayModeList(format, 0, &count, nullptr)) || count == 0) return {};
  std::vector<platform::d3d::ModeDescription> listed(count);
  if (!platform::d3d::Succeeded(output.GetDisplayModeList(format, 0, &count, listed.data()))) return {};
  // The second call may report fewer modes; the unfilled tail must not be folded.
  listed.resize(count);
  return FoldModes(listed, true);
}

}  // namespace zyn
