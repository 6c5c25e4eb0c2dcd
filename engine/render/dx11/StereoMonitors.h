#pragma once
// Row-interleaved (passive) stereo monitors: the list shipped beside the program
// ("stereo_monitors.txt") and the classification of a monitor from its EDID block.
//
//   zyn::StereoMonitorList list = zyn::ParseStereoMonitorList(text, size);
//   int32_t kind, width, height;
//   zyn::GetInterleavedStereoKind(edid, edidSize, list, &kind, &width, &height);  // kind 0, 2 or 5
//
// Both inputs come from outside the program: the list is bounded in size and entries, every
// field is checked, and a line or an EDID block that does not hold is refused with a log line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

/// Interleaved stereo kinds: rows start on the odd or on the even line.
constexpr int32_t kInterleavedNone = 0;
constexpr int32_t kInterleavedOdd = 2;
constexpr int32_t kInterleavedEven = 5;

/// The list file's name, in the program's folder.
constexpr char kStereoMonitorFileName[] = "stereo_monitors.txt";
/// A larger list file is refused whole; entries past the limit are dropped.
constexpr size_t kMaxStereoMonitorFileBytes = 64 * 1024;
constexpr size_t kMaxStereoMonitors = 256;
/// Bytes of an EDID base block, the least the classification reads from.
constexpr size_t kEdidBlockBytes = 128;

struct StereoMonitorEntry {
  char manufacturer[4];  // three capitals and a terminating zero
  uint16_t productCode;  // 0 matches every product of the manufacturer
  uint16_t nativeWidth;
  uint16_t nativeHeight;
  uint8_t odd;  // non-zero: kind 2, else kind 5
};

using StereoMonitorList = std::vector<StereoMonitorEntry>;

/// The entries of a list file's text. Lines not starting with 'A'..'Z' are ignored; an entry
/// of width or height 0 is dropped; a malformed entry line is refused with a log line.
StereoMonitorList ParseStereoMonitorList(const char* text, size_t size);
/// Reads a list file whole; empty when it is missing, unreadable or too large (logged).
StereoMonitorList ReadStereoMonitorFile(const std::string& path);
/// The folder the program file is in, ending in '/'; empty when unknown.
std::string ProgramFolder();

/// Classifies a monitor from its EDID block (0 for all three outputs when it is not an
/// interleaved stereo monitor). A block shorter than kEdidBlockBytes is refused (logged).
void GetInterleavedStereoKind(const uint8_t* edid, size_t size, const StereoMonitorList& list, int32_t* kind,
                              int32_t* width, int32_t* height);

}  // namespace zyn
