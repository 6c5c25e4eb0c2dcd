#pragma once
// The request head in the library's fixed form: the standard headers every request
// carries (the game's identity, the platform, the player's ticket, the data-service
// version) merged over the caller's, and the head text written from them. Header lines
// go out in the byte order of their names; the library's user agent is appended to the
// caller's or written alone.
//
//   Feldra::TOrderedMap<Feldra::ZString, Feldra::ZString> headers;
//   Feldra::AddStandardHeaders(userHeaders, body, identity, &headers);
//   Feldra::ZString head = Feldra::WriteRequestHead({"GET", url, accept, true, false}, headers);

#include <cstdint>

#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/data/ZUrl.h"

namespace Feldra {

using ZHeaderMap = TOrderedMap<ZString, ZString>;

/// Who asks: the game interface's identity and the ticket as it stands.
struct ZRequestIdentity {
  ZString buildId;
  ZString gameName;
  ZString gameVersion;
  ZString databaseTarget;  // empty: no such header
  ZTicketRecord ticket;
};

/// What the body headers say.
struct ZRequestBodyShape {
  ZString contentType;  // empty: no such header
  uint32_t contentLength = 0;
  bool chunked = false;
};

/// The request line's parts and the connection's wishes.
struct ZRequestLine {
  ZString method;
  const ZUrl* url = nullptr;
  ZString accept;  // empty: any type
  bool keepAlive = true;
  bool absoluteTarget = false;  // through a plain HTTP proxy: the whole URL as the target
};

/// The product token every request's user agent carries.
inline constexpr const char* kLibraryUserAgent = "FL/4.2.5/Windows/official";

/// Copies the caller's headers into `headers`, then sets the standard ones over them.
void AddStandardHeaders(const ZHeaderMap& userHeaders, const ZRequestBodyShape& body,
                        const ZRequestIdentity& identity, ZHeaderMap* headers);

/// The whole head, its empty closing line included.
ZString WriteRequestHead(const ZRequestLine& line, const ZHeaderMap& headers);

}  // namespace Feldra
