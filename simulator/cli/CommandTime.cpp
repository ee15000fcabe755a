/*
 * Parses the SECONDS argument into an exact fraction and, from it, builds a clock of A_Time values
 * for consecutive frames. parseCommandTime sends text containing a slash to fraction and anything
 * else to decimal. Both use wholeNumber, which rejects non-digits and stops as soon as the running
 * value passes its limit, and both reduce with lowestTerms. frameClock then moves the time onto a
 * denominator that frame steps divide exactly, and checks that every frame in the range fits.
 */
#include "CommandTime.h"

#include <limits>
#include <numeric>

namespace sim {

namespace {

// The limits are those of A_long (the numerator) and A_u_long (the denominator), the host's time
// fields.
constexpr uint64_t largestValue = std::numeric_limits<A_long>::max();
constexpr uint64_t largestScale = std::numeric_limits<A_u_long>::max();

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A run of digits as a number, or empty when it is empty or passes `largest`.
std::optional<uint64_t> wholeNumber(const std::wstring& digits, uint64_t largest) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const wchar_t c : digits) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - L'0');
        // Checked after every digit, so the 64-bit accumulation cannot overflow: largest is at
        // most 2^32 - 1, and ten times that plus 9 is far within range.
        if (value > largest) return std::nullopt;
    }
    return value;
}

CommandTime lowestTerms(uint64_t value, uint64_t scale) {
    // gcd(0, scale) is scale, so a zero time reduces to 0/1; scale is never 0 when this is called.
    const uint64_t common = std::gcd(value, scale);
    return {value / common, scale / common};
}

std::optional<CommandTime> fraction(const std::wstring& text, size_t slash) {
    const auto value = wholeNumber(text.substr(0, slash), largestValue);
    const auto scale = wholeNumber(text.substr(slash + 1), largestScale);
    if (!value || !scale || *scale == 0) return std::nullopt;
    return lowestTerms(*value, *scale);
}

// Whole seconds, a point and a fraction, either side of the point may be empty but not both.
std::optional<CommandTime> decimal(const std::wstring& text) {
    const size_t point = text.find(L'.');
    const std::wstring whole = text.substr(0, point);
    const std::wstring decimals = point == std::wstring::npos ? L"" : text.substr(point + 1);
    if (whole.empty() && decimals.empty()) return std::nullopt;
    // The limit is divided by 1000 because the seconds are multiplied by 1000 below.
    const auto seconds = whole.empty() ? std::optional<uint64_t>(0) : wholeNumber(whole, largestValue / 1000);
    if (!seconds) return std::nullopt;
    // Tenths, hundredths and thousandths count; the fourth decimal rounds, the rest only
    // have to be digits.
    constexpr uint64_t thousandthsPerDigit[] = {100, 10, 1};
    uint64_t thousandths = *seconds * 1000;
    for (size_t i = 0; i < decimals.size(); ++i) {
        if (!isDigit(decimals[i])) return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(decimals[i] - L'0');
        if (i < 3) thousandths += digit * thousandthsPerDigit[i];
        // Example: "1.2345" gives 1000 + 200 + 30 + 4 = 1234, and the fourth digit 5 rounds it to
        // 1235, which reduces to 247/200; "0.9995" rounds up to 1000, that is 1/1.
        if (i == 3 && digit >= 5) ++thousandths;
    }
    // Rounding can still push the total past the limit even though the whole seconds passed their
    // own check.
    if (thousandths > largestValue) return std::nullopt;
    return lowestTerms(thousandths, 1000);
}

}  // namespace

std::optional<CommandTime> parseCommandTime(const std::wstring& text) {
    const size_t slash = text.find(L'/');
    return slash == std::wstring::npos ? decimal(text) : fraction(text, slash);
}

std::optional<FrameClock> frameClock(CommandTime start, long framesPerSecond, int frames) {
    if (framesPerSecond < 1 || frames < 1 || start.scale == 0) return std::nullopt;
    const uint64_t perSecond = 1000 * static_cast<uint64_t>(framesPerSecond);
    if (perSecond > largestScale) return std::nullopt;
    // Example: a start of 1/3 s at 24 fps gives perSecond 24000, gcd 3, factor 8000, scale 24000,
    // first 8000 and step 1000.
    const uint64_t factor = perSecond / std::gcd(perSecond, start.scale);
    // Dividing instead of multiplying checks that factor x start.scale fits without overflowing.
    if (factor > largestScale / start.scale || start.value > largestValue) return std::nullopt;
    const uint64_t scale = factor * start.scale;
    const uint64_t first = start.value * factor;
    // scale is a multiple of perSecond, and so of framesPerSecond, so the step is exact.
    const uint64_t step = scale / static_cast<uint64_t>(framesPerSecond);
    // The last frame, first + step x (frames - 1), must stay within A_long; it is written as a
    // subtraction so the check itself cannot overflow.
    if (first > largestValue || step * static_cast<uint64_t>(frames - 1) > largestValue - first) return std::nullopt;
    return FrameClock{static_cast<A_long>(first), static_cast<A_long>(step), static_cast<A_u_long>(scale)};
}

}  // namespace sim
