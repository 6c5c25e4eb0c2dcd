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
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/odata/IMetadataLookup.h"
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

Feldra::ZJsonDocument* ParseBody(const char* bytes, size_t size) {
  Feldra::ZMemoryBufferChain body(true);
  body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(size), bytes, static_cast<uint32_t>(size)));
  return Feldra::New<Feldra::ZJsonDocument>(body);
}

// The fixture's metadata, read once and kept for the process: every service has it.
struct FixtureLookup : Feldra::IMetadataLookup {
  FixtureLookup() {
    std::ifstream file(VALLORN_ODATA_METADATA_FIXTURE);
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
  const Feldra::ZServiceMetadata& metadata = *Fixture().metadata;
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
