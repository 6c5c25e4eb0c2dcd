/*
 * Reads the cloth lines of an object source and turns them into the model's cloth pieces and the
 * object's cloth data. ReadClothObjectLine checks one line at a time and collects it in a
 * ClothObjectSource; FinishClothObject, to be called after the last line, checks the indices
 * between statements and lays out the sheets. Because those checks wait, a line may name a sheet
 * or parameter set declared further down. Sheets and parameter sets are numbered from 0 in the
 * order they are read.
 */
#include "tools/packer/objects/physics/ClothObjectSources.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kMaxPinBone = 0xFFFF;
// One side may reach the limit alone; SheetLine tests the product as well.
constexpr long long kMaxSheetSide = zyn::kMaxClothParticles;
constexpr long long kMaxListedIndex = 255;  // a parameter set names its pieces by byte
constexpr long long kMaxCount = 0xFFFF;

// A float that is a finite number.
bool ReadFinite(std::istringstream& in, float* value) { return ReadFloat(in, value) && std::isfinite(*value); }

bool SheetLine(std::istringstream& in, ClothObjectSource* cloth, std::string* problem) {
  ClothSheetSource sheet;
  // The reads run left to right and stop at the first failure. The pinned-rows limit depends on
  // that order, as sheet.rows must be filled before it serves as a maximum.
  if (!Read(in, &sheet.pinBone, 0, kMaxPinBone) || !Read(in, &sheet.columns, 2, kMaxSheetSide) ||
      !Read(in, &sheet.rows, 2, kMaxSheetSide) || !ReadFinite(in, &sheet.spacing) ||
      !Read(in, &sheet.pinnedRows, 0, sheet.rows) || !ReadFinite(in, &sheet.at[0]) || !ReadFinite(in, &sheet.at[1]) ||
      !ReadFinite(in, &sheet.at[2]) || !AtEnd(in) || !(sheet.spacing > 0.0f))
    return Fail(problem, "expected cloth-sheet PIN-BONE COLUMNS ROWS SPACING PINNED-ROWS X Y Z, at least 2 x 2 "
                         "particles, a spacing above 0 and at most ROWS pinned rows");
  // 16 x 16 = 256 passes and 16 x 17 = 272 does not. The message spells the limit out, so it has
  // to follow a change of the constant.
  if (uint32_t{sheet.columns} * sheet.rows > zyn::kMaxClothParticles)
    return Fail(problem, "a cloth sheet has at most 256 particles");
  cloth->sheets.push_back(sheet);
  return true;
}

// One NAME VALUE pair of a cloth-params line.
bool ParamValue(const std::string& name, std::istringstream& in, ClothParamsSource* set) {
  // Pointers and names in these tables are matched by position, so a new parameter needs the same
  // place in both, and in countMaxima for a count. An unknown name and a bad value both return
  // false, which is why the caller's message covers the two.
  float* numbers[] = {&set->gravity, &set->damping, &set->windScale, &set->posePull, &set->massScale, &set->timeScale};
  const char* numberNames[] = {"gravity", "damping", "wind-scale", "pose-pull", "mass-scale", "time-scale"};
  for (size_t i = 0; i < std::size(numbers); ++i)
    if (name == numberNames[i]) return ReadFinite(in, numbers[i]);
  uint32_t* counts[] = {&set->velocityIterations, &set->positionIterations, &set->substepMultiplier,
                        &set->orientationMode};
  const char* countNames[] = {"velocity-iterations", "position-iterations", "substeps", "orientation"};
  const long long countMaxima[] = {zyn::kMaxClothIterations, zyn::kMaxClothIterations, zyn::kMaxClothSubstepMultiplier,
                                   static_cast<long long>(zyn::ClothOrientationMode::kChain)};
  for (size_t i = 0; i < std::size(counts); ++i)
    if (name == countNames[i]) return Read(in, counts[i], 0, countMaxima[i]);
  int32_t* hundredths[] = {&set->stretchPinnedHundredths, &set->stretchFreeHundredths, &set->compressionHundredths};
  const char* hundredthNames[] = {"stretch-pinned", "stretch-free", "compression"};
  for (size_t i = 0; i < std::size(hundredths); ++i)
    if (name == hundredthNames[i]) return Read(in, hundredths[i], 0, kMaxCount);
  if (name == "edge-wind") {
    int edgeWind = 0;
    if (!Read(in, &edgeWind, 0, 1)) return false;
    set->edgeWind = edgeWind != 0;
    return true;
  }
  return false;
}

bool ParamsLine(std::istringstream& in, ClothObjectSource* cloth, std::string* problem) {
  // Parameters not named on the line keep these defaults, and a name given twice keeps the later
  // value.
  ClothParamsSource set;
  std::string pieces;
  in >> pieces;
  // The first word is split at commas, so 0,2 gives pieces 0 and 2. A missing word leaves the list
  // empty and is caught after the loop.
  std::istringstream list(pieces);
  std::string piece;
  while (std::getline(list, piece, ',')) {
    std::istringstream number(piece);
    uint8_t index = 0;
    if (!Read(number, &index, 0, kMaxListedIndex) || !AtEnd(number))
      return Fail(problem, "expected cloth-params PIECE[,PIECE...] [NAME VALUE]... with pieces 0 to 255");
    set.pieces.push_back(index);
  }
  if (set.pieces.empty()) return Fail(problem, "expected cloth-params PIECE[,PIECE...] [NAME VALUE]...");
  std::string name;
  while (in >> name) {
    if (!ParamValue(name, in, &set)) return Fail(problem, "cloth-params: unknown name or bad value at " + name);
  }
  cloth->data.paramSets.push_back(set);
  return true;
}

bool ConfigurationLine(std::istringstream& in, ClothObjectSource* cloth, std::string* problem) {
  std::vector<int32_t> sets;
  std::string token;
  while (in >> token) {
    std::istringstream number(token);
    int32_t set = 0;
    if (!Read(number, &set, 0, kMaxCount)) return Fail(problem, "expected cloth-configuration SET [SET...]");
    sets.push_back(set);
  }
  if (sets.empty()) return Fail(problem, "expected cloth-configuration SET [SET...]");
  cloth->data.configurations.push_back(sets);
  return true;
}

}  // namespace

bool ReadClothObjectLine(const std::string& keyword, std::istringstream& in, ClothObjectSource* cloth, bool* handled,
                         std::string* problem) {
  *handled = keyword == "cloth-sheet" || keyword == "cloth-params" || keyword == "cloth-configuration" ||
             keyword == "cloth-distances";
  if (!*handled) return false;
  cloth->any = true;
  if (keyword == "cloth-sheet") return SheetLine(in, cloth, problem);
  if (keyword == "cloth-params") return ParamsLine(in, cloth, problem);
  if (keyword == "cloth-configuration") return ConfigurationLine(in, cloth, problem);
  ClothDataSource& data = cloth->data;
  // Only cloth-distances is left at this point. Equal distances pass.
  if (!ReadFinite(in, &data.nearDistance) || !ReadFinite(in, &data.farDistance) || !AtEnd(in) ||
      data.nearDistance < 0.0f || data.farDistance < data.nearDistance)
    return Fail(problem, "expected cloth-distances NEAR FAR with 0 <= NEAR <= FAR");
  return true;
}

bool FinishClothObject(const ClothObjectSource& cloth, ObjectModelContents* model, ObjectContents* object,
                       std::string* problem) {
  if (!cloth.any) return true;
  if (model == nullptr) return Fail(problem, "cloth statements without a model line");
  // Both index checks run before the model is changed.
  for (const ClothParamsSource& set : cloth.data.paramSets)
    for (uint8_t piece : set.pieces)
      if (piece >= cloth.sheets.size()) return Fail(problem, "cloth-params names a piece without its cloth-sheet");
  for (const std::vector<int32_t>& configuration : cloth.data.configurations)
    for (int32_t set : configuration)
      if (static_cast<size_t>(set) >= cloth.data.paramSets.size())
        return Fail(problem, "cloth-configuration names a set without its cloth-params");
  // Skeleton bones are their own drivers; the cloth's bones hang from their pin bones.
  const auto bones = static_cast<uint32_t>(model->bones.size());
  // An entry's position is its matrix number, so the skeleton's entries have to go in first, into
  // an empty list.
  for (uint32_t b = 0; b < bones; ++b) model->clothBones.push_back({{0.0f, 0.0f, 0.0f}, b});
  uint32_t nextBone = bones;
  for (const ClothSheetSource& sheet : cloth.sheets) {
    if (sheet.pinBone >= bones) return Fail(problem, "a cloth-sheet's pin bone is not a bone of the skeleton");
    // Particle bones are numbered on from the skeleton's and stored in 16 bits. With 40 bones, a 3
    // x 4 sheet takes bones 40 to 51 and the next sheet starts at 52.
    if (nextBone + uint32_t{sheet.columns} * sheet.rows > kMaxCount) return Fail(problem, "too many cloth particles");
    ClothPieceSource piece =
        ClothGridPiece(sheet.columns, sheet.rows, sheet.spacing, sheet.pinnedRows, static_cast<uint16_t>(nextBone));
    piece.rootBone = sheet.pinBone;
    for (ClothParticleSource& particle : piece.particles) {
      // Moving the finished sheet leaves its edge lengths and incident directions correct, as they
      // do not depend on where it lies.
      for (int c = 0; c < 3; ++c) particle.rest[c] += sheet.at[c];
      model->clothBones.push_back({{particle.rest[0], particle.rest[1], particle.rest[2]}, sheet.pinBone});
      // The pin holds the particle where it was laid out: the per-frame pinned update applies
      // a weight's offset negated.
      if (particle.pinned)
        particle.weights = {{{-particle.rest[0], -particle.rest[1], -particle.rest[2]}, 1.0f, sheet.pinBone}};
    }
    // The size is read before the piece is moved from. Pieces are stored in sheet order, which
    // keeps the piece numbers of cloth-params matching.
    nextBone += static_cast<uint32_t>(piece.particles.size());
    model->cloth.pieces.push_back(std::move(piece));
  }
  // Counts the particle bones alone: 52 - 40 = 12 in the case above.
  model->extraMatrixCount = static_cast<uint16_t>(nextBone - bones);
  ClothDataSource data = cloth.data;
  // The first configuration is the default when there is one, otherwise -1.
  data.defaultConfiguration = data.configurations.empty() ? -1 : 0;
  object->cloth = std::move(data);
  return true;
}

}  // namespace packer
