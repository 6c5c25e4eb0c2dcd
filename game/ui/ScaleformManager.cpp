/*
 * Owns the movies as heap objects in one list, searched from the front by name or data id; a
 * released resource only marks its movies, which stay listed and findable until the manager is
 * destroyed.
 */
#include "game/ui/ScaleformManager.h"

#include <strings.h>

#include <cstring>

namespace zyn {

ScaleformMovie::ScaleformMovie(const char* name, uint32_t dataId) : dataId_(dataId) {
  strncpy(name_, name, kMaxName);
  // strncpy writes no terminator when the name has 127 or more characters.
  name_[kMaxName] = '\0';
}

ScaleformManager::ScaleformManager() {
  movies_.Reserve(10);
  SetResourceTypeHandler(kMovieResourceType, this, kRegisteredFlag);
}

ScaleformManager::~ScaleformManager() {
  // The registration points at this object, so it is withdrawn before the movies
  // OnResourceReleased walks are deleted.
  SetResourceTypeHandler(kMovieResourceType, nullptr, kWithdrawnFlag);
  for (ScaleformMovie* movie : movies_) delete movie;
}

void ScaleformManager::OnLoaded(uint32_t) {}
void ScaleformManager::OnConstruct(uint32_t) {}

void ScaleformManager::OnResourceReleased(uint32_t id) {
  for (ScaleformMovie* movie : movies_)
    if (movie->DataId() == id) movie->RequestRemove();
}

ScaleformMovie* ScaleformManager::AddMovie(const char* name, uint32_t dataId) {
  return movies_.PushBack(new ScaleformMovie(name, dataId));
}

ScaleformMovie* ScaleformManager::FindMovie(const char* name) const {
  if (name == nullptr) return nullptr;
  // AddMovie accepts duplicate names, so the earliest added match wins.
  for (ScaleformMovie* movie : movies_)
    if (strcasecmp(movie->Name(), name) == 0) return movie;
  return nullptr;
}

ScaleformManager& GetScaleformManager() {
  static ScaleformManager manager;
  return manager;
}

}  // namespace zyn
