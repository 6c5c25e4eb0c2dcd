#pragma once
// Lets a second start of the game bring the running instance's window to the front. The
// instance that holds the single-instance lock listens on a local socket beside the lock
// file ("vallorn.activate" in the runtime folder, which only the user can reach); a second
// start connects, asks once and hears whether a window was raised. Only the holder of the
// lock listens, so a socket left behind by an ended instance is replaced safely.
//
//   platform::ActivationListener listener;
//   listener.Listen();                                   // once the lock is held
//   per pump: listener.Serve(&RaiseGameWindow, nullptr);  // answers the second starts waiting
//   ...
//   if (!platform::ActivateRunningInstance(1000)) ...    // a second start: nobody answered
//
// The listener is served on the main thread; a request is one byte, the answer one byte.

#include <string>

namespace platform {

class ActivationListener {
 public:
  ActivationListener() = default;
  ~ActivationListener() { Close(); }
  ActivationListener(const ActivationListener&) = delete;
  ActivationListener& operator=(const ActivationListener&) = delete;

  /// Starts listening; false when the socket cannot be made (second starts then show their
  /// message instead).
  bool Listen();
  /// Answers every second start waiting now without blocking the caller for long:
  /// `activate` raises the window and tells whether there was one.
  void Serve(bool (*activate)(void* context), void* context);
  /// Stops listening and removes the socket.
  void Close();
  /// True while listening.
  bool IsListening() const { return socket_ >= 0; }

 private:
  int socket_ = -1;
  std::string path_;
};

/// Asks the running instance to bring its window to the front; true when it answered within
/// `timeoutMs` that it did.
bool ActivateRunningInstance(int timeoutMs);

}  // namespace platform
