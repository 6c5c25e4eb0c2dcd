// vallorn-ddlgen OUT_DIR FILE.ddl...: writes the C++ classes of the game's network
// definition files into OUT_DIR.
#include <cstdio>

#include "tools/ddlgen/DdlGenTool.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vallorn-ddlgen OUT_DIR FILE.ddl...\n");
    return 2;
  }
  std::vector<std::filesystem::path> definitions(argv + 2, argv + argc);
  std::string error;
  if (!vallorn::ddlgen::GenerateDdlSources(definitions, argv[1], error)) {
    std::fprintf(stderr, "vallorn-ddlgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
