// vallorn-station: the second program of the multi-process network tests.

#include <cstdio>
#include <string>

#include "tools/station/EchoStation.h"

int main(int argc, char** argv) {
  station::EchoOptions options;
  std::string error;
  if (!station::ParseEchoOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return options.listen ? station::RunEchoListener(options) : station::RunEchoClient(options);
}
