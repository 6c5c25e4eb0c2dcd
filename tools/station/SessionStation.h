#pragma once
// The session runs of the station tool: one process hosts a session, others join it from
// the host's URL over the loopback. Each station publishes a counter of the tool's own
// class, calls the counter method of every other station's counter, and a joiner then
// leaves cleanly (the session master grants its termination, its objects and its station
// go). Every run ends by itself at its deadline.
//
//   vallorn-station --host [--stations n]                 // prints "PORT n", then RESULT
//   vallorn-station --join 127.0.0.1:PORT [--stations n]  // JOINED ..., PORT n, then RESULT
//   ... --deny n                   // the host denies the first n joins with its own outcome
//   ... --expect-denial 1          // a joiner that succeeds only when it was denied so
//   ... --connection-mode 1        // every connection through the host; ROUTING counts
//   ... --vanish 1 / --vanished n  // one joiner ends without a word, the others go on
//
//   SessionOptions options;
//   if (!ParseSessionOptions(argc, argv, options, error)) return 2;
//   return RunSessionStation(options);

#include <cstdint>
#include <string>

namespace station {

struct SessionOptions {
  bool host = false;
  std::string address = "127.0.0.1";  // the host's, for a joiner
  uint16_t port = 0;                  // the host's, for a joiner
  /// The stations of the run, the host among them: each calls every other's counter, and
  /// the host waits until every joiner has left.
  uint32_t stations = 2;
  /// What this station adds to every other station's counter.
  uint32_t amount = 5;
  /// Through the kit's network emulator, on what this station sends.
  float loss = 0;
  uint32_t latencyMs = 0;
  uint32_t jitterMs = 0;
  uint32_t seed = 1;
  uint32_t deadlineMs = 30000;
  /// The kit's connection mode: 0 every station connects to every other directly, 1 all
  /// through the session master as relay.
  uint32_t connectionMode = 0;
  /// A joiner that vanishes: once its calls are answered and served it ends without a word.
  bool vanish = false;
  /// How many of the other stations vanish: the host counts them gone through the fault
  /// processing, and a joiner waits for them to go, calls the host again and then leaves.
  uint32_t vanished = 0;
  /// The kit's event log writes from this level on (1 Debug ... 5 Fatal); its trace log
  /// the areas of these flags (0: none).
  uint32_t logLevel = 4;
  /// The host denies the first joins it is asked to approve (the game's denial, with an
  /// outcome of the tool's own) and approves the others.
  uint32_t deny = 0;
  /// A joiner whose run succeeds only when the host denied it with the tool's outcome.
  bool expectDenial = false;
  uint32_t traceFlags = 0;
};

/// True when the arguments ask for a session run ("--host" or "--join").
bool IsSessionRun(int argc, char** argv);
/// Reads the options; false with the reason in `error` (an address outside 127.0.0.0/8
/// is refused).
bool ParseSessionOptions(int argc, char** argv, SessionOptions& options, std::string& error);
/// Runs the station and ends the process: exit code 0 when everything it had to see
/// happened before the deadline.
[[noreturn]] void RunSessionStation(const SessionOptions& options);

}  // namespace station
