#pragma once
#include <gtest/gtest.h>

#include <vector>

namespace Tovu {

// Checks that less is a strict weak order over the values, as std::map and
// std::sort need: never x < x, x < y and y < z give x < z, and values that
// are unordered with each other form classes (x ~ y and y ~ z give x ~ z).
template <typename T, typename Less>
void ExpectStrictWeakOrder(const std::vector<T>& values, Less less)
{
    const auto unordered = [&](const T& a, const T& b) { return !less(a, b) && !less(b, a); };
    const int n = int(values.size());
    for (int i = 0; i < n; ++i) {
        EXPECT_FALSE(less(values[i], values[i])) << "value " << i;
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                const T& a = values[i];
                const T& b = values[j];
                const T& c = values[k];
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << "values " << i << " < " << j << " < " << k;
                }
                if (unordered(a, b) && unordered(b, c)) {
                    EXPECT_TRUE(unordered(a, c)) << "values " << i << " ~ " << j << " ~ " << k;
                }
            }
        }
    }
}

}
