#include "engine/resource/SymbolIdReader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/file/FileSystem.h"

namespace zyn {
namespace {

constexpr uint32_t kNoName = 0xFFFFFFFFu;
constexpr uint32_t kPairCodes = 65536;
constexpr uint16_t kPairCountLimit = 0xFFFF;

InListNode g_liveReaders{};

// Destroys the readers still alive when the program exits.
struct LiveReaderCleanup {
  ~LiveReaderCleanup() { SymbolIdReader::DestroyLiveReaders(); }
} g_liveReaderCleanup;

// One line of the file within [begin, end): the id and the name field.
struct SymbolLine {
  bool hasId;
  uint32_t id;
  const char* field;    // the name field: up to the next comma, CR, LF or the end
  uint32_t fieldLength;
};

// A walk over the lines of the file text, never past its end.
class LineCursor {
 public:
  LineCursor(const char* text, uint32_t size) : at_(text), end_(text + size) {}

  bool AtEnd() const { return at_ >= end_ || *at_ == '\0'; }

  // Reads a non-negative decimal number; false without digits. Large values saturate.
  bool ReadNumber(uint32_t* value) {
    uint64_t number = 0;
    const char* start = at_;
    while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
      number = std::min<uint64_t>(number * 10 + static_cast<uint64_t>(*at_ - '0'), 0xFFFFFFFFull);
      ++at_;
    }
    *value = static_cast<uint32_t>(number);
    return at_ != start;
  }

  bool Take(char c) {
    if (at_ < end_ && *at_ == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // The first line: "%d,%d"; returns the second number (0 when it does not parse).
  uint32_t ReadHeader() {
    uint32_t first = 0;
    uint32_t count = 0;
    Take('-');
    const bool ok = ReadNumber(&first) && Take(',') && ReadNumber(&count);
    SkipLine();
    return ok ? count : 0;
  }

  SymbolLine ReadLine() {
    SymbolLine line{};
    line.hasId = ReadNumber(&line.id) && Take(',');
    line.field = at_;
    while (at_ < end_ && *at_ != ',' && *at_ != '\r' && *at_ != '\n' && *at_ != '\0') ++at_;
    line.fieldLength = static_cast<uint32_t>(at_ - line.field);
    SkipLine();
    return line;
  }

 private:
  void SkipLine() {
    while (at_ < end_ && *at_ != '\n' && *at_ != '\0') ++at_;
    if (at_ < end_ && *at_ == '\n') ++at_;
  }

  const char* at_;
  const char* end_;
};

bool StartsWith(const char* field, uint32_t length, const char* prefix) {
  const size_t prefixLength = strlen(prefix);
  return length >= prefixLength && memcmp(field, prefix, prefixLength) == 0;
}

bool IsPlacement(const SymbolLine& line) {
  return StartsWith(line.field, line.fieldLength, "zplacement") || StartsWith(line.field, line.fieldLength, "zimf");
}

// The entered part of a name field: behind the last colon when it holds one and no backslash.
void EnteredName(const SymbolLine& line, const char** name, uint32_t* length) {
  const char* lastColon = nullptr;
  for (uint32_t i = 0; i < line.fieldLength; ++i) {
    if (line.field[i] == '\\') {
      lastColon = nullptr;
      break;
    }
    if (line.field[i] == ':') lastColon = line.field + i;
  }
  *name = lastColon != nullptr ? lastColon + 1 : line.field;
  *length = static_cast<uint32_t>(line.field + line.fieldLength - *name);
}

struct PairCount {
  uint16_t code;
  uint16_t count;
};

void BuildPairTable(const char* text, uint32_t size, SymbolPairTable* table) {
  std::vector<uint16_t> counts(kPairCodes, 0);
  LineCursor cursor(text, size);
  for (uint32_t lines = cursor.ReadHeader(); lines > 0 && !cursor.AtEnd(); --lines) {
    const SymbolLine line = cursor.ReadLine();
    if (!line.hasId || line.id > kMaxSymbolId || IsPlacement(line)) continue;
    for (uint32_t i = 0; i + 1 < line.fieldLength; ++i) {
      const uint32_t code = static_cast<uint8_t>(line.field[i]) * 256u + static_cast<uint8_t>(line.field[i + 1]);
      if (counts[code] < kPairCountLimit) ++counts[code];
    }
  }
  // The most frequent pairs, ties by code, so the table does not depend on the sort's
  // implementation; only the pairs the text has are sorted, codes it lacks follow in order.
  std::vector<PairCount> seen;
  for (uint32_t code = 0; code < kPairCodes; ++code)
    if (counts[code] != 0) seen.push_back({static_cast<uint16_t>(code), counts[code]});
  constexpr auto kPairs = static_cast<size_t>(kSymbolPairCount);
  const size_t ranked = std::min(seen.size(), kPairs);
  std::partial_sort(seen.begin(), seen.begin() + static_cast<ptrdiff_t>(ranked), seen.end(),
                    [](const PairCount& a, const PairCount& b) {
                      return a.count != b.count ? a.count > b.count : a.code < b.code;
                    });
  uint32_t unseen = 0;
  for (size_t k = 0; k < kPairs; ++k) {
    uint16_t code;
    if (k < ranked) {
      code = seen[k].code;
    } else {
      while (counts[unseen] != 0) ++unseen;
      code = static_cast<uint16_t>(unseen++);
    }
    table->pairs[2 * k] = static_cast<char>(code >> 8);
    table->pairs[2 * k + 1] = static_cast<char>(code & 0xFF);
  }
  table->pairs[kSymbolPairCount * 2] = '\0';
}

}  // namespace

SymbolIdReader::SymbolIdReader() { InList::PushFront(&g_liveReaders, &link_); }

SymbolIdReader::~SymbolIdReader() {
  Clear();
  InList::Unlink(&link_);
}

void SymbolIdReader::DestroyLiveReaders() {
  while (InListNode* node = InList::PopFront(&g_liveReaders))
    delete reinterpret_cast<SymbolIdReader*>(reinterpret_cast<char*>(node) - offsetof(SymbolIdReader, link_));
}

void SymbolIdReader::Clear() {
  delete[] packedNames_;
  delete[] nameOffsets_;
  packedNames_ = nullptr;
  nameOffsets_ = nullptr;
  largestId_ = lineCount_ = nameCount_ = 0;
  pairs_ = {};
}

void SymbolIdReader::Read(const char* path) {
  Clear();
  FileSystem* fileSystem = GetFileSystem();
  if (fileSystem == nullptr) return;
  const uint32_t size = fileSystem->GetFileSize(path);
  uint8_t* text = ReadWholeFile(path);
  if (text == nullptr) return;
  ReadText(reinterpret_cast<const char*>(text), size);
  delete[] text;
}

void SymbolIdReader::ReadText(const char* text, uint32_t size) {
  Clear();
  BuildPairTable(text, size, &pairs_);

  // First pass: the largest id of any line, placements included.
  LineCursor cursor(text, size);
  const uint32_t announced = cursor.ReadHeader();
  for (uint32_t lines = announced; lines > 0 && !cursor.AtEnd(); --lines) {
    const SymbolLine line = cursor.ReadLine();
    ++lineCount_;
    if (line.hasId && line.id <= kMaxSymbolId) largestId_ = std::max(largestId_, line.id);
  }

  nameOffsets_ = new uint32_t[largestId_ + 1];
  std::fill(nameOffsets_, nameOffsets_ + largestId_ + 1, kNoName);
  // Packed names never take more than the text: each name comes from it, with a terminator
  // standing in for its line's end.
  packedNames_ = new uint8_t[static_cast<size_t>(size) + 1];
  uint32_t written = 0;

  LineCursor second(text, size);
  second.ReadHeader();
  for (uint32_t lines = announced; lines > 0 && !second.AtEnd(); --lines) {
    const SymbolLine line = second.ReadLine();
    if (!line.hasId || line.id > kMaxSymbolId || IsPlacement(line)) continue;
    const char* name;
    uint32_t length;
    EnteredName(line, &name, &length);
    char* slot = reinterpret_cast<char*>(packedNames_ + written);
    memcpy(slot, name, length);
    slot[length] = '\0';
    nameOffsets_[line.id] = written;
    written += static_cast<uint32_t>(PackName(pairs_, slot, packedNames_ + written)) + 1;
    ++nameCount_;
  }
  // Keep only the bytes used; the offsets stay valid.
  auto* shrunk = new uint8_t[written + 1];
  memcpy(shrunk, packedNames_, written);
  shrunk[written] = 0;
  delete[] packedNames_;
  packedNames_ = shrunk;
}

const char* SymbolIdReader::GetName(uint32_t id) {
  unpacked_[0] = '\0';
  if (id == 0 || id > largestId_ || nameOffsets_[id] == kNoName) return unpacked_;
  UnpackName(pairs_, packedNames_ + nameOffsets_[id], unpacked_, sizeof(unpacked_));
  return unpacked_;
}

}  // namespace zyn
