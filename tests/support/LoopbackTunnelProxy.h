#pragma once
// A loopback proxy for the online client's tests: listens on 127.0.0.1 at an ephemeral
// port and opens tunnels asked for with HTTP CONNECT or a SOCKS5 CONNECT, whatever host
// they name, to that port on 127.0.0.1; then relays bytes both ways. A SOCKS5 UDP
// association gets a relay on 127.0.0.1: datagrams from the port the client named are
// unwrapped and sent on to their loopback destination, answers come back wrapped. It
// records each tunnel's request and every byte the client sent through it, and stops by
// itself after its deadline.
//
//   feldra_test::LoopbackTunnelProxy proxy({});
//   ... https_proxy=http://127.0.0.1:<proxy.Port()> ...
//   proxy.Tunnels()[0].request;   // "CONNECT services.test:443 HTTP/1.1\r\n..."

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace feldra_test {

class LoopbackTunnelProxy {
 public:
  struct Options {
    int deadlineSeconds = 20;  // the proxy stops by itself then
  };
  struct Tunnel {
    std::string request;  // the CONNECT head, "SOCKS5 host:port" or "SOCKS5 UDP address:port"
    std::string sent;     // what the client sent through the tunnel (datagrams: their payloads)
  };

  explicit LoopbackTunnelProxy(const Options& options);
  ~LoopbackTunnelProxy();
  LoopbackTunnelProxy(const LoopbackTunnelProxy&) = delete;
  LoopbackTunnelProxy& operator=(const LoopbackTunnelProxy&) = delete;

  uint16_t Port() const { return port_; }
  std::vector<Tunnel> Tunnels() const;

 private:
  void Serve();
  void ServeConnection(int client);
  /// Reads the client's ask; the target port on 127.0.0.1, or 0 when it asked for nothing we open.
  uint16_t ReadHttpConnect(int client, char first, size_t tunnel);
  /// The SOCKS5 ask: its command, and the port it names.
  uint16_t ReadSocks5Request(int client, size_t tunnel, uint8_t* command);
  void ServeAssociation(int client, uint16_t clientPort, size_t tunnel);
  void Relay(int client, int target, size_t tunnel);

  Options options_;
  int listener_ = -1;
  uint16_t port_ = 0;
  mutable std::mutex lock_;
  std::vector<Tunnel> tunnels_;
  std::vector<std::thread> connections_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace feldra_test
