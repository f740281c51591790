// SPDX-License-Identifier: MIT
// Single-precision sine and cosine that give the same bits on every platform the game builds for.
//
// The C libraries disagree in the last bit now and then (glibc's and the browser build's differ for about
// one argument in a hundred), and the physics turns bodies through sinf/cosf every step: a headless run
// long enough then drifts apart between the desktop and the browser. These definitions take the place of
// the C library's for the whole program, Box2D's calls included (on the desktop the executable's
// definitions win over libm's for the shared libraries too), so a script gives the same output everywhere.
//
// Only IEEE additions, subtractions and multiplications in double precision are used, in a fixed order and
// never fused (the file is built with contraction off), so every platform rounds every step alike. The
// result is the double-precision value rounded once to float: within half a unit in the last place but
// for the rarest ties, as good as the libraries'.
// No <cmath>: its declarations of these names differ between the C libraries (exception specifications),
// and nothing here needs the library.
#include <cstdint>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

// pi/2 in three parts: the first two have 33 significant bits, so n times either is exact for the
// quadrant counts below; the third holds the rest.
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
// Adding and taking away 1.5 * 2^52 rounds a double of magnitude below 2^51 to the nearest integer (ties
// to even), in the default rounding mode that every platform here runs in.
constexpr double kRounder = 6755399441055744.0;

// Taylor series to the 15th (sine) and 16th (cosine) power: for |r| <= pi/4 the first term left out is
// below 2^-45 of the result, far under the float rounding.
double SinPoly(double r) {
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * (r2 * p);
}

double CosPoly(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;
    p = p * r2 - 1.0 / 87178291200.0;
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// The argument reduced to about [-pi/4, pi/4] and its quadrant (0 to 3). Exact to well below float
// precision up to 2^20 quadrants (some 1.6 million radians); beyond that less accurate, though still the
// same everywhere.
double Reduce(double x, int& quadrant) {
    const double n = (x * kTwoOverPi + kRounder) - kRounder;
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
    return r;
}

void SinCos(float x, float* s, float* c) {
    if (!(x - x == 0)) { // infinite or NaN
        *s = *c = x - x; // NaN, as the libraries give
        return;
    }
    int quadrant = 0;
    const double r = Reduce(double(x), quadrant);
    const double sr = SinPoly(r), cr = CosPoly(r);
    double sv = 0, cv = 0;
    switch (quadrant) {
    case 0:
        sv = sr, cv = cr;
        break;
    case 1:
        sv = cr, cv = -sr;
        break;
    case 2:
        sv = -sr, cv = -cr;
        break;
    default:
        sv = -cr, cv = sr;
        break;
    }
    // sin(-0) is -0.
    *s = x == 0 ? x : float(sv);
    *c = float(cv);
}

} // namespace

extern "C" {
float sinf(float x);
float cosf(float x);
void sincosf(float x, float* s, float* c);

float sinf(float x) {
    float s, c;
    SinCos(x, &s, &c);
    return s;
}

float cosf(float x) {
    float s, c;
    SinCos(x, &s, &c);
    return c;
}

void sincosf(float x, float* s, float* c) {
    SinCos(x, s, c);
}

} // extern "C"
