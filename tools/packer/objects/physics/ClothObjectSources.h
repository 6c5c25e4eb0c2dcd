#pragma once
// The cloth statements of object sources (see ObjectSources.h). The cloth hangs on the skinned
// model of the "model" line: its particles drive the model's extra matrices, numbered on after
// the skeleton's bones, and the model's cloth entry holds the pieces and the bone table.
//   cloth-sheet PIN-BONE COLUMNS ROWS SPACING PINNED-ROWS X Y Z
//        the next piece: a sheet of COLUMNS x ROWS particles SPACING apart, its first particle
//        at X Y Z from bone PIN-BONE, rows along x hanging down z; the top PINNED-ROWS rows are
//        held by that bone, the others are simulated and rest where they were laid out
//   cloth-params PIECE[,PIECE...] [NAME VALUE]...
//        the next parameter set, driving the listed pieces; each NAME sets one value (the
//        others keep their defaults): gravity damping wind-scale pose-pull mass-scale
//        time-scale (numbers), velocity-iterations position-iterations (at most 64), substeps
//        (at most 16), orientation (0 edge average, 1 fit, 2 chain), stretch-pinned
//        stretch-free compression (hundredths), edge-wind (0 or 1)
//   cloth-configuration SET [SET...]    the next configuration: parameter sets by number; the
//                                       first configuration is the default
//   cloth-distances NEAR FAR            the scheduler's distances (500 and 3000 without it)

#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

struct ClothSheetSource {
  uint16_t pinBone = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t pinnedRows = 0;
  float spacing = 0.0f;
  float at[3] = {0.0f, 0.0f, 0.0f};
};

/// The cloth statements read so far.
struct ClothObjectSource {
  std::vector<ClothSheetSource> sheets;
  ClothDataSource data;
  bool any = false;
};

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `cloth`; false with `problem` set when the statement is malformed.
bool ReadClothObjectLine(const std::string& keyword, std::istringstream& in, ClothObjectSource* cloth, bool* handled,
                         std::string* problem);

/// Gives the skinned model its cloth entry and extra matrices and the object its cloth data;
/// false with `problem` when the statements do not fit the model (a pin bone outside the
/// skeleton, a piece or set number outside its list, a sheet without a model).
bool FinishClothObject(const ClothObjectSource& cloth, ObjectModelContents* model, ObjectContents* object,
                       std::string* problem);

}  // namespace packer
