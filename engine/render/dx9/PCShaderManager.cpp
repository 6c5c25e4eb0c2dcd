/*
 * Keeps shaders in chained hash buckets and hands out one object per nonzero key within a stage.
 * FindOrCreate raises the count of a match or puts a new shader at the head of its chain, and
 * ReleaseShader undoes one such call. The reference totals are only reset here; the tables do the
 * counting.
 */
#include "engine/render/dx9/PCShaderManager.h"

#include "engine/render/dx9/PCShader.h"

namespace zyn {
namespace {
constexpr uint64_t kBucketMask = 0xFF;
}  // namespace

// The low byte picks the bucket: 0x1234 goes to 0x34 and 0x100 goes to 0. Only key 0 goes to the
// extra bucket, so unkeyed shaders do not lengthen the keyed chains.
uint32_t ShaderBucket(uint64_t key) {
  return key == kNoShaderKey ? kUnkeyedShaderBucket : static_cast<uint32_t>(key & kBucketMask);
}

PCShaderManager::~PCShaderManager() { DeleteAll(); }

PCShader* PCShaderManager::FindOrCreate(bool pixel, const uint8_t* record, bool copyRecords, bool hasHeader,
                                        bool* created, size_t bareBytes) {
  PCShader** buckets = GetBuckets(pixel);
  const uint64_t key = hasHeader ? ReadShaderKey(record) : kNoShaderKey;
  const uint32_t bucket = ShaderBucket(key);
  if (key != kNoShaderKey) {
    for (PCShader* shader = buckets[bucket]; shader != nullptr; shader = shader->nextInBucket) {
      // An equal key is enough: the code is not compared, and on a hit the caller's record is not
      // kept.
      if (shader->GetData().Key() != key) continue;
      ++shader->references;
      *created = false;
      return shader;
    }
  }
  ShaderData data;
  data.Set(record, copyRecords, hasHeader, bareBytes);
  PCShader* shader = pixel ? static_cast<PCShader*>(new PCPixelShader(manager_, data))
                           : static_cast<PCShader*>(new PCVertexShader(manager_, data));
  shader->nextInBucket = buckets[bucket];
  buckets[bucket] = shader;
  *created = true;
  return shader;
}

PCVertexShader* PCShaderManager::FindOrCreateVertexShader(const uint8_t* record, bool copyRecords, bool hasHeader,
                                                          bool* created, size_t bareBytes) {
  return static_cast<PCVertexShader*>(FindOrCreate(false, record, copyRecords, hasHeader, created, bareBytes));
}

PCPixelShader* PCShaderManager::FindOrCreatePixelShader(const uint8_t* record, bool copyRecords, bool hasHeader,
                                                        bool* created, size_t bareBytes) {
  return static_cast<PCPixelShader*>(FindOrCreate(true, record, copyRecords, hasHeader, created, bareBytes));
}

// Reference counts are ignored, so the tables must be destroyed first: their destructors still
// read the shaders.
void PCShaderManager::DeleteAll() {
  for (PCShader** buckets : {pixelBuckets_, vertexBuckets_}) {
    for (uint32_t i = 0; i < kShaderBuckets; ++i) {
      for (PCShader* shader = buckets[i]; shader != nullptr;) {
        PCShader* next = shader->nextInBucket;
        delete shader;
        shader = next;
      }
      buckets[i] = nullptr;
    }
  }
  pixelReferences = uniquePixelShaders = vertexReferences = uniqueVertexShaders = 0;
  peakPixelReferences = peakVertexReferences = 0;
}

bool ReleaseShader(PCShader* shader, PCShader** buckets) {
  // link is the address of the pointer that leads to the shader, so the head and later nodes
  // unlink alike.
  PCShader** link = &buckets[ShaderBucket(shader->GetData().Key())];
  while (*link != nullptr && *link != shader) link = &(*link)->nextInBucket;
  if (*link == nullptr) return false;
  if (--shader->references > 0) return false;
  *link = shader->nextInBucket;
  delete shader;
  return true;
}

}  // namespace zyn
