#include "online/feldra/net/CurlResults.h"

#include <curl/curl.h>

#include "online/feldra/net/ZHttpRequestErrors.h"

namespace Feldra {

int32_t RequestErrorForTransfer(int32_t curlCode, bool headRead) {
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return kRequestOk;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY: return kRequestNoConnection;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return kRequestTlsFailed;
    case CURLE_OPERATION_TIMEDOUT: return kRequestTimedOut;
    case CURLE_SEND_ERROR: return headRead ? kRequestConnectionLost : kRequestHeadNotSent;
    case CURLE_READ_ERROR:
    case CURLE_UPLOAD_FAILED: return kRequestBodyNotSent;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return headRead ? kRequestConnectionLost : kRequestNoStatusLine;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING: return kRequestNoStatusLine;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED: return kRequestRefused;
    case CURLE_ABORTED_BY_CALLBACK: return kRequestAborted;
    case CURLE_OUT_OF_MEMORY: return kRequestInvalid;
    default: return kRequestOther;
  }
}

}  // namespace Feldra
