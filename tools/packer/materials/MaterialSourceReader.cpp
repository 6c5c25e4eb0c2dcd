/*
 * Turns material text into a MaterialFileSource, one line per call, and refuses a line with a
 * message that names the expected form. The first word of a line picks the branch. Shader-library
 * and material lines append to the file, while the other lines change the last material or its
 * last pass, so the order of the lines carries meaning. Finish runs after the last line, because a
 * pass may name a library that is declared further down. The ranges checked here are ones the
 * writer relies on when it narrows counts to bytes or indexes the pass table.
 */
#include "tools/packer/materials/MaterialSourceReader.h"

#include <algorithm>
#include <sstream>

#include "engine/render/dx11/materials/PCDX11MaterialData.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kMaxWord = 0xFFFFFFFFll;
constexpr long long kMaxId = 0x7FFFFFFFll;  // resource ids are looked up without bit 31
constexpr long long kMaxTranslucency = 5;
constexpr long long kMaxByte = 0xFF;
// Highest texture kind a line may give; the writer stores the kind in one byte.
constexpr long long kMaxTextureKind = 31;
constexpr long long kMaxLibraryEntries = 64;

struct KindName {
  const char* name;
  uint32_t kindWord;
};
// The kind words are the same numbers MaterialWriter.cpp switches on to choose a shader stage, so
// the two lists must change together.
constexpr KindName kLibraryKinds[] = {{"pixel", 1}, {"vertex", 2}, {"hull", 3}, {"domain", 4}};

// A library word: an id, "none" or "unresolved".
bool ReadLibrary(std::istringstream& in, uint32_t* id) {
  // A typed 0 is refused because the range starts at 1: an absent library has to be spelled
  // "none", which stores 0. The token is read as text first, since it may be a word or a number.
  std::string token;
  if (!(in >> token)) return false;
  if (token == "none") return (*id = 0, true);
  if (token == "unresolved") return (*id = kUnresolvedLibrary, true);
  std::istringstream number(token);
  return Read(number, id, 1, kMaxId);
}

// Clears the target first, so a second constants line replaces the first instead of adding to it.
// The floats must fill whole registers: 8 floats make two, while 6 leave a remainder of 2 and are
// refused, as is an empty list.
bool ReadFloats(std::istringstream& in, std::vector<float>* floats) {
  floats->clear();
  float value = 0.0f;
  while (ReadFloat(in, &value)) floats->push_back(value);
  return !floats->empty() && floats->size() % kMaterialFloatsPerRegister == 0 && AtEnd(in);
}

// Fills a local and appends it only once the whole line has been read, so a refused line leaves
// the stage unchanged. The size test stops at 255 textures because the writer keeps the count in a
// byte. Texture id 0 is accepted and becomes a binding without a resource reference.
bool ReadTexture(std::istringstream& in, MaterialStageSource* stage) {
  MaterialTextureSource texture;
  if (!Read(in, &texture.texture, 0, kMaxId) || !Read(in, &texture.kind, 0, kMaxTextureKind) ||
      !Read(in, &texture.slot, 0, kMaxByte) || !AtEnd(in) || stage->textures.size() == kMaxByte) {
    return false;
  }
  stage->textures.push_back(texture);
  return true;
}

}  // namespace

// The pointer leads into a vector that grows with the next material line, so use it within the
// current line and don't keep it.
MaterialSource* MaterialSourceReader::Current(std::string* problem) {
  if (file_.materials.empty()) return (Fail(problem, "no material yet: material ID NAME first"), nullptr);
  return &file_.materials.back();
}

// Fails with Current's message when there is no material, and with its own when the material has
// no pass. A new material starts without passes, so pass lines can't reach back to the previous
// material.
MaterialPassSource* MaterialSourceReader::CurrentPass(std::string* problem) {
  MaterialSource* material = Current(problem);
  if (material == nullptr) return nullptr;
  if (material->passes.empty()) return (Fail(problem, "no pass yet: pass KIND ... first"), nullptr);
  return &material->passes.back();
}

bool MaterialSourceReader::ReadLine(const std::string& line, std::string* problem) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "shader-library") {
    MaterialLibrarySource library;
    std::string kind;
    if (!Read(in, &library.id, 1, kMaxId) || !(in >> kind) || !Read(in, &library.entries, 1, kMaxLibraryEntries) ||
        !AtEnd(in)) {
      return Fail(problem, "expected shader-library ID vertex|pixel|hull|domain ENTRIES");
    }
    const auto* found = std::find_if(std::begin(kLibraryKinds), std::end(kLibraryKinds),
                                     [&kind](const KindName& k) { return kind == k.name; });
    if (found == std::end(kLibraryKinds)) return Fail(problem, "unknown library kind " + kind);
    library.kindWord = found->kindWord;
    file_.libraries.push_back(library);
    return true;
  }
  if (word == "material") {
    MaterialSource material;
    if (!Read(in, &material.id, 1, kMaxId) || !(in >> material.name) || !AtEnd(in)) {
      return Fail(problem, "expected material ID NAME");
    }
    file_.materials.push_back(material);
    return true;
  }
  if (word == "pass") {
    MaterialSource* material = Current(problem);
    if (material == nullptr) return false;
    MaterialPassSource pass;
    std::string vertex;
    std::string pixel;
    // The kind becomes an index into the header's pass table, hence the upper bound of one less
    // than the pass count.
    if (!Read(in, &pass.kind, 0, zyn::kMaterialPassCount - 1) || !(in >> vertex) || vertex != "vertex" ||
        !ReadLibrary(in, &pass.vertex) || !(in >> pixel) || pixel != "pixel" || !ReadLibrary(in, &pass.pixel)) {
      return Fail(problem, "expected pass KIND vertex ID|none|unresolved pixel ID|none|unresolved [mode WORD]");
    }
    std::string mode;
    // The mode is optional: when no word follows, the extraction fails and the pass keeps its
    // default mode. A word other than "mode" is an error.
    if ((in >> mode) && (mode != "mode" || !Read(in, &pass.mode, 0, kMaxWord))) return Fail(problem, "expected mode WORD");
    if (!AtEnd(in)) return Fail(problem, "unexpected words after the pass");
    // The header has one pointer per pass kind, so a second pass of the same kind would take over
    // the first one's slot.
    for (const MaterialPassSource& other : material->passes) {
      if (other.kind == pass.kind) return Fail(problem, "pass " + std::to_string(pass.kind) + " given twice");
    }
    material->passes.push_back(pass);
    return true;
  }
  if (word == "pixel-texture" || word == "vertex-texture") {
    MaterialPassSource* pass = CurrentPass(problem);
    if (pass == nullptr) return false;
    MaterialStageSource* stage = word == "pixel-texture" ? &pass->pixelStage : &pass->vertexStage;
    return ReadTexture(in, stage) || Fail(problem, "expected " + word + " TEXTURE-ID KIND(0-31) SLOT");
  }
  if (word == "pixel-constants" || word == "vertex-constants") {
    MaterialPassSource* pass = CurrentPass(problem);
    if (pass == nullptr) return false;
    std::vector<float>* floats = word == "pixel-constants" ? &pass->pixelStage.constants : &pass->vertexStage.constants;
    return ReadFloats(in, floats) || Fail(problem, "expected " + word + " and four floats a register");
  }
  if (word == "tessellation") {
    MaterialPassSource* pass = CurrentPass(problem);
    if (pass == nullptr) return false;
    MaterialTessellationSource tessellation;
    std::string hull;
    std::string domain;
    if (!(in >> hull) || hull != "hull" || !ReadLibrary(in, &tessellation.hull) || !(in >> domain) ||
        domain != "domain" || !ReadLibrary(in, &tessellation.domain) || !ReadFloat(in, &tessellation.startDistance) ||
        !ReadFloat(in, &tessellation.fadeLength) || !ReadFloat(in, &tessellation.sizeValue) ||
        !ReadFloat(in, &tessellation.distance) || !AtEnd(in)) {
      return Fail(problem, "expected tessellation hull ID|none domain ID|none START LENGTH SIZE DISTANCE");
    }
    // Replaces the tessellation as a whole, so a repeated line also drops hull and domain
    // constants read before it.
    pass->tessellation = tessellation;
    return true;
  }
  if (word == "hull-constants" || word == "domain-constants") {
    MaterialPassSource* pass = CurrentPass(problem);
    if (pass == nullptr) return false;
    // The constants are stored inside the optional tessellation, which must hold a value before it
    // is dereferenced below.
    if (!pass->tessellation) return Fail(problem, word + " before the pass's tessellation line");
    std::vector<float>* floats =
        word == "hull-constants" ? &pass->tessellation->hullConstants : &pass->tessellation->domainConstants;
    return ReadFloats(in, floats) || Fail(problem, "expected " + word + " and four floats a register");
  }
  // What remains are the material's own fields. The material is looked up before the word is
  // checked, so an unknown word ahead of the first material is reported as a missing material.
  MaterialSource* material = Current(problem);
  if (material == nullptr) return false;
  bool read = false;
  if (word == "blend") {
    read = Read(in, &material->blendWord, 0, kMaxWord);
  } else if (word == "blend-factor") {
    read = Read(in, &material->blendFactor, 0, kMaxWord);
  } else if (word == "translucency") {
    read = Read(in, &material->translucency, 0, kMaxTranslucency);
  } else if (word == "flags-a") {
    read = Read(in, &material->flagsA, 0, kMaxWord);
  } else if (word == "flags-b") {
    read = Read(in, &material->flagsB, 0, kMaxWord);
  } else if (word == "colour") {
    read = Read(in, &material->colour, 0, kMaxWord);
  } else if (word == "second-blend") {
    read = Read(in, &material->secondBlendWord, 0, kMaxWord);
  } else if (word == "level") {
    read = Read(in, &material->level, 0, kMaxByte);
  } else if (word == "alpha-reference") {
    read = Read(in, &material->alphaReference, 0, kMaxByte);
  } else if (word == "blend-states") {
    read = true;
    // Stops reading at the first bad word; a surplus word is caught by the AtEnd test below.
    for (uint32_t& state : material->blendStates) read = read && Read(in, &state, 0, kMaxWord);
  } else {
    return Fail(problem, "unknown line " + word);
  }
  return (read && AtEnd(in)) || Fail(problem, "expected " + word + " and its value");
}

bool MaterialSourceReader::Finish(std::string* problem) const {
  if (file_.materials.empty()) return Fail(problem, "no material");
  // Id 0 and the unresolved mark stand for no library in the file, so they pass without a search.
  const auto carried = [this](uint32_t id) {
    if (id == 0 || id == kUnresolvedLibrary) return true;
    return std::any_of(file_.libraries.begin(), file_.libraries.end(),
                       [id](const MaterialLibrarySource& library) { return library.id == id; });
  };
  for (const MaterialSource& material : file_.materials) {
    for (const MaterialPassSource& pass : material.passes) {
      // A pass without tessellation has no hull or domain to look up and counts as carried.
      const bool tessellationCarried =
          !pass.tessellation || (carried(pass.tessellation->hull) && carried(pass.tessellation->domain));
      if (!carried(pass.vertex) || !carried(pass.pixel) || !tessellationCarried) {
        return Fail(problem, "material " + material.name + " pass " + std::to_string(pass.kind) +
                                 " names a shader library the file does not carry");
      }
    }
  }
  return true;
}

}  // namespace packer
