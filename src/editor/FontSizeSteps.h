#pragma once

#include <QList>

// The font sizes the grow and shrink commands step through: the usual list up to 72 points,
// then ten points a step; one point a step below the list.
class FontSizeSteps {
public:
    static constexpr double kSmallest = 1;
    static constexpr double kLargest = 1638;

    // The sizes a font size box offers.
    static const QList<int>& StandardSizes();
    // The next larger (direction > 0) or smaller size after size.
    static double Next(double size, int direction);
    // One point larger or smaller, within the limits.
    static double OnePoint(double size, int direction);
};
