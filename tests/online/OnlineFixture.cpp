#include "tests/online/OnlineFixture.h"

#include <fstream>
#include <sstream>

namespace online_test {

std::string OnlineMetadataText() {
  std::ifstream file(VALLORN_ONLINE_METADATA_FIXTURE);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace online_test
