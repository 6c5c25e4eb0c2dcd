#include "tests/support/LoopbackTunnelProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace feldra_test {
namespace {

constexpr int kProxyPollMilliseconds = 100;
constexpr size_t kProxyMaxHeadBytes = 16 * 1024;
constexpr size_t kProxyRelayPiece = 16 * 1024;
constexpr uint8_t kSocksVersion = 5;
constexpr uint8_t kSocksConnect = 1;
constexpr uint8_t kSocksAssociate = 3;
constexpr size_t kRelayHeader = 10;
constexpr size_t kLargestDatagram = 64 * 1024;
constexpr uint8_t kSocksIpv4 = 1;
constexpr uint8_t kSocksDomain = 3;
constexpr uint8_t kSocksIpv6 = 4;
constexpr uint8_t kSocksNoAuthentication = 0;
constexpr uint8_t kSocksRefused = 5;
constexpr char kTunnelOpened[] = "HTTP/1.1 200 Connection established\r\n\r\n";
constexpr char kTunnelRefused[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";

using Clock = std::chrono::steady_clock;

/// Reads exactly `n` bytes, waiting at most until the deadline.
bool ReadFromClient(int socket, void* destination, size_t n, Clock::time_point deadline) {
  auto* bytes = static_cast<char*>(destination);
  size_t got = 0;
  while (got < n) {
    if (Clock::now() >= deadline) return false;
    pollfd entry{socket, POLLIN, 0};
    if (poll(&entry, 1, kProxyPollMilliseconds) <= 0) continue;
    const ssize_t count = recv(socket, bytes + got, n - got, 0);
    if (count <= 0) return false;
    got += static_cast<size_t>(count);
  }
  return true;
}

bool SendToPeer(int socket, const void* source, size_t n) {
  const auto* bytes = static_cast<const char*>(source);
  while (n > 0) {
    const ssize_t count = send(socket, bytes, n, MSG_NOSIGNAL);
    if (count <= 0) return false;
    bytes += count;
    n -= static_cast<size_t>(count);
  }
  return true;
}

int ConnectLoopback(uint16_t port) {
  const int target = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (target < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(target);
    return -1;
  }
  return target;
}

}  // namespace

LoopbackTunnelProxy::LoopbackTunnelProxy(const Options& options)
    : options_(options), deadline_(Clock::now() + std::chrono::seconds(options.deadlineSeconds)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, SOMAXCONN) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("loopback proxy listener");
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackTunnelProxy::~LoopbackTunnelProxy() {
  stop_ = true;
  thread_.join();
  for (std::thread& connection : connections_) connection.join();
  close(listener_);
}

std::vector<LoopbackTunnelProxy::Tunnel> LoopbackTunnelProxy::Tunnels() const {
  std::lock_guard<std::mutex> guard(lock_);
  return tunnels_;
}

void LoopbackTunnelProxy::Serve() {
  while (!stop_ && Clock::now() < deadline_) {
    pollfd entry{listener_, POLLIN, 0};
    if (poll(&entry, 1, kProxyPollMilliseconds) <= 0) continue;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    connections_.emplace_back([this, client] { ServeConnection(client); });
  }
}

void LoopbackTunnelProxy::ServeConnection(int client) {
  size_t tunnel = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    tunnel = tunnels_.size();
    tunnels_.emplace_back();
  }
  uint8_t first = 0;
  uint8_t command = 0;
  uint16_t port = 0;
  if (ReadFromClient(client, &first, 1, deadline_))
    port = first == kSocksVersion ? ReadSocks5Request(client, tunnel, &command)
                                   : ReadHttpConnect(client, static_cast<char>(first), tunnel);
  if (command == kSocksAssociate) {
    ServeAssociation(client, port, tunnel);
    close(client);
    return;
  }
  const int target = port != 0 ? ConnectLoopback(port) : -1;
  if (first == kSocksVersion) {
    const uint8_t reply[] = {kSocksVersion, static_cast<uint8_t>(target >= 0 ? 0 : kSocksRefused), 0, kSocksIpv4,
                             127, 0, 0, 1, 0, 0};
    SendToPeer(client, reply, sizeof reply);
  } else if (first != 0) {
    const char* reply = target >= 0 ? kTunnelOpened : kTunnelRefused;
    SendToPeer(client, reply, std::strlen(reply));
  }
  if (target >= 0) {
    Relay(client, target, tunnel);
    close(target);
  }
  close(client);
}

uint16_t LoopbackTunnelProxy::ReadHttpConnect(int client, char first, size_t tunnel) {
  std::string head(1, first);
  while (head.size() < kProxyMaxHeadBytes && (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)) {
    char byte = 0;
    if (!ReadFromClient(client, &byte, 1, deadline_)) return 0;
    head.push_back(byte);
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    tunnels_[tunnel].request = head;
  }
  const std::string verb = "CONNECT ";
  const size_t targetEnd = head.find(' ', verb.size());
  if (head.compare(0, verb.size(), verb) != 0 || targetEnd == std::string::npos) return 0;
  const size_t colon = head.rfind(':', targetEnd);
  if (colon == std::string::npos || colon < verb.size()) return 0;
  const long port = std::strtol(head.c_str() + colon + 1, nullptr, 10);
  return port > 0 && port <= UINT16_MAX ? static_cast<uint16_t>(port) : 0;
}

uint16_t LoopbackTunnelProxy::ReadSocks5Request(int client, size_t tunnel, uint8_t* command) {
  uint8_t count = 0;
  if (!ReadFromClient(client, &count, 1, deadline_)) return 0;
  uint8_t methods[255];
  if (!ReadFromClient(client, methods, count, deadline_)) return 0;
  const uint8_t choice[] = {kSocksVersion, kSocksNoAuthentication};
  if (!SendToPeer(client, choice, sizeof choice)) return 0;
  uint8_t request[4];
  if (!ReadFromClient(client, request, sizeof request, deadline_)) return 0;
  if (request[1] != kSocksConnect && request[1] != kSocksAssociate) return 0;
  *command = request[1];
  std::string host;
  if (request[3] == kSocksIpv4 || request[3] == kSocksIpv6) {
    uint8_t address[16];
    const size_t length = request[3] == kSocksIpv4 ? 4 : 16;
    if (!ReadFromClient(client, address, length, deadline_)) return 0;
    host = request[3] == kSocksIpv4 ? std::to_string(address[0]) + "." + std::to_string(address[1]) + "." +
                                          std::to_string(address[2]) + "." + std::to_string(address[3])
                                    : "ipv6";
  } else if (request[3] == kSocksDomain) {
    uint8_t length = 0;
    if (!ReadFromClient(client, &length, 1, deadline_)) return 0;
    host.resize(length);
    if (!ReadFromClient(client, host.data(), length, deadline_)) return 0;
  } else {
    return 0;
  }
  uint8_t port[2];
  if (!ReadFromClient(client, port, sizeof port, deadline_)) return 0;
  const uint16_t target = static_cast<uint16_t>(port[0] << 8 | port[1]);
  std::lock_guard<std::mutex> guard(lock_);
  tunnels_[tunnel].request = std::string(*command == kSocksAssociate ? "SOCKS5 UDP " : "SOCKS5 ") + host + ":" +
                             std::to_string(target);
  return target;
}

void LoopbackTunnelProxy::ServeAssociation(int client, uint16_t clientPort, size_t tunnel) {
  const int relay = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = relay >= 0 && bind(relay, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(relay, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  const uint16_t relayPort = bound ? ntohs(address.sin_port) : 0;
  const uint8_t reply[] = {kSocksVersion, static_cast<uint8_t>(bound ? 0 : kSocksRefused), 0, kSocksIpv4, 127, 0, 0, 1,
                           static_cast<uint8_t>(relayPort >> 8), static_cast<uint8_t>(relayPort)};
  if (!SendToPeer(client, reply, sizeof reply) || !bound) {
    if (relay >= 0) close(relay);
    return;
  }
  uint8_t datagram[kRelayHeader + kLargestDatagram];
  while (!stop_ && Clock::now() < deadline_) {
    pollfd entries[] = {{client, POLLIN, 0}, {relay, POLLIN, 0}};
    if (poll(entries, 2, kProxyPollMilliseconds) <= 0) continue;
    if (entries[0].revents != 0) break;  // the control connection closed: the association ends
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got = recvfrom(relay, datagram + kRelayHeader, kLargestDatagram, 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0) continue;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (ntohs(from.sin_port) == clientPort) {  // from the client: unwrap and send on, on the loopback only
      const uint8_t* header = datagram + kRelayHeader;
      if (static_cast<size_t>(got) < kRelayHeader || header[2] != 0 || header[3] != kSocksIpv4 || header[4] != 127)
        continue;
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(static_cast<uint16_t>(header[8] << 8 | header[9]));
      {
        std::lock_guard<std::mutex> guard(lock_);
        tunnels_[tunnel].sent.append(reinterpret_cast<const char*>(header + kRelayHeader),
                                     static_cast<size_t>(got) - kRelayHeader);
      }
      sendto(relay, header + kRelayHeader, static_cast<size_t>(got) - kRelayHeader, 0,
             reinterpret_cast<sockaddr*>(&to), sizeof to);
    } else {  // an answer: wrapped with where it came from, to the client
      const uint32_t source = ntohl(from.sin_addr.s_addr);
      const uint16_t sourcePort = ntohs(from.sin_port);
      const uint8_t header[kRelayHeader] = {0, 0, 0, kSocksIpv4, static_cast<uint8_t>(source >> 24),
                                            static_cast<uint8_t>(source >> 16), static_cast<uint8_t>(source >> 8),
                                            static_cast<uint8_t>(source), static_cast<uint8_t>(sourcePort >> 8),
                                            static_cast<uint8_t>(sourcePort)};
      std::memcpy(datagram, header, kRelayHeader);
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(clientPort);
      sendto(relay, datagram, kRelayHeader + static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
  }
  close(relay);
}

void LoopbackTunnelProxy::Relay(int client, int target, size_t tunnel) {
  char piece[kProxyRelayPiece];
  while (!stop_ && Clock::now() < deadline_) {
    pollfd entries[] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
    if (poll(entries, 2, kProxyPollMilliseconds) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if ((entries[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t count = recv(entries[i].fd, piece, sizeof piece, 0);
      if (count <= 0 || !SendToPeer(entries[1 - i].fd, piece, static_cast<size_t>(count))) return;
      if (i == 0) {
        std::lock_guard<std::mutex> guard(lock_);
        tunnels_[tunnel].sent.append(piece, static_cast<size_t>(count));
      }
    }
  }
}

}  // namespace feldra_test
