// A section's saved reference words from mutated streams: the first two bytes size the two
// tables (0-255 records each), the rest is the stream. Every loaded reference is null or a
// record of its table, and what loads saves back to the same words.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/instance/streaming/StateStreams.h"
#include "game/components/families/uber/UberSectionWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::vector<zyn::UberInteractionPoint> points(data[0]);
  const std::vector<zyn::UberSectionLink> links(data[1]);
  zyn::StateReader reader(data + 2, static_cast<uint32_t>(size - 2));
  const zyn::UberInteractionPoint* entry = nullptr;
  const zyn::UberSectionLink* link = nullptr;
  const bool complete = zyn::LoadSectionWords(reader, points, links, entry, link);
  if (entry != nullptr && (entry < points.data() || entry >= points.data() + points.size())) std::abort();
  if (link != nullptr && (link < links.data() || link >= links.data() + links.size())) std::abort();
  if (!complete) return 0;

  uint8_t again[8];
  zyn::StateWriter writer(again, sizeof(again));
  if (!zyn::SaveSectionWords(writer, entry, points, link, links)) std::abort();
  zyn::StateReader reread(again, sizeof(again));
  const zyn::UberInteractionPoint* entryAgain = nullptr;
  const zyn::UberSectionLink* linkAgain = nullptr;
  if (!zyn::LoadSectionWords(reread, points, links, entryAgain, linkAgain) || entryAgain != entry || linkAgain != link)
    std::abort();
  return 0;
}
