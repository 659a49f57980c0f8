#pragma once
// One id's text in a loaded language, "<none>" when it has no such row.
#include <string>

#include "localization/translation_scriptable_file.h"

namespace test_support {

inline std::string Text(const Language& language, const std::string& id) {
  for (const KeyValueString& item : language.items)
    if (item.key == id) return item.value;
  return "<none>";
}

}  // namespace test_support
