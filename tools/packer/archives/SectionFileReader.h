#pragma once
// Reads ".drm" section files back into the writer's contents (tools/packer/archives/SectionFileWriter.h),
// so the packer can store loose section files in archive form.
//
//   packer::SectionFileContents contents;
//   std::string error;
//   if (!packer::ReadSectionFile(bytes, &contents, &error)) ...

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// Parses a whole section file; false with a message when it is not one or is cut short.
bool ReadSectionFile(const std::vector<uint8_t>& bytes, SectionFileContents* contents, std::string* error);

}  // namespace packer
