/*
 * Finds the known name closest to a misspelt one by edit distance and words it as a hint to append
 * to a message.
 */
#include "scene/SuggestName.h"

#include <algorithm>
#include <cctype>

namespace magbeads {

namespace {

// std::tolower takes an int that must fit an unsigned char, so a negative char is converted first.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

/// Edit distance with case ignored, where inserting, deleting or replacing a letter and swapping
/// two neighbours each count one.
size_t Distance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of `a` and the first j of `b`; row 0 and
    // column 0 are plain insertions and deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap builds on the distance before both letters, so "Baed" is 1 from "Bead"
            // instead of 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string SuggestName(std::string_view wrong, const std::vector<std::string_view>& candidates) {
    // Short names are too easily two letters off anything.
    size_t allowed = std::min<size_t>(2, wrong.size() / 3);
    std::string_view best;
    // Starts one above the allowance, so anything farther never wins and ties keep the earlier
    // candidate. Five letters allow 1 edit, six or more allow 2, and one or two letters allow only
    // a difference in case.
    size_t bestDistance = allowed + 1;
    for (std::string_view c : candidates) {
        size_t d = Distance(wrong, c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return std::string(best);
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string_view>& candidates) {
    std::string s = SuggestName(wrong, candidates);
    return s.empty() ? "" : "; did you mean \"" + s + "\"?";
}

}  // namespace magbeads
