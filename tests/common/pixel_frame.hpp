// A window's outer frame in whole pixels, as the X server or a compositor places it; printable,
// so that a failed comparison shows both frames.
#pragma once

#include <ostream>

namespace brumeta::test_common {

struct PixelFrame {
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    bool operator==(const PixelFrame&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PixelFrame& f) {
    return os << "(" << f.x << "," << f.y << " " << f.w << "x" << f.h << ")";
}

} // namespace brumeta::test_common
