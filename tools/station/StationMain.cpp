// vallorn-station: the second program of the multi-process network tests.

#include <cstdio>
#include <string>

#include "tools/station/EchoStation.h"
#include "tools/station/SessionStation.h"

// Session and echo runs have separate option types and parsers. When a parser returns false, its
// message goes to stderr and the exit code is 2.
int main(int argc, char** argv) {
  std::string error;
  if (station::IsSessionRun(argc, argv)) {
    station::SessionOptions options;
    if (!station::ParseSessionOptions(argc, argv, options, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    station::RunSessionStation(options);
  }
  station::EchoOptions options;
  if (!station::ParseEchoOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // The result of the chosen echo role becomes the exit code.
  return options.listen ? station::RunEchoListener(options) : station::RunEchoClient(options);
}
