#pragma once
// What the online fuzz targets share: a body of bytes read as a JSON document, and a test
// fixture's service metadata read once from its file and installed as every service's for the
// process (a fixture that does not read whole stops the target at once).
//
//   Feldra::ZJsonDocument* document = fuzz_online::ParseBody(bytes, size);
//   const Feldra::ZServiceMetadata& metadata = fuzz_online::FixtureMetadata(VALLORN_..._FIXTURE);

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/odata/ZServiceMetadata.h"

namespace fuzz_online {

inline Feldra::ZJsonDocument* ParseBody(const char* bytes, size_t size) {
  Feldra::ZMemoryBufferChain body(true);
  body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(size), bytes, static_cast<uint32_t>(size)));
  return Feldra::New<Feldra::ZJsonDocument>(body);
}

/// The metadata of the fixture file at `path`, answering for every service.
struct FixtureLookup : Feldra::IMetadataLookup {
  explicit FixtureLookup(const char* path) {
    std::ifstream file(path);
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

/// The first call's fixture, read and installed once; kept, as the process ends with it in use.
inline const Feldra::ZServiceMetadata& FixtureMetadata(const char* path) {
  static FixtureLookup* lookup = new FixtureLookup(path);
  static Feldra::ScopedMetadataLookup* installed = new Feldra::ScopedMetadataLookup(*lookup);
  (void)installed;
  return *lookup->metadata;
}

}  // namespace fuzz_online
