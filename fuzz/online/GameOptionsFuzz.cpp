// Reads arbitrary bytes as the answer of "GetOptionsSet" (an options-set entity of the test
// fixture's metadata) and parses it into game options, whose lists must keep their default
// lengths: no crash, no hang, no read outside the input.
//
//   cmake --build build/fuzz --target fuzz_game_options
//   build/fuzz/fuzz/fuzz_game_options -max_total_time=120 -detect_leaks=0 /tmp/corpus-options

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/online/MallocAllocator.h"
#include "online/GameOptions.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZServiceMetadata.h"

namespace {

constexpr size_t kLargestInput = 1 << 16;
constexpr const char* kOptionsUrl = "https://h:443/svc/OptionsSets(1)";

Feldra::ZJsonDocument* ParseBody(const char* bytes, size_t size) {
  Feldra::ZMemoryBufferChain body(true);
  body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(size), bytes, static_cast<uint32_t>(size)));
  return Feldra::New<Feldra::ZJsonDocument>(body);
}

// The requests fixture's metadata, read once and kept for the process.
struct FixtureLookup : Feldra::IMetadataLookup {
  FixtureLookup() {
    std::ifstream file(VALLORN_REQUESTS_METADATA_FIXTURE);
    std::stringstream text;
    text << file.rdbuf();
    const std::string body = text.str();
    Feldra::ZJsonDocument* document = ParseBody(body.data(), body.size());
    metadata = Feldra::New<Feldra::ZServiceMetadata>(*document, Feldra::ZUrl("https://h/svc/$fl_metadata"));
    Feldra::Delete(document);
    if (!metadata->IsValid()) std::abort();
  }
  Feldra::ZServiceMetadata* FindMetadata(const Feldra::ZString&) override { return metadata; }
  Feldra::ZServiceMetadata* metadata;
};

FixtureLookup& Fixture() {
  static FixtureLookup* lookup = new FixtureLookup;  // kept: the process ends with it in use
  static Feldra::ScopedMetadataLookup* installed = new Feldra::ScopedMetadataLookup(*lookup);
  (void)installed;
  return *lookup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > kLargestInput) return 0;
  static const bool kDefaults = (zyn::InitGameOptionDefaults(), true);
  (void)kDefaults;
  const Feldra::ZServiceMetadata& metadata = *Fixture().metadata;
  Feldra::ZJsonDocument* document = ParseBody(reinterpret_cast<const char*>(data), size);
  Feldra::ZEntity entity(metadata.FindEntityType("Game.OptionsSet"), kOptionsUrl);
  Feldra::ReadAnswer(entity, *document);
  zyn::GameOptions options;
  options.Parse(&entity);
  const zyn::GameOptions defaults;
  for (uint32_t list = 0; list < zyn::GameOptions::kListCount; ++list)
    if (options.GetList(list).size() != defaults.GetList(list).size()) std::abort();
  Feldra::Delete(document);
  return 0;
}
