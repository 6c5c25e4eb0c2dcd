/*
 * Probes a host with a TLS handshake and one small GET on a worker thread while the owner polls.
 * Start notes the time and launches the worker; Work connects, secures, sends and reads, moving
 * the atomic stage on after each success; Poll turns the stage and the elapsed time into running,
 * success or failure. Every socket wait watches the stop flag and the deadline. Added authorities
 * are shared by all probes under one lock and loaded into each new TLS context.
 */
#include "game/net/session/NetQoServiceLookupTask.h"

#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/kit/time/KitClock.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {
namespace {

/// How often a waiting worker looks at its stop flag.
constexpr int kWaitSliceMs = 50;

// A function-local static is made on first use, and only once even when threads race, so the lock
// and the list do not depend on initialisation order.
std::mutex& AuthorityLock() {
  static std::mutex lock;
  return lock;
}
std::vector<std::string>& Authorities() {
  static std::vector<std::string> authorities;
  return authorities;
}

struct SslContextFree {
  void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};

/// A client context that verifies the peer against the system's and the added authorities.
std::unique_ptr<SSL_CTX, SslContextFree> MakeContext() {
  std::unique_ptr<SSL_CTX, SslContextFree> context(SSL_CTX_new(TLS_client_method()));
  if (context == nullptr) return context;
  SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(context.get());
  X509_STORE* store = SSL_CTX_get_cert_store(context.get());
  std::lock_guard<std::mutex> hold(AuthorityLock());
  for (const std::string& pem : Authorities()) {
    // The BIO reads the string in place without copying it, so the list must stay locked until the
    // BIO is freed.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    // One text may hold several certificates. With two, the third read returns null and leaves an
    // error in the queue, which is cleared below so that later SSL calls do not see it.
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(store, certificate);
      // The store holds its own reference, so this one is given back.
      X509_free(certificate);
    }
    BIO_free(bio);
    ERR_clear_error();
  }
  return context;
}

/// The connected socket, closed when it goes.
class Socket {
 public:
  Socket() = default;
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd_ = -1;
};

}  // namespace

NetQoServiceLookupTask::NetQoServiceLookupTask(std::string host, uint16_t port, uint32_t timeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

NetQoServiceLookupTask::~NetQoServiceLookupTask() {
  // The worker uses this object's members, so it must have ended before they are destroyed.
  stop_.store(true, std::memory_order_release);
  if (worker_.IsRunning()) worker_.Join();
}

bool NetQoServiceLookupTask::AddTrustedAuthority(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  // Parsing only proves that the text starts with a readable certificate. The text itself is
  // stored, and MakeContext parses it again for each probe.
  X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ERR_clear_error();
  if (certificate == nullptr) return false;
  X509_free(certificate);
  std::lock_guard<std::mutex> hold(AuthorityLock());
  Authorities().push_back(pem);
  return true;
}

void NetQoServiceLookupTask::ClearTrustedAuthorities() {
  std::lock_guard<std::mutex> hold(AuthorityLock());
  Authorities().clear();
}

NetQoServiceLookupTask* NetQoServiceLookupTask::CreateFromSettings(const std::string& settingsPath, uint32_t timeoutMs) {
  if (settingsPath.empty()) return nullptr;
  const platform::SettingsFile settings(settingsPath);
  std::string host;
  if (!settings.ReadString(kSettingsKey, kHostSetting, &host) || host.empty()) return nullptr;
  uint32_t port = kDefaultPort;
  settings.ReadDword(kSettingsKey, kPortSetting, &port);
  // The port is read as 32 bits so that 70000 is refused here instead of being cut to 4464 by the
  // cast. The caller owns the returned task.
  if (port == 0 || port > UINT16_MAX) return nullptr;
  return new NetQoServiceLookupTask(std::move(host), static_cast<uint16_t>(port), timeoutMs);
}

uint64_t NetQoServiceLookupTask::NowMs() const { return Corvane::GetKitTime(); }

void NetQoServiceLookupTask::MoveTo(Stage stage) {
  // The stage is stored before the signal, so whoever the event wakes finds the new stage.
  stage_.store(stage, std::memory_order_release);
  event_.Signal();
}

uint32_t NetQoServiceLookupTask::Start() {
  // Both values are set before the worker starts: it computes its deadline from the start time,
  // and a later store here could overwrite a stage it had reached.
  startMs_ = NowMs();
  stage_.store(kStageConnecting, std::memory_order_release);
  if (!worker_.Start("NetQosLookup", &NetQoServiceLookupTask::WorkerMain, this)) return kResultFailure;
  return kResultRunning;
}

uint32_t NetQoServiceLookupTask::Poll() {
  // The event only says that the stage moved; the stage itself decides.
  event_.Wait(0);
  const int32_t stage = GetStage();
  // The answer is tested before the clock, so one that arrived in time counts even if Poll comes
  // late. With a time-out of 5000, 4999 ms still runs and 5000 ms fails.
  if (stage == kStageAnswered) return kResultSuccess;
  if (stage == kStageFailed || stage == kStageNone) return kResultFailure;
  return NowMs() - startMs_ < timeoutMs_ ? kResultRunning : kResultFailure;
}

uint32_t NetQoServiceLookupTask::WorkerMain(void* self) {
  static_cast<NetQoServiceLookupTask*>(self)->Work();
  return 0;
}

void NetQoServiceLookupTask::Work() {
  const uint64_t deadline = startMs_ + timeoutMs_;
  // Waits until the socket is ready for `events`; false when stopped or past the time-out.
  auto wait = [&](int fd, short events) {
    while (!stop_.load(std::memory_order_acquire) && NowMs() < deadline) {
      pollfd entry{fd, events, 0};
      // Short slices keep the stop flag in view. A slice that ends with nothing ready, or is
      // interrupted by a signal, goes round again.
      const int ready = ::poll(&entry, 1, kWaitSliceMs);
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
    return false;
  };
  // A worker stopped or past the time-out leaves the stage where it was: Poll's time-out
  // decides then.
  auto fail = [&] {
    if (!stop_.load(std::memory_order_acquire) && NowMs() < deadline) MoveTo(kStageFailed);
  };

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port_);
  if (getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return fail();
  Socket socket;
  socket.fd_ = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
  if (socket.fd_ < 0) {
    freeaddrinfo(found);
    return fail();
  }
  // Made non-blocking before connecting, so that the connect and every SSL step return to wait
  // instead of blocking.
  fcntl(socket.fd_, F_SETFL, fcntl(socket.fd_, F_GETFL) | O_NONBLOCK);
  const int connected = ::connect(socket.fd_, found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  if (connected != 0 && errno != EINPROGRESS) return fail();
  int error = 0;
  socklen_t length = sizeof error;
  // Poll also reports a refused connection as ready, so SO_ERROR tells whether the connect
  // succeeded.
  if (connected != 0 && (!wait(socket.fd_, POLLOUT) ||
                         getsockopt(socket.fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)) {
    return fail();
  }
  MoveTo(kStageConnected);

  std::unique_ptr<SSL_CTX, SslContextFree> context = MakeContext();
  if (context == nullptr) return fail();
  std::unique_ptr<SSL, SslFree> ssl(SSL_new(context.get()));
  if (ssl == nullptr) return fail();
  SSL_set_fd(ssl.get(), socket.fd_);
  // The first call names the host to the server so it can choose its certificate; the second makes
  // verification require that name in the certificate.
  SSL_set_tlsext_host_name(ssl.get(), host_.c_str());
  SSL_set1_host(ssl.get(), host_.c_str());
  // Runs an SSL step to its end on the non-blocking socket.
  auto step = [&](auto call) {
    for (;;) {
      const int result = call();
      if (result > 0) return result;
      // Either direction may be wanted whatever the call, since a read can need a write first. The
      // same call is then repeated with the same buffer, as SSL_write requires.
      const int reason = SSL_get_error(ssl.get(), result);
      if (reason == SSL_ERROR_WANT_READ) {
        if (!wait(socket.fd_, POLLIN)) return -1;
      } else if (reason == SSL_ERROR_WANT_WRITE) {
        if (!wait(socket.fd_, POLLOUT)) return -1;
      } else {
        return -1;
      }
    }
  };
  if (step([&] { return SSL_connect(ssl.get()); }) <= 0 || SSL_get_verify_result(ssl.get()) != X509_V_OK) {
    ERR_clear_error();
    return fail();
  }
  MoveTo(kStageSecured);

  const std::string request = "GET / HTTP/1.0\r\nHost: " + host_ + "\r\n\r\n";
  if (step([&] { return SSL_write(ssl.get(), request.data(), static_cast<int>(request.size())); }) <= 0) {
    ERR_clear_error();
    return fail();
  }
  MoveTo(kStageRequestSent);

  // The answer's first bytes, never more than the bytes to read.
  std::vector<char> answer(bytesToRead_);
  // Any positive count is an answer; the HTTP status is not looked at, so an error page also
  // proves the host reachable.
  const int read = step([&] { return SSL_read(ssl.get(), answer.data(), static_cast<int>(answer.size())); });
  ERR_clear_error();
  if (read <= 0) return fail();
  // Stored before the stage, so whoever sees kStageAnswered also reads the final count.
  received_.store(static_cast<uint32_t>(read), std::memory_order_release);
  MoveTo(kStageAnswered);
}

}  // namespace zyn
