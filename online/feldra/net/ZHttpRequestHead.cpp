#include "online/feldra/net/ZHttpRequestHead.h"

#include "online/feldra/core/text/ZStringBuilder.h"

namespace Feldra {
namespace {

constexpr uint32_t kHeadCapacity = 1024;
constexpr int32_t kPlainHttpPort = 80;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kDataServiceVersion = "2.0";
constexpr const char* kPlatform = "Steam";

void AppendHeaderLine(ZStringBuilder& text, const char* name, const ZString& value) {
  text.AppendText(name);
  text.AppendByte(':');
  text.AppendString(value);
  text.AppendText(kLineEnd);
}

}  // namespace

void AddStandardHeaders(const ZHeaderMap& userHeaders, const ZRequestBodyShape& body,
                        const ZRequestIdentity& identity, ZHeaderMap* headers) {
  for (const auto& [name, value] : userHeaders) headers->Set(name, value);
  headers->Set("Cache-Control", "max-age=0");
  if (body.contentType.HasContent()) headers->Set("Content-Type", body.contentType);
  if (body.contentLength != 0) headers->Set("Content-Length", ZString::FromUInt(body.contentLength));
  if (body.chunked) headers->Set("Transfer-Encoding", "chunked");
  headers->Set("FL-BuildID", identity.buildId);
  headers->Set("FL-Game", identity.gameName);
  headers->Set("FL-GameVersion", identity.gameVersion);
  headers->Set("FL-Platform", kPlatform);
  if (identity.databaseTarget.HasContent()) headers->Set("FL-DBTarget", identity.databaseTarget);
  headers->Set("FL-AuthProvider", ZString::FromInt(identity.ticket.provider));
  headers->Set("FL-AuthTicketSize", ZString::FromUInt(static_cast<uint32_t>(identity.ticket.ticketSize)));
  headers->Set("FL-AuthTicketData", identity.ticket.ticketData.IsNull() ? ZString("") : identity.ticket.ticketData);
  headers->Set("FL-UID", identity.ticket.userId.IsNull() ? ZString("") : identity.ticket.userId);
  headers->Set("DataServiceVersion", kDataServiceVersion);
  headers->Set("MaxDataServiceVersion", kDataServiceVersion);
}

ZString WriteRequestHead(const ZRequestLine& line, const ZHeaderMap& headers) {
  const ZUrl& url = *line.url;
  ZStringBuilder text(kHeadCapacity);
  text.AppendString(line.method);
  text.AppendByte(' ');
  if (line.absoluteTarget) {
    text.AppendString(url.Scheme());
    text.AppendText("://");
    text.AppendString(url.Host());
    text.AppendByte(':');
    text.AppendInt(url.Port());
  }
  text.AppendString(url.GetPathAndQuery());
  text.AppendText(" HTTP/1.1\r\n");
  AppendHeaderLine(text, "Accept", line.accept.HasContent() ? line.accept : ZString("*/*"));
  if (!line.keepAlive) text.AppendText("Connection:close\r\n");
  text.AppendText("Accept-Charset:UTF-8\r\n");
  text.AppendText("Accept-Encoding:identity;q=1.0, deflate;q=0\r\n");
  text.AppendText("Host:");
  text.AppendString(url.User().HasContent() ? url.User() : url.Host());
  if (url.Port() != kPlainHttpPort) {
    text.AppendByte(':');
    text.AppendInt(url.Port());
  }
  text.AppendText(kLineEnd);
  bool wroteUserAgent = false;
  for (const auto& [name, value] : headers) {
    if (name.IsNull()) continue;
    if (name.ToLower().Equals("user-agent")) {
      AppendHeaderLine(text, name.CStr(), value.Concat(" ").Concat(kLibraryUserAgent));
      wroteUserAgent = true;
    } else {
      AppendHeaderLine(text, name.CStr(), value);
    }
  }
  if (!wroteUserAgent) AppendHeaderLine(text, "User-Agent", kLibraryUserAgent);
  text.AppendText(kLineEnd);
  return text.ToString();
}

}  // namespace Feldra
