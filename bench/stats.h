#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The q-quantile of a sample (0 <= q <= 1), interpolated between the two
// nearest values; 0 when empty.
inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Median of a sample (mean of the middle two for an even count); 0 when empty.
inline double median(std::vector<double> values)
{
    return quantile(std::move(values), 0.5);
}

// Pair-by-pair ratios a[i] / b[i].
inline std::vector<double> ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(a[i] / b[i]);
    return r;
}
