/*
 * Writes each reported message to standard error as one line.
 */
#include "platform/tween/TweenError.h"

#include <iostream>

namespace engine {

void ReportTweenError(std::string_view message) {
    std::cerr << "tween: " << message << '\n';
}

}  // namespace engine
