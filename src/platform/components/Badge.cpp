/*
 * Describes a badge's fields for reflection; size ranges from zero, while lift may take either
 * sign.
 */
#include "platform/components/Badge.h"

namespace engine {

void Badge::Describe(FieldList<Badge>& f) {
    f.Field("sprite", &Badge::sprite)
        .Field("color", &Badge::color)
        .Field("size", &Badge::size, Range{0, 1e3})
        .Field("lift", &Badge::lift, Range{-1e3, 1e3})
        .Field("shift", &Badge::shift);
}

}  // namespace engine
