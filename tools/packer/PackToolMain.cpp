// vallorn-pack MANIFEST OUTPUT-FOLDER: packs the archives the manifest lists from the
// readable sources beside it, in the formats the engine reads.
// vallorn-pack --shader-section SOURCE OUTPUT.cpp: writes the program's built-in shader
// section as a C++ source.

#include <cstdio>
#include <string>

#include "tools/packer/PackTool.h"
#include "tools/packer/shaders/BuiltInShaderSectionWriter.h"

int main(int argc, char** argv) {
  std::string error;
  if (argc == 4 && std::string(argv[1]) == "--shader-section") {
    if (packer::PackBuiltInShaderSection(argv[2], argv[3], &error)) return 0;
    fprintf(stderr, "vallorn-pack: %s\n", error.c_str());
    return 1;
  }
  if (argc != 3) {
    fprintf(stderr, "usage: %s MANIFEST OUTPUT-FOLDER\n       %s --shader-section SOURCE OUTPUT.cpp\n", argv[0],
            argv[0]);
    return 2;
  }
  if (!packer::PackArchives(argv[1], argv[2], &error)) {
    fprintf(stderr, "vallorn-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
