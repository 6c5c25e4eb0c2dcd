#include "online/feldra/net/ZHttpConnection.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <string_view>

#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/net/CurlResults.h"
#include "online/feldra/net/ProxySettings.h"
#include "online/feldra/net/SocketErrors.h"
#include "online/feldra/net/TlsRoots.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "platform/net/UdpSocket.h"

namespace Feldra {
namespace {

constexpr long kConnectSeconds = 15;
constexpr long kLowSpeedBytesPerSecond = 1;

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

/// Refuses every address outside the loopback while the guard holds.
curl_socket_t OpenGuardedSocket(void*, curlsocktype, curl_sockaddr* address) {
  if (platform::IsLoopbackOnly()) {
    if (address->family != AF_INET) return CURL_SOCKET_BAD;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(&address->addr);
    if (!platform::IsLoopbackAddress(ntohl(ipv4->sin_addr.s_addr))) return CURL_SOCKET_BAD;
  }
  return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

CURLcode AddRootsToContext(CURL*, void* sslContext, void*) {
  ApplyRootCertificates(sslContext);
  return CURLE_OK;
}

/// The head's lines after the request line, each as libcurl's header list takes it, and
/// the entries that keep libcurl's own headers out. libcurl writes the Host line first,
/// right after the request line, as HTTP asks of clients; every other line keeps its place.
curl_slist* HeaderList(std::string_view head, bool hasContentType) {
  curl_slist* list = nullptr;
  size_t start = head.find("\r\n") + 2;
  while (start < head.size()) {
    const size_t end = head.find("\r\n", start);
    if (end == std::string_view::npos || end == start) break;
    std::string line(head.substr(start, end - start));
    if (line.back() == ':') line.back() = ';';  // libcurl's form of a header sent with an empty value
    list = curl_slist_append(list, line.c_str());
    start = end + 2;
  }
  list = curl_slist_append(list, "Expect:");
  if (!hasContentType) list = curl_slist_append(list, "Content-Type:");
  return list;
}

}  // namespace

ZHttpConnection::~ZHttpConnection() { Release(); }

void ZHttpConnection::Release() {
  if (easy_ != nullptr) curl_easy_cleanup(Easy(easy_));
  curl_slist_free_all(static_cast<curl_slist*>(headerList_));
  curl_slist_free_all(static_cast<curl_slist*>(resolveList_));
  easy_ = nullptr;
  headerList_ = nullptr;
  resolveList_ = nullptr;
}

int64_t ZHttpConnection::BytesReceived() const {
  curl_off_t count = 0;
  if (easy_ != nullptr) curl_easy_getinfo(Easy(easy_), CURLINFO_SIZE_DOWNLOAD_T, &count);
  return count;
}

int64_t ZHttpConnection::BytesSent() const {
  curl_off_t count = 0;
  if (easy_ != nullptr) curl_easy_getinfo(Easy(easy_), CURLINFO_SIZE_UPLOAD_T, &count);
  return count;
}

bool ZHttpConnection::Prepare(const ZHttpConnectionManager& manager) {
  Release();
  connected_ = headRead_ = sendPaused_ = done_ = false;
  const std::string head = request_->SendHead(false).CStr();
  if (head.empty()) return false;
  const size_t methodEnd = head.find(' ');
  const size_t targetEnd = head.find(" HTTP/1.1\r\n");
  if (methodEnd == std::string::npos || targetEnd == std::string::npos || targetEnd <= methodEnd) return false;
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return false;
  easy_ = easy;
  const ZUrl& url = request_->GetUrl();
  const std::string address = std::string(url.Scheme().CStr()) + "://" + url.Host().CStr() + ":" +
                              std::to_string(url.Port()) + head.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  headerList_ = HeaderList(head, request_->GetContentType().HasContent());
  for (const std::string& entry : manager.GetResolveList())
    resolveList_ = curl_slist_append(static_cast<curl_slist*>(resolveList_), entry.c_str());

  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, head.substr(0, methodEnd).c_str());
  curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, head.substr(methodEnd + 1, targetEnd - methodEnd - 1).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_TRANSFER_DECODING, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, manager.GetStallSeconds());
  curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, ZHttpConnectionManager::kIdleReuseSeconds);
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, request_->KeepsAliveOnRelease() ? 0L : 1L);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenGuardedSocket);
  if (resolveList_ != nullptr) curl_easy_setopt(easy, CURLOPT_RESOLVE, resolveList_);

  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddRootsToContext);
  curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 1L);

  const ZString proxy = GetProxyUrl();
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy.HasContent() ? proxy.CStr() : "");
  if (proxy.HasContent()) {
    curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);  // never a request in the clear through a proxy
    const ZString bypass = GetProxyBypass();
    if (bypass.HasContent()) curl_easy_setopt(easy, CURLOPT_NOPROXY, bypass.CStr());
  }

  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnPreRequest);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (request_->GetContentLength() != 0 || request_->IsChunked()) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &OnSendBody);
    curl_easy_setopt(easy, CURLOPT_READDATA, this);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     request_->IsChunked() ? curl_off_t{-1} : static_cast<curl_off_t>(request_->GetContentLength()));
  }
  return true;
}

int ZHttpConnection::OnPreRequest(void* self, char*, char*, int, int) {
  static_cast<ZHttpConnection*>(self)->connected_ = true;
  return CURL_PREREQFUNC_OK;
}

size_t ZHttpConnection::OnHeaderLine(char* bytes, size_t size, size_t count, void* self) {
  auto* connection = static_cast<ZHttpConnection*>(self);
  const size_t length = size * count;
  ZHttpRequest& request = *connection->request_;
  ZHttpResponseHead& head = request.GetResponse();
  if (connection->headRead_) return length;  // trailer lines after a chunked body
  switch (head.AddLine(bytes, static_cast<uint32_t>(length))) {
    case ZHttpResponseHead::kMore: return length;
    case ZHttpResponseHead::kRefused:
      if (head.GetError() == kRequestOk) request.SetTransportError(kRequestNoStatusLine);
      return 0;
    case ZHttpResponseHead::kHeadDone:
      // An error status still has its body read; a body past the bounds is not taken at all.
      if (!head.Finish(request.GetUrl()) && head.GetError() == ZHttpResponseHead::kErrorTooLarge) return 0;
      request.GetResponseBody().Init(head.IsChunked() ? ZHttpStreamReader::kNoLength : head.GetContentLength(),
                                     head.IsChunked());
      connection->headRead_ = true;
      return length;
  }
  return 0;
}

size_t ZHttpConnection::OnBody(char* bytes, size_t size, size_t count, void* self) {
  auto* connection = static_cast<ZHttpConnection*>(self);
  const size_t length = size * count;
  if (!connection->headRead_) return 0;
  if (!connection->request_->GetResponseBody().Deliver(bytes, static_cast<uint32_t>(length))) {
    connection->request_->SetTransportError(kRequestRefused);
    return 0;
  }
  return length;
}

size_t ZHttpConnection::OnSendBody(char* bytes, size_t size, size_t count, void* self) {
  auto* connection = static_cast<ZHttpConnection*>(self);
  ZHttpRequest& request = *connection->request_;
  const uint32_t room = static_cast<uint32_t>(std::min<size_t>(size * count, UINT32_MAX));
  const uint32_t taken = request.TakeBody(ZStopwatch::Now(), bytes, room);
  if (taken != 0) return taken;
  if (request.BodyDrained()) return 0;
  connection->sendPaused_ = true;
  return CURL_READFUNC_PAUSE;
}

bool ZHttpConnection::ShouldResume(int64_t now) const {
  if (!sendPaused_) return false;
  if (request_->BodyDrained()) return true;
  return now >= request_->NextBodySendTime() && request_->GetBody().Available() != 0;
}

void ZHttpConnection::Finish(int32_t curlCode) {
  done_ = true;
  ZHttpRequest& request = *request_;
  request.GetResponseBody().EndTransfer();
  if (request.GetError() != kRequestOk) return;  // a callback already said why it stopped
  const int32_t error = RequestErrorForTransfer(curlCode, headRead_);
  if (error == kRequestTlsFailed) {  // the network layer says which check failed
    long verifyResult = 0;
    curl_easy_getinfo(Easy(easy_), CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    RecordSocketError(SocketErrorForVerifyResult(verifyResult));
  }
  if (error != kRequestOk) {
    request.SetTransportError(error);
  } else if (!headRead_) {
    request.SetTransportError(kRequestNoStatusLine);
  }
}

}  // namespace Feldra
