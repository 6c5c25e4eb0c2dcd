#pragma once
// A child process running one function, steered by its parent over a socket pair: the two
// trade one-byte signals (start, stop, report), so the parent's timer can bracket exactly
// the part it measures while each peer keeps its own threads, locks and sockets.
//
//   PeerProcess peer([&](PeerChannel& channel) { ...; channel.Tell(kReady); });
//   if (!peer.Expect(kReady)) ...

#include <sys/types.h>

#include <cstdint>
#include <functional>

namespace prudp_bench {

/// The signals of a link's run, in the order they are traded.
enum PeerSignal : uint8_t {
  kReady = 1,  // child: set up (listening, or connected to its peer)
  kArm,        // parent: turn the loss on
  kArmed,      // child: it is on
  kGo,         // parent: send the traffic
  kDone,       // child: all of it arrived
  kStop,       // parent: report and close
  kStopped,    // child: counters written, closed
  kFailed,     // child: it could not go on
};

/// One end of the socket pair.
class PeerChannel {
 public:
  explicit PeerChannel(int socket) : socket_(socket) {}
  void Tell(PeerSignal signal) const;
  /// The next signal, or kFailed when the other end closed or `timeoutMs` (−1: none) ran out.
  PeerSignal Next(int timeoutMs = -1) const;

 private:
  int socket_;
};

class PeerProcess {
 public:
  /// Forks at once; the child runs `body` and leaves without running the parent's exit work.
  explicit PeerProcess(const std::function<void(PeerChannel&)>& body);
  /// Waits for the child to leave; one that has not left by then is killed.
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool IsRunning() const { return pid_ > 0; }
  void Tell(PeerSignal signal) const { PeerChannel(socket_).Tell(signal); }
  /// Whether the child's next signal, within the give-up time, is `expected`.
  bool Expect(PeerSignal expected) const;

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace prudp_bench
