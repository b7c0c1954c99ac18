/*
 * Computes the next font size for grow and shrink. Inside the standard list it moves to the
 * neighbouring listed size. Above 72 it moves ten points a step, never past the largest size.
 * Below 8 it moves one point a step.
 */
#include "editor/FontSizeSteps.h"

#include <algorithm>

namespace {
constexpr double kListEnd = 72;
constexpr double kStepBeyondList = 10;
}  // namespace

const QList<int>& FontSizeSteps::StandardSizes() {
    static const QList<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

double FontSizeSteps::Next(double size, int direction) {
    const QList<int>& sizes = StandardSizes();
    if (direction > 0) {
        if (size >= kListEnd)
            return std::min(size + kStepBeyondList, kLargest);
        if (size < sizes.first())
            return std::min(size + 1, double(sizes.first()));
        // Example: 11.5 grows to 12, the first listed size greater than it, and 12 grows to 14.
        // Any size below 72 finds one, since 72 is listed.
        return *std::upper_bound(sizes.cbegin(), sizes.cend(), size,
                                 [](double value, int listed) { return value < listed; });
    }
    // Example: 80 shrinks to 72 rather than 70; exactly 72 falls through to the list and shrinks
    // to 48.
    if (size > kListEnd)
        return std::max(size - kStepBeyondList, kListEnd);
    if (size <= sizes.first())
        return OnePoint(size, -1);
    // Example: 13 shrinks to 12, the entry before the first listed size not below 13. Sizes here
    // are above 8, so larger is never the first entry.
    const auto larger = std::lower_bound(sizes.cbegin(), sizes.cend(), size,
                                         [](int listed, double value) { return listed < value; });
    return *(larger - 1);
}

double FontSizeSteps::OnePoint(double size, int direction) {
    return std::clamp(size + (direction > 0 ? 1 : -1), kSmallest, kLargest);
}
