#include "online/feldra/net/TlsRoots.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>
#include <vector>

namespace Feldra {
namespace {

std::mutex rootsLock;
std::vector<X509*>& Roots() {
  static std::vector<X509*> roots;
  return roots;
}

X509* ParseCertificate(const void* bytes, uint32_t length) {
  BIO* memory = BIO_new_mem_buf(bytes, static_cast<int>(length));
  if (memory == nullptr) return nullptr;
  X509* certificate = PEM_read_bio_X509(memory, nullptr, nullptr, nullptr);
  BIO_free(memory);
  if (certificate != nullptr) return certificate;
  const auto* der = static_cast<const unsigned char*>(bytes);
  return d2i_X509(nullptr, &der, static_cast<long>(length));
}

}  // namespace

bool AddRootCertificate(const void* bytes, uint32_t length) {
  if (bytes == nullptr || length == 0) return false;
  X509* certificate = ParseCertificate(bytes, length);
  if (certificate == nullptr) return false;
  std::lock_guard<std::mutex> guard(rootsLock);
  Roots().push_back(certificate);
  return true;
}

void ApplyRootCertificates(void* sslContext) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  std::lock_guard<std::mutex> guard(rootsLock);
  for (X509* certificate : Roots()) X509_STORE_add_cert(store, certificate);
}

void ClearRootCertificates() {
  std::lock_guard<std::mutex> guard(rootsLock);
  for (X509* certificate : Roots()) X509_free(certificate);
  Roots().clear();
}

}  // namespace Feldra
