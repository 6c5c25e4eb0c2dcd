// A game section's two saved reference words over mutated streams and tables of any size:
// each loaded reference is null or a record of its own table, an index not below the table's
// count loads as null, and saving what was loaded writes back the index it came from (or -1).
//
// Input: two bytes, the sizes of the 12-byte and the 8-byte table (each taken modulo 17), then
// the stream the words are read from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/instance/streaming/StateStreams.h"
#include "game/components/families/uber/UberSectionWords.h"

namespace {

constexpr uint32_t kMostRecords = 17;

// Static, as loaded data is: its addresses fit the engine's 32-bit words.
zyn::UberInteractionPoint g_points[kMostRecords];
zyn::UberSectionLink g_links[kMostRecords];

template <class Record>
bool Within(const Record* record, std::span<const Record> table) {
  return record == nullptr || (record >= table.data() && record < table.data() + table.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::span<const zyn::UberInteractionPoint> points(g_points, data[0] % kMostRecords);
  const std::span<const zyn::UberSectionLink> links(g_links, data[1] % kMostRecords);
  const uint8_t* stream = data + 2;
  const auto streamBytes = static_cast<uint32_t>(size - 2);
  zyn::StateReader reader(stream, streamBytes);
  const zyn::UberInteractionPoint* entry = &g_points[0];
  const zyn::UberSectionLink* link = &g_links[0];
  const bool whole = zyn::LoadSectionWords(reader, points, links, entry, link);
  if (!Within(entry, points) || !Within(link, links)) std::abort();
  if (!whole) return 0;
  uint32_t words[2];
  std::memcpy(words, stream, sizeof words);
  uint8_t bytes[sizeof words];
  zyn::StateWriter writer(bytes, sizeof bytes);
  if (!zyn::SaveSectionWords(writer, entry, points, link, links)) std::abort();
  uint32_t saved[2];
  std::memcpy(saved, bytes, sizeof saved);
  const uint32_t expectEntry = words[0] < points.size() ? words[0] : zyn::kNoRecordIndex;
  const uint32_t expectLink = words[1] < links.size() ? words[1] : zyn::kNoRecordIndex;
  if (saved[0] != expectEntry || saved[1] != expectLink) std::abort();
  return 0;
}
