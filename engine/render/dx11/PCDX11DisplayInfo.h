#pragma once
// What the Direct3D 11 device manager lists of the machine: adapters with their outputs and
// full-screen display modes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/IPCDeviceManager.h"
#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/RecordingFactory.h"

namespace zyn {

struct DisplayModeInfo {
  uint16_t width;
  uint16_t height;
  std::vector<uint8_t> refreshRates;  // Hz, in enumeration order, without repeats
  SurroundViewport viewport;
};

/// Characters a name holds at most: an adapter's, an output's, a vendor display's part of one.
constexpr size_t kAdapterNameCharacters = 128;
constexpr size_t kOutputNameCharacters = 255;
constexpr size_t kVendorDisplayNameCharacters = 64;

/// "%s (%d)" of UTF-8 text and a number as wide text of at most `characters` characters.
std::u16string NumberedName(const std::string& text, uint32_t number, size_t characters);

struct OutputInfo {
  int32_t index;
  std::u16string name;  // "%s (%d)": the monitor's device string and the 1-based output number
  platform::MonitorHandle monitor;
  int32_t left, top, right, bottom;  // desktop rectangle
  std::vector<DisplayModeInfo> modes;
  platform::d3d::OutputObject* output;  // held
  int32_t interleavedStereoKind;         // 0 none, 2, 5
  int32_t nativeStereoWidth;
  int32_t nativeStereoHeight;
};

struct AdapterInfo {
  int32_t index;
  std::u16string name;  // "%s (%d)": the description and the 1-based enumeration number
  platform::d3d::AdapterObject* adapter;  // held
  uint32_t modeListFormat = platform::d3d::kFormatR8G8B8A8Unorm;
  uint32_t backBufferFormat = platform::d3d::kFormatR8G8B8A8Unorm;
  uint32_t depthFormat = platform::d3d::kFormatR24G8Typeless;
  std::vector<OutputInfo> outputs;
  std::vector<DisplayModeInfo> amdStereoModes;
  uint32_t featureLevel = 0;  // reached on it; 0 until a device was made
};

/// Modes below this size on both sides are not offered.
constexpr uint16_t kSmallestModeWidth = 800;
constexpr uint16_t kSmallestModeHeight = 600;

/// Folds listed modes into records: rates rounded to whole Hz and folded per size, in
/// enumeration order; with `dropSmall` modes under 800 x 600 are not offered.
std::vector<DisplayModeInfo> FoldModes(const std::vector<platform::d3d::ModeDescription>& listed, bool dropSmall);
/// Builds an output's mode list from what it lists in the format: modes under 800 x 600
/// dropped, rates rounded to whole Hz and folded per size, in enumeration order. Empty when
/// the list cannot be read.
std::vector<DisplayModeInfo> BuildModeList(const platform::d3d::OutputObject& output, uint32_t format);
/// The rate of a listed mode in whole Hz (numerator / denominator + 0.5, truncated).
uint8_t RoundedRefreshRate(uint32_t numerator, uint32_t denominator);

}  // namespace zyn
