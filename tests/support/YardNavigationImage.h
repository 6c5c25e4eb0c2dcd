// The benchmark yard's navigation source packed as vallorn-pack packs it, for the tests that load or
// inspect it. The including test program defines VALLORN_SOURCE_DATA_PATH (the source tree's data/).
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/PackToolConverters.h"

namespace test {

// False with the reason in *error when the source cannot be read or does not pack.
inline bool PackYardNavigationImage(std::vector<uint8_t>* image, std::string* error) {
  std::ifstream in(std::string(VALLORN_SOURCE_DATA_PATH) + "/navigation/yard.nav.txt", std::ios::binary);
  if (!in) {
    *error = "navigation/yard.nav.txt cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  return packer::ConvertSource("navigation/yard.nav.txt", std::vector<uint8_t>(source.begin(), source.end()), image,
                               error);
}

}  // namespace test
