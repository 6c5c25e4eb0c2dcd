#pragma once
// The PRUDP echo of the station tool: one station listens and sends back every message it
// receives; the other connects to it on the loopback, sends numbered reliable messages of
// the given sizes (through the kit's network emulator when a loss is asked for) and checks
// each echo. Every run ends by itself at its deadline.
//
//   EchoOptions options;
//   if (!ParseEchoOptions(argc, argv, options, error)) return 2;
//   return options.listen ? RunEchoListener(options) : RunEchoClient(options);

#include <cstdint>
#include <string>
#include <vector>

namespace station {

struct EchoOptions {
  bool listen = false;
  std::string address = "127.0.0.1";
  uint16_t port = 0;
  uint32_t messages = 100;
  std::vector<uint32_t> sizes{64, 900, 3000};
  float loss = 0;
  uint32_t seed = 1;
  uint32_t deadlineMs = 30000;
};

/// Reads "listen" or "connect" and the options after it; false with the reason in `error`
/// (an address outside 127.0.0.0/8 is refused).
bool ParseEchoOptions(int argc, char** argv, EchoOptions& options, std::string& error);
/// Prints "PORT n", echoes until the peer disconnects ("RESULT echoed n", 0) or the
/// deadline passes (1).
int RunEchoListener(const EchoOptions& options);
/// Sends the messages and checks the echoes: "RESULT ok n" and 0, or a failure line and 1.
int RunEchoClient(const EchoOptions& options);

}  // namespace station
