#pragma once
// The harbour quay's terrain block as the packer reads it from the sample data: what the
// render terrain tests, the queued-draw tests and the terrain fuzz target build from.
//
//   packer::TerrainBlockData data = packer::WriteTerrainBlock(zyn::test::QuayTerrainSource());

#include <fstream>
#include <sstream>
#include <string>

#include "tools/packer/models/TerrainBlockWriter.h"

namespace zyn::test {

/// The source of data/terrain/quay.terrain.txt (empty when it cannot be read).
inline packer::TerrainBlockSource QuayTerrainSource() {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/terrain/quay.terrain.txt");
  std::stringstream text;
  text << file.rdbuf();
  packer::TerrainBlockSource block;
  std::string problem;
  if (!packer::ReadTerrainBlockText(text.str(), &block, &problem)) return {};
  return block;
}

}  // namespace zyn::test
