#pragma once
// Two values held together; a key-value element is a pair of key and value.

namespace Feldra {

template <typename A, typename B>
struct TPair {
  A first;
  B second;
};

template <typename K, typename V>
using TKeyValueElement = TPair<K, V>;

}  // namespace Feldra
