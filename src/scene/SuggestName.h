#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace magbeads {

/// The candidate a misspelt name was most likely meant to be (same letters in another case, or
/// at most two letters off), or "" when none is close.
[[nodiscard]] std::string SuggestName(std::string_view wrong,
                                      const std::vector<std::string_view>& candidates);

/// "; did you mean \"X\"?" for the closest candidate, or "".
[[nodiscard]] std::string DidYouMean(std::string_view wrong,
                                     const std::vector<std::string_view>& candidates);

}  // namespace magbeads
