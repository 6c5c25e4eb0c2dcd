#include "online/feldra/net/SocketErrors.h"

#include <openssl/x509_vfy.h>

#include <atomic>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"

namespace Feldra {
namespace {

constexpr int32_t kResultSocketFailed = 16;  // a result the library names nowhere else

void StoreAsLastError(int32_t kind) { ZErrorContext::Get().SetLastError(SocketErrorResult(kind), SocketErrorText(kind)); }

std::atomic<ZSocketErrorHook> socketErrorHook{&StoreAsLastError};

}  // namespace

int32_t SocketErrorResult(int32_t kind) {
  switch (kind) {
    case kSocketOk: return kResultOk;
    case kSocketFailed: return kResultSocketFailed;
    case kSocketWouldBlock: return kResultTimeout;
    case kSocketClosed: return kResultClosed;
    case kSocketBadArgument:
    case kSocketMessageTooLarge:
    case kSocketCertificateUntrusted:
    case kSocketCertificateExpired:
    case kSocketCertificateInvalid: return kResultInvalidInput;
    case kSocketTlsFailed: return kResultConnectionFailed;
    default: return kResultUnknown;
  }
}

const char* SocketErrorText(int32_t kind) {
  switch (kind) {
    case kSocketBadArgument: return "Argument error";
    case kSocketWouldBlock: return "Timeout error (or \"wouldblock\" for asynch communication)";
    case kSocketMessageTooLarge: return "Message to big";
    case kSocketCertificateUntrusted: return "X509 certificate not trusted";
    case kSocketCertificateExpired: return "X509 certificate invalid date";
    case kSocketCertificateInvalid: return "Invalid X509 certificate";
    case kSocketTlsFailed: return "TLS fail to connect";
    default: return "";
  }
}

void SetSocketErrorHook(ZSocketErrorHook hook) { socketErrorHook.store(hook != nullptr ? hook : &StoreAsLastError); }

void RecordSocketError(int32_t kind) {
  if (kind != kSocketOk) socketErrorHook.load()(kind);
}

int32_t SocketErrorForVerifyResult(long verifyResult) {
  switch (verifyResult) {
    case X509_V_OK: return kSocketTlsFailed;  // the handshake failed for another reason
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED: return kSocketCertificateUntrusted;
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED: return kSocketCertificateExpired;
    default: return kSocketCertificateInvalid;
  }
}

}  // namespace Feldra
