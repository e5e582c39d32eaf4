// What each benchmark reads off its rounds: a quantile of their times or ratios (the median, and
// the quartiles that bound the middle half, its spread).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

inline double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

inline double Median(const std::vector<double>& values) {
    return Quantile(values, 0.5);
}
