#include "platform/system/InstanceActivation.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/Folders.h"

namespace platform {
namespace {

constexpr char kRequest = 'A';
constexpr char kRaised = '1';
constexpr char kNoWindow = '0';
// How long the running instance waits for a connected second start's request byte.
constexpr int kRequestWaitMs = 50;

// The socket's address beside the lock file; false when the path does not fit.
bool ActivationAddress(sockaddr_un* address, std::string* path) {
  char folder[kMaxPath];
  if (!GetUserFolder(UserFolder::Runtime, folder, sizeof(folder))) return false;
  *path = std::string(folder) + "vallorn.activate";
  if (path->size() >= sizeof(address->sun_path)) return false;
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path->c_str(), path->size() + 1);
  return true;
}

bool WaitReadable(int socket, int timeoutMs) {
  pollfd entry{socket, POLLIN, 0};
  int ready;
  do {
    ready = poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

bool ActivationListener::Listen() {
  if (socket_ >= 0) return true;
  sockaddr_un address;
  if (!ActivationAddress(&address, &path_)) return false;
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return false;
  unlink(path_.c_str());  // an ended instance's socket: the lock says none listens any more
  const mode_t previous = umask(0077);
  const bool bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  umask(previous);
  if (!bound || listen(listener, 4) != 0) {
    close(listener);
    return false;
  }
  socket_ = listener;
  return true;
}

void ActivationListener::Serve(bool (*activate)(void* context), void* context) {
  if (socket_ < 0) return;
  for (;;) {
    const int client = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;  // nobody waiting (or a failed accept: the next pump tries again)
    char request = 0;
    if (WaitReadable(client, kRequestWaitMs) && read(client, &request, 1) == 1 && request == kRequest) {
      const char answer = activate(context) ? kRaised : kNoWindow;
      send(client, &answer, 1, MSG_NOSIGNAL);  // a second start that gave up is no error
    }
    close(client);
  }
}

void ActivationListener::Close() {
  if (socket_ < 0) return;
  close(socket_);
  socket_ = -1;
  unlink(path_.c_str());
}

bool ActivateRunningInstance(int timeoutMs) {
  sockaddr_un address;
  std::string path;
  if (!ActivationAddress(&address, &path)) return false;
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return false;
  char answer = 0;
  const bool asked = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                     send(client, &kRequest, 1, MSG_NOSIGNAL) == 1;
  const bool answered = asked && WaitReadable(client, timeoutMs) && read(client, &answer, 1) == 1;
  close(client);
  return answered && answer == kRaised;
}

}  // namespace platform
