#pragma once
// The {key, value} pair that the flat maps store.

namespace zyn {

template <typename Key, typename Value>
struct KeyValuePair {
  Key key;
  Value value;
};

}  // namespace zyn
