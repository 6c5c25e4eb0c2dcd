#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace feldra_test {
namespace {

constexpr long kDaySeconds = 24 * 60 * 60;
constexpr int kPollMilliseconds = 100;
constexpr long kReceiveTimeoutMicroseconds = 100 * 1000;
constexpr size_t kMaxRequestBytes = 32 * 1024 * 1024;

using Clock = std::chrono::steady_clock;

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) throw std::runtime_error("test certificate extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

/// A certificate for `key`, signed by `signerKey` as `issuer` (itself when null).
X509* MakeCertificate(EVP_PKEY* key, EVP_PKEY* signerKey, X509* issuer, const std::string& name, bool authority,
                      long validFrom, long validTo, long serial) {
  X509* certificate = X509_new();
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  X509_gmtime_adj(X509_getm_notBefore(certificate), validFrom);
  X509_gmtime_adj(X509_getm_notAfter(certificate), validTo);
  X509_set_pubkey(certificate, key);
  X509_NAME* subject = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                             -1, 0);
  X509* signer = issuer != nullptr ? issuer : certificate;
  X509_set_issuer_name(certificate, X509_get_subject_name(signer));
  AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
  if (authority) {
    AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
    AddExtension(certificate, signer, NID_subject_alt_name, ("DNS:" + name).c_str());
  }
  X509_sign(certificate, signerKey, EVP_sha256());
  return certificate;
}

std::string ToPem(X509* certificate) {
  BIO* memory = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(memory, certificate);
  char* data = nullptr;
  const long length = BIO_get_mem_data(memory, &data);
  std::string pem(data, static_cast<size_t>(length));
  BIO_free(memory);
  return pem;
}

/// One connection's byte channel, plain or through TLS.
struct Channel {
  int socket;
  SSL* tls;
  /// >0 bytes, 0 closed, -1 nothing yet.
  int Read(char* buffer, int n) const {
    if (tls == nullptr) {
      const ssize_t got = recv(socket, buffer, static_cast<size_t>(n), 0);
      if (got < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? -1 : 0;
      return static_cast<int>(got);
    }
    const int got = SSL_read(tls, buffer, n);
    if (got > 0) return got;
    const int error = SSL_get_error(tls, got);
    if (error == SSL_ERROR_WANT_READ) return -1;
    if (error == SSL_ERROR_SYSCALL && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
    return 0;
  }
  bool Write(const std::string& bytes) const {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const int n = tls != nullptr ? SSL_write(tls, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                                   : static_cast<int>(send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL));
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// Whether `raw` holds a whole request: its head and the body its head announces.
bool RequestComplete(const std::string& raw) {
  const size_t headEnd = raw.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  const std::string head = Lower(raw.substr(0, headEnd + 2));
  const std::string body = raw.substr(headEnd + 4);
  if (head.find("\r\ntransfer-encoding:chunked") != std::string::npos ||
      head.find("\r\ntransfer-encoding: chunked") != std::string::npos)
    return body == "0\r\n\r\n" || (body.size() > 7 && body.compare(body.size() - 7, 7, "\r\n0\r\n\r\n") == 0);
  const size_t length = head.find("\r\ncontent-length:");
  if (length == std::string::npos) return true;
  return body.size() >= std::stoul(head.substr(length + 17));
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(const Options& options) : options_(options) {
  // TLS writes go through OpenSSL's plain send: a client that hung up (one that refused
  // the certificate, or was cancelled) must fail the write, not end the test process.
  signal(SIGPIPE, SIG_IGN);
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("loopback listener");
  port_ = ntohs(address.sin_port);
  if (options_.tls) {
    EVP_PKEY* authorityKey = EVP_EC_gen("P-256");
    X509* authority = MakeCertificate(authorityKey, authorityKey, nullptr, "Loopback Test Authority", true, -kDaySeconds,
                                      kDaySeconds, 1);
    authorityPem_ = ToPem(authority);
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    EVP_PKEY* strangerKey = nullptr;
    X509* stranger = nullptr;
    X509* served = nullptr;
    switch (options_.certificate) {
      case Certificate::kGood:
        served = MakeCertificate(serverKey, authorityKey, authority, options_.host, false, -kDaySeconds, kDaySeconds, 2);
        break;
      case Certificate::kWrongHost:
        served = MakeCertificate(serverKey, authorityKey, authority, "elsewhere.test", false, -kDaySeconds, kDaySeconds, 2);
        break;
      case Certificate::kWildcardAny:
        served = MakeCertificate(serverKey, authorityKey, authority, "*", false, -kDaySeconds, kDaySeconds, 2);
        break;
      case Certificate::kWildcardTopLevel:
        served = MakeCertificate(serverKey, authorityKey, authority, "*.test", false, -kDaySeconds, kDaySeconds, 2);
        break;
      case Certificate::kExpired:
        served = MakeCertificate(serverKey, authorityKey, authority, options_.host, false, -2 * kDaySeconds, -kDaySeconds, 2);
        break;
      case Certificate::kUntrusted:
        strangerKey = EVP_EC_gen("P-256");
        stranger = MakeCertificate(strangerKey, strangerKey, nullptr, "Stranger Authority", true, -kDaySeconds, kDaySeconds, 1);
        served = MakeCertificate(serverKey, strangerKey, stranger, options_.host, false, -kDaySeconds, kDaySeconds, 2);
        break;
    }
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_use_certificate(context, served);
    SSL_CTX_use_PrivateKey(context, serverKey);
    tlsContext_ = context;
    X509_free(served);
    X509_free(stranger);
    X509_free(authority);
    EVP_PKEY_free(strangerKey);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(authorityKey);
  }
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  shutdown(listener_, SHUT_RDWR);  // wakes the accepting thread's wait at once
  if (thread_.joinable()) thread_.join();
  close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

void LoopbackHttpServer::Answer(const std::string& raw) {
  std::lock_guard<std::mutex> guard(lock_);
  answers_.push_back(raw);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

void LoopbackHttpServer::Respond(std::function<std::string(const std::string& raw)> responder) {
  std::lock_guard<std::mutex> guard(lock_);
  responder_ = std::move(responder);
}

std::string LoopbackHttpServer::NextAnswer(const std::string& raw) {
  std::function<std::string(const std::string&)> responder;
  {
    std::lock_guard<std::mutex> guard(lock_);
    responder = responder_;
  }
  if (responder) return responder(raw);
  std::lock_guard<std::mutex> guard(lock_);
  return nextAnswer_ < answers_.size() ? answers_[nextAnswer_++] : std::string(kCloseSilently);
}

void LoopbackHttpServer::Serve() {
  const auto deadline = Clock::now() + std::chrono::seconds(options_.deadlineSeconds);
  std::vector<std::thread> connections;
  while (!stop_ && Clock::now() < deadline) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    const int accepted = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) continue;
    ++connections_;
    connections.emplace_back([this, accepted] { ServeConnection(accepted); });
  }
  stop_ = true;
  for (std::thread& connection : connections) connection.join();
}

void LoopbackHttpServer::ServeConnection(int socket) {
  const timeval timeout{0, kReceiveTimeoutMicroseconds};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  Channel channel{socket, nullptr};
  if (tlsContext_ != nullptr) {
    channel.tls = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
    SSL_set_fd(channel.tls, socket);
    int accepted = 0;
    while (!stop_ && (accepted = SSL_accept(channel.tls)) <= 0 && SSL_get_error(channel.tls, accepted) == SSL_ERROR_WANT_READ) {}
    if (accepted <= 0) {
      SSL_free(channel.tls);
      close(socket);
      return;
    }
  }
  std::string raw;
  char buffer[16 * 1024];
  bool open = true;
  while (open && !stop_) {
    const int got = channel.Read(buffer, sizeof buffer);
    if (got == 0) break;
    if (got > 0) raw.append(buffer, static_cast<size_t>(got));
    if (raw.size() > kMaxRequestBytes) break;
    if (!RequestComplete(raw)) continue;
    {
      std::lock_guard<std::mutex> guard(lock_);
      requests_.push_back(raw);
    }
    const std::string answer = NextAnswer(raw);
    raw.clear();
    if (answer == kStaySilent) {
      while (!stop_) channel.Read(buffer, sizeof buffer);
      break;
    }
    open = !answer.empty() && channel.Write(answer) && !options_.closeAfterAnswer &&
           Lower(answer).find("connection: close") == std::string::npos;
  }
  if (channel.tls != nullptr) {
    SSL_shutdown(channel.tls);
    SSL_free(channel.tls);
  }
  close(socket);
}

}  // namespace feldra_test
