#pragma once
// The session runs of the station tool: one process hosts a session, others join it from
// the host's URL over the loopback, or from what LAN discovery finds there. Each station
// publishes a counter of the tool's own class and calls the counter method of every other
// station's counter; a joiner prints its clock's offset once synchronised. Every station
// ends through the kit's teardown: a joiner leaves (the session master grants its
// termination, its objects and its station go), the session master terminates once the
// others have left. Every run ends by itself at its deadline.
//
//   vallorn-station --host [--stations n]     // "PORT n", "LAN PORT n", then RESULT
//   vallorn-station --join 127.0.0.1:PORT [--stations n]  // JOINED ..., PORT n, CLOCK ..., RESULT
//   vallorn-station --discover LANPORT ...    // DISCOVERED ..., then as --join
//   ... --deny n                   // the host denies the first n joins with its own outcome
//   ... --expect-denial 1          // a joiner that succeeds only when it was denied so
//   ... --connection-mode 1        // every connection through the host; ROUTING counts
//   ... --vanish 1 / --vanished n  // a station (the host too) ends without a word; the
//                                  // others see n go, print their MASTER lines, call
//                                  // every counter again and end
//   ... --hand-referee 1           // the host moves the promotion referee to the first joiner
//   ... --vanish-with-referee 1    // a vanishing station waits until it masters the referee
//   ... --game-classes 1           // after the first round the game's generated classes go
//                                  // between the stations (GameClassesRun.h): GAME lines
//   ... --world-instances 1        // then the host's moving world instances replicate to
//                                  // the joiners (WorldInstancesRun.h): WORLD lines
//   ... --players 1                // then the session's player objects and calls
//                                  // (SessionPlayersRun.h): PLAYERS lines
//
//   SessionOptions options;
//   if (!ParseSessionOptions(argc, argv, options, error)) return 2;
//   return RunSessionStation(options);

#include <cstdint>
#include <string>

namespace station {

struct SessionOptions {
  bool host = false;
  /// A joiner that finds the host through LAN discovery on `lanPort`.
  bool discover = false;
  /// The LAN discovery port: the host's (0: a free one, printed), or a discoverer's target.
  uint16_t lanPort = 0;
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
  /// A station that vanishes: once its calls are answered and served it ends without a word.
  bool vanish = false;
  /// A vanishing station that first waits until it masters the promotion referee.
  bool vanishWithReferee = false;
  /// The host moves the promotion referee to the first joiner once every call is answered.
  bool handReferee = false;
  /// How many of the other stations vanish: a survivor waits until they are gone and every
  /// object they mastered has another master, prints the masters it holds, calls every
  /// counter again and ends once every other survivor has called its own again.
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
  /// After the first round the host publishes objects of the game's generated classes, the
  /// joiners call them and check what arrives (GameClassesRun.h).
  bool gameClasses = false;
  /// After the first round (and the game classes' run, if asked) the host moves world
  /// instances, the joiners follow them (WorldInstancesRun.h).
  bool worldInstances = false;
  /// After the first round (and the runs before it, if asked) the host's player objects and
  /// the session object's calls go between the stations (SessionPlayersRun.h).
  bool players = false;
};

/// True when the arguments ask for a session run ("--host", "--join" or "--discover").
bool IsSessionRun(int argc, char** argv);
/// Reads the options; false with the reason in `error` (an address outside 127.0.0.0/8
/// is refused).
bool ParseSessionOptions(int argc, char** argv, SessionOptions& options, std::string& error);
/// Runs the station and ends the process: exit code 0 when everything it had to see
/// happened before the deadline.
[[noreturn]] void RunSessionStation(const SessionOptions& options);

}  // namespace station
