// The numbers of the download window's information lines: sizes in units
// of 1024000 bytes labelled "MB", speeds in units of 1024 bytes labelled
// " kb/s", and the remaining time as hours, minutes and seconds.
#pragma once

#include <cstdint>
#include <string>

// x rounded to two decimal places, halves away from zero.
double RoundTo2(double x);

// A real number in its shortest decimal form: no exponent, no trailing
// zeros, no decimal point for whole numbers (2 -> "2", 1.50 -> "1.5").
// Shows at most two decimal places, which is all the window ever rounds to.
std::string NumberText(double value);

// "HH时MM分SS秒" for a whole number of seconds; hours are counted modulo 60
// like the minutes. 0 (and a negative count, which only a server that sent
// more than it announced can cause) gives the dashed form "--时--分--秒".
std::wstring FormatRemaining(int64_t seconds);

// The remaining seconds the window shows: bytes still to come divided by
// the rounded speed (units of 1024 bytes per second) and by 1000, truncated;
// 0 when the speed is 0 or the quotient is not a finite number.
int64_t RemainingSeconds(double total, double done, double roundedSpeed);

// The bar position: trunc(done * 100 / total), 0 for a total of 0.
int ProgressPosition(double total, double done);
