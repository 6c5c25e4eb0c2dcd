#pragma once
// Reads a material source (data/materials/*.material.txt), one line at a time:
//
//   shader-library ID vertex|pixel|hull|domain ENTRIES    a library the file carries
//   material ID NAME                                       starts a material
//   blend WORD | blend-factor WORD | translucency 0-5 | flags-a WORD | flags-b WORD
//   colour WORD | second-blend WORD | level N | alpha-reference N | blend-states W W W W
//   pass KIND vertex ID|none|unresolved pixel ID|none|unresolved [mode WORD]
//   pixel-texture TEXTURE-ID KIND SLOT | vertex-texture TEXTURE-ID KIND SLOT   (the last pass)
//   pixel-constants F... | vertex-constants F...                               (the last pass)
//   tessellation hull ID|none domain ID|none START LENGTH SIZE DISTANCE        (the last pass)
//   hull-constants F... | domain-constants F...         (the last pass, after its tessellation)
//
//   packer::MaterialSourceReader reader;
//   for (line : lines) if (!reader.ReadLine(line, &problem)) ...
//   if (reader.Finish(&problem)) bytes = packer::WriteMaterialFile(reader.File());

#include <string>

#include "tools/packer/materials/MaterialWriter.h"

namespace packer {

class MaterialSourceReader {
 public:
  /// One line (no comment, not blank); false with the problem.
  bool ReadLine(const std::string& line, std::string* problem);
  /// False when the file names no material, or a pass names a library the file lacks.
  bool Finish(std::string* problem) const;
  const MaterialFileSource& File() const { return file_; }

 private:
  MaterialSource* Current(std::string* problem);
  MaterialPassSource* CurrentPass(std::string* problem);

  MaterialFileSource file_;
};

}  // namespace packer
