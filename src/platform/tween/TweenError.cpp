/*
 * Writes each tween misuse message to the `Warn()` stream, prefixed `tween: `.
 */
#include "platform/tween/TweenError.h"

#include "platform/core/Diagnostics.h"

namespace engine {

void ReportTweenError(std::string_view message) {
    Warn() << "tween: " << message;
}

}  // namespace engine
