// vallorn-pack MANIFEST OUTPUT-FOLDER: packs the archives the manifest lists from the
// readable sources beside it, in the formats the engine reads.

#include <cstdio>
#include <string>

#include "tools/packer/PackTool.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s MANIFEST OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!packer::PackArchives(argv[1], argv[2], &error)) {
    fprintf(stderr, "vallorn-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
