/*
 * Checks the two numbers of a progress call: each is read as a double and range-checked, both are
 * truncated to int32_t, and the pair is refused when current ends up above total.
 */
#include "extobject/ProgressArguments.h"

#include <cmath>

namespace qf {

namespace {

constexpr double kMaxFigure = 5000.0;

std::optional<double> readFigure(const TaggedData& argument) {
    double value = 0.0;
    switch (argument.type) {
        case kTaggedDouble:
            value = argument.doubleValue;
            break;
        case kTaggedInteger:
        case kTaggedUnsigned:
            value = static_cast<double>(argument.intValue);
            break;
        default:
            return std::nullopt;
    }
    // NaN fails isfinite here; both range comparisons are false for it, so it would otherwise
    // pass.
    if (!std::isfinite(value) || value < 0.0 || value > kMaxFigure) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ProgressFigures> readProgressFigures(const TaggedData* argv, long argc) {
    if (argc != 2 || argv == nullptr) return std::nullopt;
    const std::optional<double> current = readFigure(argv[0]);
    if (!current) return std::nullopt;
    const std::optional<double> total = readFigure(argv[1]);
    if (!total) return std::nullopt;
    ProgressFigures figures{static_cast<int32_t>(*current), static_cast<int32_t>(*total)};
    // The check runs after truncation, so (3.7, 3.2) becomes (3, 3) and is accepted.
    if (figures.current > figures.total) return std::nullopt;
    return figures;
}

}  // namespace qf
