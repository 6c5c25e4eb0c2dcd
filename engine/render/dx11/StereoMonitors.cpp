/*
 * Works out from a display's EDID block which interleaved stereo kind it has and its native size.
 * Blocks of EDID 1.4 answer from their own timing flags; the others are looked up by manufacturer
 * and product code in a list read from a text file. ReadStereoMonitorFile loads the bytes and
 * ParseStereoMonitorList turns them into entries line by line, dropping lines that do not parse.
 * The order of the list matters, because the first matching entry wins.
 */
#include "engine/render/dx11/StereoMonitors.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "platform/files/DiskFile.h"
#include "platform/system/Process.h"

namespace zyn {
namespace {

constexpr size_t kManufacturerLetters = 3;
constexpr uint32_t kMaxFieldValue = 0xFFFF;
// Ten digits fit easily in the 64-bit sum, so it cannot overflow before the range check.
constexpr size_t kMaxFieldDigits = 10;

// EDID offsets.
constexpr size_t kEdidVersion = 18;
constexpr size_t kEdidRevision = 19;
constexpr size_t kEdidManufacturer = 8;
constexpr size_t kEdidProduct = 10;
// The timing offsets lie in the first detailed timing descriptor, which starts at byte 54 of the
// block.
constexpr size_t kTimingWidthLow = 56;
constexpr size_t kTimingWidthHigh = 58;
constexpr size_t kTimingHeightLow = 59;
constexpr size_t kTimingHeightHigh = 61;
constexpr size_t kTimingFlags = 71;
constexpr uint8_t kStereoFlagsMask = 0x61;
constexpr uint8_t kOddFlags = 0x21;
constexpr uint8_t kEvenFlags = 0x41;
// The upper half of the high byte holds bits 8 to 11 of the size: low byte 0x80 and high byte 0x70
// give 0x780, which is 1920.
constexpr uint8_t kHighNibble = 0xF0;

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Reads a decimal number of at most 65535 at `at`; false when there is none or it is larger.
bool ReadField(const char* line, size_t length, size_t* at, uint32_t* value) {
  size_t digits = 0;
  uint64_t number = 0;
  while (*at < length && IsDigit(line[*at]) && digits < kMaxFieldDigits) {
    number = number * 10 + static_cast<uint64_t>(line[*at] - '0');
    ++*at;
    ++digits;
  }
  // A digit still waiting here means the number had more than ten, leading zeros included. On
  // failure the value is not written, though the position may have moved.
  if (digits == 0 || number > kMaxFieldValue || (*at < length && IsDigit(line[*at]))) return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

// The number must follow the comma directly; a space between them makes the line malformed.
bool ReadCommaField(const char* line, size_t length, size_t* at, uint32_t* value) {
  if (*at >= length || line[*at] != ',') return false;
  ++*at;
  return ReadField(line, length, at, value);
}

/// One entry line (first character a capital, no line feed); false when it is malformed.
bool ParseEntry(const char* line, size_t length, StereoMonitorEntry* entry) {
  while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
  // The shortest possible start is three letters, a separator and one digit.
  if (length < kManufacturerLetters + 2) return false;
  for (size_t i = 0; i < kManufacturerLetters; ++i) {
    if (!IsCapital(line[i])) return false;
    entry->manufacturer[i] = line[i];
  }
  entry->manufacturer[kManufacturerLetters] = '\0';
  size_t at = kManufacturerLetters + 1;  // any one character separates the id from the code
  uint32_t product = 0, width = 0, height = 0, odd = 0;
  // The line must end right after the fourth number, as in "ABC 1234,1920,1080,1"; trailing blanks
  // were trimmed above.
  if (!ReadField(line, length, &at, &product) || !ReadCommaField(line, length, &at, &width) ||
      !ReadCommaField(line, length, &at, &height) || !ReadCommaField(line, length, &at, &odd) || at != length) {
    return false;
  }
  entry->productCode = static_cast<uint16_t>(product);
  entry->nativeWidth = static_cast<uint16_t>(width);
  entry->nativeHeight = static_cast<uint16_t>(height);
  entry->odd = odd != 0 ? 1 : 0;
  return true;
}

}  // namespace

StereoMonitorList ParseStereoMonitorList(const char* text, size_t size) {
  StereoMonitorList list;
  uint32_t lineNumber = 0;
  size_t start = 0;
  while (start < size) {
    const void* feed = std::memchr(text + start, '\n', size - start);
    // A last line without a line feed ends at the end of the text.
    const size_t end = feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - text) : size;
    ++lineNumber;
    const char* line = text + start;
    const size_t length = end - start;
    // Moved on before any of the checks below, so each continue goes to the next line.
    start = end + 1;
    // Blank lines and lines that start with anything but a capital are passed over without a log
    // entry, which leaves room for remarks in the file.
    if (length == 0 || !IsCapital(line[0])) continue;
    StereoMonitorEntry entry{};
    if (!ParseEntry(line, length, &entry)) {
      Log("[Render] %s: line %u is not an entry (\"ABC 1234,width,height,odd\"); refused", kStereoMonitorFileName,
          lineNumber);
      continue;
    }
    // An entry without a size is dropped silently and does not count towards the limit.
    if (entry.nativeWidth == 0 || entry.nativeHeight == 0) continue;
    // Tested only once another usable entry has been found, so a list of exactly the maximum
    // length logs nothing.
    if (list.size() == kMaxStereoMonitors) {
      Log("[Render] %s: more than %zu entries; line %u and those after it dropped", kStereoMonitorFileName,
          kMaxStereoMonitors, lineNumber);
      break;
    }
    list.push_back(entry);
  }
  return list;
}

StereoMonitorList ReadStereoMonitorFile(const std::string& path) {
  const platform::DiskHandle file = platform::OpenDiskFile(path.c_str());
  // A file that cannot be opened gives an empty list and no log entry.
  if (file == platform::kNoDiskHandle) return {};
  StereoMonitorList list;
  const int64_t size = platform::GetDiskFileSize(file);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxStereoMonitorFileBytes) {
    Log("[Render] %s: %lld bytes, more than %zu; refused", kStereoMonitorFileName, static_cast<long long>(size),
        kMaxStereoMonitorFileBytes);
  } else {
    std::vector<char> text(static_cast<size_t>(size));
    const int64_t got = platform::ReadDiskFile(file, 0, text.data(), static_cast<uint32_t>(text.size()));
    // A short read is refused as a whole, since its last line could be cut off and still parse
    // with wrong numbers.
    if (got == size) {
      list = ParseStereoMonitorList(text.data(), text.size());
    } else {
      Log("[Render] %s could not be read", kStereoMonitorFileName);
    }
  }
  platform::CloseDiskFile(file);
  return list;
}

// The result keeps its trailing slash, so a file name can be appended directly. It is empty when
// the path cannot be had or contains no slash.
std::string ProgramFolder() {
  char path[platform::kMaxPath];
  if (!platform::GetProgramPath(path, sizeof(path))) return {};
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? std::string(path, static_cast<size_t>(slash - path) + 1) : std::string();
}

void GetInterleavedStereoKind(const uint8_t* edid, size_t size, const StereoMonitorList& list, int32_t* kind,
                              int32_t* width, int32_t* height) {
  *kind = kInterleavedNone;
  *width = 0;
  *height = 0;
  if (edid == nullptr || size < kEdidBlockBytes) {
    Log("[Render] EDID block of %zu bytes, fewer than %zu; not classified", edid == nullptr ? 0 : size,
        kEdidBlockBytes);
    return;
  }
  if (edid[kEdidVersion] == 1 && edid[kEdidRevision] == 4) {
    const uint8_t flags = edid[kTimingFlags] & kStereoFlagsMask;
    // Odd is tested first, so flags with all the mask's bits set count as odd; 0x21 gives odd,
    // 0x41 even, and 0x01 neither.
    if ((flags & kOddFlags) == kOddFlags) {
      *kind = kInterleavedOdd;
    } else if ((flags & kEvenFlags) == kEvenFlags) {
      *kind = kInterleavedEven;
    } else {
      // A 1.4 block without either kind stays at none; the list is not consulted for it.
      return;
    }
    *width = edid[kTimingWidthLow] | (edid[kTimingWidthHigh] & kHighNibble) << 4;
    *height = edid[kTimingHeightLow] | (edid[kTimingHeightHigh] & kHighNibble) << 4;
    return;
  }
  // Three 5-bit letters, 1 = 'A', most significant first.
  const uint32_t id = static_cast<uint32_t>(edid[kEdidManufacturer]) << 8 | edid[kEdidManufacturer + 1];
  // Bytes 0x04 and 0x43 make the id 0x0443, whose 5-bit groups 1, 2 and 3 spell "ABC".
  const char manufacturer[4] = {static_cast<char>('A' - 1 + ((id >> 10) & 0x1F)),
                                static_cast<char>('A' - 1 + ((id >> 5) & 0x1F)),
                                static_cast<char>('A' - 1 + (id & 0x1F)), '\0'};
  // Unlike the manufacturer id, the product code is stored low byte first: 0xD2, 0x04 is 1234.
  const uint16_t product = static_cast<uint16_t>(edid[kEdidProduct] | edid[kEdidProduct + 1] << 8);
  for (const StereoMonitorEntry& entry : list) {
    if (std::memcmp(entry.manufacturer, manufacturer, sizeof(manufacturer)) != 0) continue;
    // Product code 0 in the list matches each product of that manufacturer, so entries for
    // particular products must stand before it.
    if (entry.productCode != product && entry.productCode != 0) continue;
    *kind = entry.odd != 0 ? kInterleavedOdd : kInterleavedEven;
    *width = entry.nativeWidth;
    *height = entry.nativeHeight;
    return;
  }
}

}  // namespace zyn
