// Parses arbitrary text as a URL and resolves its second line against its first: no
// crash, no hang, no read outside the input; a valid URL's printed form parses to an
// equal URL that prints the same (unless its host holds a '!').
//
//   cmake --build build/fuzz --target fuzz_url
//   build/fuzz/fuzz/fuzz_url -max_total_time=300 -detect_leaks=0 /tmp/corpus-url

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/data/ZUrl.h"

namespace {

void CheckRoundTrip(const Feldra::ZUrl& url) {
  // A host that holds '!' (the text after a user part's '!') prints as a user part of its
  // own when the user is empty, so only the others come back equal.
  if (!url.IsValid() || url.Host().IndexOf('!', 0) >= 0) return;
  const Feldra::ZString printed = url.ToString(true);
  const Feldra::ZUrl again(printed);
  if (!again.Equals(url) || !again.ToString(true).Equals(printed)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > 4096) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const char* newline = static_cast<const char*>(std::memchr(text, '\n', size));
  const size_t firstLength = newline ? static_cast<size_t>(newline - text) : size;

  const Feldra::ZUrl base(Feldra::ZString(text, static_cast<uint32_t>(firstLength)));
  CheckRoundTrip(base);
  (void)base.GetPathAndQuery();
  if (newline) {
    const Feldra::ZString reference(newline + 1, static_cast<uint32_t>(size - firstLength - 1));
    const Feldra::ZUrl resolved = Feldra::ZUrl::Resolve(base, reference);
    CheckRoundTrip(resolved);
    (void)resolved.Less(base);
    (void)base.Less(resolved);
  }
  return 0;
}
