// Data-file names as the game writes them ("Data\\Scripts\\x.xml", "data/main.res") made
// into one safe relative form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "\\" and "/" both separate; empty and "." components are dropped. Null for a name that
// is empty, absolute ("/x", "C:x"), has a ".." component or a control character, or names
// a folder (ends with a separator). The result joins the components with "/".
[[nodiscard]] std::optional<std::string> NormaliseFileName(std::string_view name);

// The key under which names are compared: ASCII letters folded to lower case.
[[nodiscard]] std::string FoldCase(std::string_view name);

[[nodiscard]] std::vector<std::string> SplitFileName(std::string_view normalised);
