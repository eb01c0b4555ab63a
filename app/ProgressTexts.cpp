/*
 * Turns download figures into the text the progress window shows: numbers with at most two trimmed
 * decimals, a remaining time as two-digit hours, minutes and seconds, and a bar position, each
 * clamped so that infinite or huge values never reach an integer cast.
 */
#include "app/ProgressTexts.h"

#include <cmath>
#include <cstdio>
#include <limits>

// For example, 1.236 becomes 123.6, is rounded to 124, and gives 1.24.
double RoundTo2(double x) { return std::round(x * 100.0) / 100.0; }

std::string NumberText(double value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", RoundTo2(value));
    std::string result = text;
    while (!result.empty() && result.back() == '0') result.pop_back();
    if (!result.empty() && result.back() == '.') result.pop_back();
    if (result == "-0") result = "0";
    return result;
}

namespace {

std::wstring TwoDigits(double value) {
    long long whole = static_cast<long long>(value);
    std::wstring text = std::to_wstring(whole);
    return whole < 10 ? L"0" + text : text;
}

}  // namespace

std::wstring FormatRemaining(int64_t seconds) {
    if (seconds <= 0) return L"--时--分--秒";
    double s = static_cast<double>(seconds);
    // For 3725 seconds, seconds = 5, minutes = floor(62.08 mod 60) = 2, hours = 1, giving
    // "01时02分05秒".
    double secs = std::floor(std::fmod(s, 60.0));
    double minutes = std::floor(std::fmod(s / 60.0, 60.0));
    double hours = std::floor(std::fmod(s / 3600.0, 60.0));
    return TwoDigits(hours) + L"时" + TwoDigits(minutes) + L"分" + TwoDigits(secs) + L"秒";
}

int64_t RemainingSeconds(double total, double done, double roundedSpeed) {
    if (roundedSpeed == 0) return 0;
    // When done exceeds total the result is negative; it is clamped to the int32 range, either
    // sign.
    double remaining = (total - done) / roundedSpeed / 1000.0;
    if (!std::isfinite(remaining)) return 0;
    constexpr double Limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (remaining > Limit) return static_cast<int64_t>(Limit);
    if (remaining < -Limit) return -static_cast<int64_t>(Limit);
    return static_cast<int64_t>(std::trunc(remaining));
}

int ProgressPosition(double total, double done) {
    if (total == 0) return 0;
    double position = std::trunc(done * 100.0 / total);
    constexpr double Limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (!std::isfinite(position)) return 0;
    if (position > Limit) return std::numeric_limits<int32_t>::max();
    if (position < -Limit) return -std::numeric_limits<int32_t>::max();
    return static_cast<int>(position);
}
