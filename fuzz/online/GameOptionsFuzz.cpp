// Reads arbitrary bytes as the answer of "GetOptionsSet" (an options-set entity of the test
// fixture's metadata) and parses it into game options, whose lists must keep their default
// lengths: no crash, no hang, no read outside the input.
//
//   cmake --build build/fuzz --target fuzz_game_options
//   build/fuzz/fuzz/fuzz_game_options -max_total_time=120 -detect_leaks=0 /tmp/corpus-options

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/online/FixtureMetadata.h"
#include "fuzz/online/MallocAllocator.h"
#include "online/GameOptions.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZServiceMetadata.h"

namespace {

constexpr size_t kLargestInput = 1 << 16;
constexpr const char* kOptionsUrl = "https://h:443/svc/OptionsSets(1)";

using fuzz_online::ParseBody;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > kLargestInput) return 0;
  static const bool kDefaults = (zyn::InitGameOptionDefaults(), true);
  (void)kDefaults;
  const Feldra::ZServiceMetadata& metadata = fuzz_online::FixtureMetadata(VALLORN_REQUESTS_METADATA_FIXTURE);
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
