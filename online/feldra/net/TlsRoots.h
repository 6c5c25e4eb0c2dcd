#pragma once
// Roots the program trusts beside the system's store: the game's online layer adds its
// own certificate authorities (tests add a test-made one). Nothing is compiled in.
//
//   Feldra::AddRootCertificate(pem, pemLength);    // PEM text or DER bytes
//   ...in the TLS context's set-up: Feldra::ApplyRootCertificates(context);

#include <cstdint>

namespace Feldra {

/// Parses one certificate, PEM (with its begin line) or DER; false when it is neither.
bool AddRootCertificate(const void* bytes, uint32_t length);
/// Adds every root given so far to an OpenSSL SSL_CTX's trust store.
void ApplyRootCertificates(void* sslContext);
/// Forgets the added roots (the library's shut-down).
void ClearRootCertificates();

}  // namespace Feldra
