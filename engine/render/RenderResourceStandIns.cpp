// The device's default render objects: they keep what they are given in section memory, so
// loaded resources can be read back and relocated until a back end makes real ones. The
// objects themselves sit in section memory too: loaded data holds their addresses in 32-bit
// words.
#include <cstring>
#include <new>
#include <utility>

#include "engine/render/CommonRenderDevice.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {

uint8_t* NewBytes(uint32_t size) {
  // A size of 0 still asks for one byte, so an empty resource has a block of its own to address
  // and free.
  return static_cast<uint8_t*>(SectionDataAllocator().Alloc(size != 0 ? size : 1, kMemMisc));
}

template <class T, class... Args>
T* NewLow(Args&&... args) {
  return new (NewBytes(sizeof(T))) T(std::forward<Args>(args)...);
}

// The counterpart of NewLow: the storage came from the section allocator, so the destructor is run
// by hand and the block goes back there. Plain delete would hand it to the wrong heap.
template <class T>
void DeleteLow(T* object) {
  object->~T();
  SectionDataAllocator().Free(object);
}

class ResidentRenderResource final : public RenderResource {
 public:
  explicit ResidentRenderResource(uint32_t size) : bytes_(NewBytes(size)) {}
  void PrepareForNewData() override { finished_ = false; }
  // Nothing checks the range: offset + count must stay within the size given at creation. For a
  // size of 100, a piece at offset 60 may hold at most 40 bytes.
  void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset) override { memcpy(bytes_ + offset, bytes, count); }
  void Finish() override { finished_ = true; }
  void Release() override {
    // The bytes go first, because bytes_ is a member of the object that DeleteLow destroys.
    // Nothing may touch the object after that call.
    SectionDataAllocator().Free(bytes_);
    DeleteLow(this);
  }
  void* GetDataAddress() override { return bytes_; }

 private:
  uint8_t* bytes_;
  bool finished_ = false;
};

class ResidentShaderLibrary final : public ShaderLibrary {
 public:
  explicit ResidentShaderLibrary(uint32_t size) : bytes_(NewBytes(size)) {}
  // Offset comes before count here, the reverse of RenderResource::Fill. Both are uint32_t, so
  // swapped arguments still compile.
  void Fill(const uint8_t* bytes, uint32_t offset, uint32_t count, bool) override { memcpy(bytes_ + offset, bytes, count); }
  void Release() override {
    SectionDataAllocator().Free(bytes_);
    DeleteLow(this);
  }

 private:
  uint8_t* bytes_;
};

class StandInMaterial final : public Material {
 public:
  // Keeps no pointer to the data block, so the block's lifetime does not matter to this material.
  void Build(const void*) override {}
  void Release() override { DeleteLow(this); }
};

class StandInLight final : public LightResource {
 public:
  void Release() override { DeleteLow(this); }
};

}  // namespace

RenderResource* CommonRenderDevice::CreateRenderResource(uint32_t subType, uint32_t size) {
  switch (subType) {
    case kRenderResourceTexture:
    case kRenderResourceTerrain:
    case kRenderResourceModel:
      return NewLow<ResidentRenderResource>(size);
    // kRenderResourceNoObject and unknown sub-types end here, so callers must expect null.
    default:
      return nullptr;
  }
}

ShaderLibrary* CommonRenderDevice::CreateShaderLibrary(uint32_t size) { return NewLow<ResidentShaderLibrary>(size); }
Material* CommonRenderDevice::CreateMaterial() { return NewLow<StandInMaterial>(); }
// Pairs with FreeMaterialData, which returns the block to the same allocator; a material's Release
// does not free it.
void* CommonRenderDevice::AllocMaterialData(uint32_t size) { return NewBytes(size); }
void CommonRenderDevice::FreeMaterialData(void* data) { SectionDataAllocator().Free(data); }
LightResource* CommonRenderDevice::CreateLightResource(const void*) { return NewLow<StandInLight>(); }

}  // namespace zyn
