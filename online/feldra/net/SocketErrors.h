#pragma once
// The network layer's error kinds, each with its library result and text, and the one
// hook called whenever a kind other than none is recorded. The library's own hook stores
// the result and text as the calling thread's last error.
//
//   Feldra::RecordSocketError(Feldra::kSocketCertificateExpired);   // the hook runs
//   Feldra::SocketErrorText(Feldra::kSocketTlsFailed);               // "TLS fail to connect"

#include <cstdint>

namespace Feldra {

enum ESocketError : int32_t {
  kSocketOk = 0,
  kSocketFailed = 1,
  kSocketBadArgument = 2,
  kSocketWouldBlock = 3,
  kSocketClosed = 4,
  kSocketMessageTooLarge = 5,
  kSocketCertificateUntrusted = 6,
  kSocketCertificateExpired = 7,
  kSocketCertificateInvalid = 8,
  kSocketTlsFailed = 9,
};

using ZSocketErrorHook = void (*)(int32_t kind);

/// The library result of an error kind; 1 for a kind outside the table.
int32_t SocketErrorResult(int32_t kind);
/// The text of an error kind; empty for most.
const char* SocketErrorText(int32_t kind);
/// Installs the hook (null: the library's own again).
void SetSocketErrorHook(ZSocketErrorHook hook);
/// Calls the hook for any kind other than none.
void RecordSocketError(int32_t kind);
/// The kind for an OpenSSL certificate verification result (X509_V_ERR_...).
int32_t SocketErrorForVerifyResult(long verifyResult);

}  // namespace Feldra
