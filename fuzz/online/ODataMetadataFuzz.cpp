// Reads arbitrary bytes as a service's metadata document, resolves it and asks it which
// entity types URL paths address: no crash, no hang, no read outside the input. The input
// is the document, then optionally a NUL and paths (one a line) put under the root.
//
//   cmake --build build/fuzz --target fuzz_odata_metadata
//   mkdir -p /tmp/corpus-metadata && cp tests/support/online/metadata.json /tmp/corpus-metadata/
//   build/fuzz/fuzz/fuzz_odata_metadata -max_total_time=300 -detect_leaks=0 /tmp/corpus-metadata

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/odata/ZMetadataFunctionImport.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "online/feldra/odata/ZServiceMetadata.h"

namespace {

constexpr const char* kRoot = "https://h/svc/";
constexpr size_t kLargestInput = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > kLargestInput) return 0;
  const auto* bytes = reinterpret_cast<const char*>(data);
  const void* separator = std::memchr(bytes, '\0', size);
  const size_t bodySize = separator ? static_cast<size_t>(static_cast<const char*>(separator) - bytes) : size;

  Feldra::ZMemoryBufferChain body(true);
  body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(bodySize), bytes,
                                                  static_cast<uint32_t>(bodySize)));
  const Feldra::ZServiceMetadata metadata(body, Feldra::ZUrl("https://h/svc/$fl_metadata"));
  if (!metadata.IsValid()) return 0;

  // Resolved references point into the document's own records.
  for (const Feldra::ZMetadataFunctionImport* import : metadata.GetFunctionImports()) {
    const Feldra::ZMetadataEntityType* type = import->GetEntityType();
    if (type && !metadata.FindEntityType(type->GetFullName())) std::abort();
  }
  size_t at = bodySize + 1;
  while (at < size) {
    const void* end = std::memchr(bytes + at, '\n', size - at);
    const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - (bytes + at)) : size - at;
    const Feldra::ZString path(bytes + at, static_cast<uint32_t>(length));
    metadata.EntityTypeForUrl(Feldra::ZUrl(Feldra::ZString(kRoot).Concat(path)));
    at += length + 1;
  }
  return 0;
}
