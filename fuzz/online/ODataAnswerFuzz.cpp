// Reads arbitrary bytes as the answers of a data service against the test fixture's
// metadata: an entry, a feed or a service-operation result, picked by the first byte.
// Every entry read whole is written back as a request body, which must parse, and read
// again: no crash, no hang, no read outside the input, never a body that does not parse.
//
//   cmake --build build/fuzz --target fuzz_odata_answers
//   mkdir -p /tmp/corpus-answers && cp fuzz/seeds/odata-* /tmp/corpus-answers/
//   build/fuzz/fuzz/fuzz_odata_answers -max_total_time=300 -detect_leaks=0 /tmp/corpus-answers

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/online/FixtureMetadata.h"
#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/odata/JsonTextWriter.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceOperationResult.h"

namespace {

constexpr size_t kLargestInput = 1 << 20;
constexpr uint32_t kBodyRoom = 1024;
constexpr const char* kPlayerUrl = "https://h:443/svc/Players('x')";
constexpr const char* kRoot = "https://h:443/svc/";

using fuzz_online::ParseBody;

// Writes the entry as a request body, which must parse, and reads that body again.
void WriteAndReadAgain(Feldra::ZEntity& entity) {
  if (!entity.IsValid()) return;
  Feldra::ZJsonObject object;
  if (!entity.WriteJson(object, 0)) return;
  Feldra::ZStringBuilder text(kBodyRoom);
  if (!Feldra::WriteJsonText(&text, object)) std::abort();
  if (text.Length() == 0) return;
  Feldra::ZJsonDocument* written = ParseBody(text.Data(), text.Length());
  if (!written->ok) std::abort();
  Feldra::ZEntity again(entity.GetEntityType(), entity.GetUrlText());
  Feldra::ReadAnswer(again, *written);
  Feldra::Delete(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size < 1 || size > kLargestInput) return 0;
  const Feldra::ZServiceMetadata& metadata = fuzz_online::FixtureMetadata(VALLORN_ODATA_METADATA_FIXTURE);
  Feldra::ZJsonDocument* document = ParseBody(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      Feldra::ZEntity entity(metadata.FindEntityType("Game.Player"), kPlayerUrl);
      Feldra::ReadAnswer(entity, *document);
      WriteAndReadAgain(entity);
      break;
    }
    case 1: {
      const Feldra::ZUrl url("https://h/svc/Players");
      Feldra::ZEntityFeed feed(url, metadata.EntityTypeForUrl(url), kRoot);
      if (Feldra::ReadAnswer(feed, *document))
        for (Feldra::ZAtomEntry* entry : feed.GetEntries()) WriteAndReadAgain(*static_cast<Feldra::ZEntity*>(entry));
      break;
    }
    default: {
      Feldra::ZServiceOperationResult result(kRoot);
      Feldra::ReadAnswer(result, *document);
      break;
    }
  }
  Feldra::Delete(document);
  return 0;
}
