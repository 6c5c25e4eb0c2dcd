// Parses arbitrary texts as station URLs in the mode used for texts from peers (dotted
// addresses only, no lookup): every getter, the text formatted and parsed again, equality
// and IsSameAddress against the re-parse, and the same text as an inet address. No crash,
// no hang, no lookup, and a valid URL's text reads back to an equal URL.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/urls/StationURL.h"
#include "platform/net/Resolver.h"

namespace {

// Texts of a URL in a message are short; a few more cover the format limit.
constexpr size_t kMaxText = 1200;
constexpr Corvane::InetAddress::Lookup kFromPeer = Corvane::InetAddress::Lookup::kDottedOnly;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size > kMaxText) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  // Plain bytes too: most interesting texts are ASCII.
  if (size % 2 == 1) text.assign(data, data + size);
  for (char16_t& c : text) {
    if (c == 0) c = u' ';
  }
  const uint32_t lookups = platform::GetResolverLookupCount();

  Corvane::StationURL url(text.c_str(), kFromPeer);
  const bool valid = url.IsValid();
  url.GetType();
  url.GetAddress();
  url.GetPortNumber();
  url.GetStreamID();
  url.GetConnectionID();
  url.GetRVConnectionID();
  url.GetURLType();
  url.GetIntParam(u"stream", -1);
  const Corvane::String formatted = url.GetURL();
  Corvane::StationURL again(formatted, kFromPeer);
  if (valid && !formatted.IsNull()) {
    if (!again.IsValid() || again != url || !again.IsSameAddress(url)) std::abort();
  }
  Corvane::StationURL copy(url);
  if (copy != url) std::abort();

  Corvane::InetAddress address;
  address.SetAddress(text.c_str(), kFromPeer);
  address.ToString();
  if (platform::GetResolverLookupCount() != lookups) std::abort();  // texts from peers never look up
  return 0;
}
