#pragma once
// The sections and keys of config/cg.txt that the client reads, each key with its type and,
// for texts, the width of its field. LauncherConfig::ReadConfig fills the model by this table
// and `vorrel-pack check` judges a file by it; there is no other list.
#include <cstddef>
#include <vector>

namespace configuration {

class LauncherConfig;

enum class KeyType {
  kNumber,  // decimal (ParseConfigInt)
  kText,    // kept to its field's width (FitField)
  kUnread,  // carried by shipped files and read by nothing
};

struct KeySchema {
  const char* name;
  KeyType type;
  std::size_t width;  // texts: the field's bytes, zero byte included; 0 otherwise
};

// [global] (no count key), or the numbered sections [<prefix>N], read for N from 1 up to the
// number that the [global] key countKey gives.
struct SectionSchema {
  const char* prefix;
  const char* countKey;
  std::vector<KeySchema> keys;
  // How many of these sections the last ReadConfig read; null for [global].
  std::size_t (*recordsRead)(const LauncherConfig& config);
};

}  // namespace configuration
