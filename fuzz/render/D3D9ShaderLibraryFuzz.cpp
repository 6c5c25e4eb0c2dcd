// Streams arbitrary Direct3D 9 shader-library data (a kind word and a table blob) into two
// libraries in pieces whose sizes and offsets the input's first bytes pick, as the loader hands
// them over, some of them misplaced: no crash, no hang, no access outside the bytes received.
// Every shader a table keeps is bound on a device, and both libraries share what they can
// through the shader manager, whose counts must come back to zero when they go.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "fuzz/render/D3D9FuzzManager.h"

namespace {

constexpr size_t kHeaderBytes = 3;
constexpr uint32_t kMaxPiece = 512;
constexpr uint8_t kMisplaceMask = 0x0F;

void Stream(zyn::PCShaderLib* library, const uint8_t* data, size_t size, uint32_t piece, uint8_t misplace) {
  uint32_t offset = 0;
  uint32_t index = 0;
  do {
    const uint32_t length = static_cast<uint32_t>(size - offset < piece ? size - offset : piece);
    // Every so many pieces, one claims a place past where it belongs.
    const uint32_t every = misplace & kMisplaceMask;
    const bool misplaced = every != 0 && ++index % every == 0;
    library->Fill(data + offset, misplaced ? offset + length + 1 : offset, length, offset + length >= size);
    offset += length;
  } while (offset < size);
}

void BindAll(const zyn::PCShaderLib& library, zyn::PCStateManager* states) {
  const zyn::PCShaderTable* table = library.GetTable();
  if (table == nullptr || states == nullptr) return;
  for (uint32_t i = 0; i < table->GetCount(); ++i) {
    zyn::PCShader* shader = table->GetShader(i);
    if (shader == nullptr) continue;
    if (table->IsPixel()) states->SetPixelShader(static_cast<zyn::PCPixelShader*>(shader));
    else states->SetVertexShader(static_cast<zyn::PCVertexShader*>(shader));
  }
  states->SetPixelShader(nullptr);
  states->SetVertexShader(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  zyn::PCDeviceManager* manager = D3D9FuzzManager();
  if (manager == nullptr) return 0;
  uint16_t pick = 0;
  std::memcpy(&pick, data, sizeof(pick));
  const uint32_t piece = pick % kMaxPiece + 1;
  const uint8_t misplace = data[2];
  data += kHeaderBytes;
  size -= kHeaderBytes;
  zyn::PCShaderManager* shaders = manager->GetShaderManager();
  {
    zyn::PCShaderLib first(size, shaders);
    zyn::PCShaderLib second(size, shaders);
    if (size > 0) {
      Stream(&first, data, size, piece, misplace);
      Stream(&second, data, size, kMaxPiece, 0);
    }
    BindAll(first, manager->GetStateManager());
    BindAll(second, manager->GetStateManager());
  }
  if (shaders->pixelReferences != 0 || shaders->vertexReferences != 0 || shaders->uniquePixelShaders != 0 ||
      shaders->uniqueVertexShaders != 0) {
    std::abort();  // a library left a shader behind
  }
  // A refused shader was a device error: the next input starts on a device again.
  if (manager->GetStatus() != zyn::kD3D9StatusCreated) manager->RecoverDevice();
  return 0;
}
