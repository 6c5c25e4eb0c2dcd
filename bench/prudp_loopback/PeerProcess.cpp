#include "bench/prudp_loopback/PeerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace prudp_bench {
namespace {

// Longer than any run's own give-up time, so a stalled child reports before it is dropped.
constexpr int kGiveUpMs = 60000;
constexpr int kLeaveGraceMs = 10000;
constexpr int kLeavePollMs = 10;

}  // namespace

void PeerChannel::Tell(PeerSignal signal) const {
  const uint8_t byte = signal;
  while (send(socket_, &byte, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

PeerSignal PeerChannel::Next(int timeoutMs) const {
  pollfd wait{socket_, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&wait, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  uint8_t byte = kFailed;
  if (ready <= 0) return kFailed;
  ssize_t got = 0;
  while ((got = recv(socket_, &byte, 1, 0)) < 0 && errno == EINTR) {
  }
  return got == 1 ? static_cast<PeerSignal>(byte) : kFailed;
}

PeerProcess::PeerProcess(const std::function<void(PeerChannel&)>& body) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    PeerChannel channel(ends[1]);
    body(channel);
    _exit(0);  // the parent's buffered output and its exit handlers are its own
  }
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return;
  }
  pid_ = pid;
  socket_ = ends[0];
}

PeerProcess::~PeerProcess() {
  if (pid_ <= 0) return;
  close(socket_);  // a child still waiting for a signal sees the end and leaves
  int status = 0;
  for (int waited = 0; waitpid(pid_, &status, WNOHANG) == 0; waited += kLeavePollMs) {
    if (waited >= kLeaveGraceMs) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      return;
    }
    usleep(kLeavePollMs * 1000);
  }
}

bool PeerProcess::Expect(PeerSignal expected) const {
  return pid_ > 0 && PeerChannel(socket_).Next(kGiveUpMs) == expected;
}

}  // namespace prudp_bench
