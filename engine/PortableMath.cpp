#include "engine/PortableMath.h"

#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.141592653589793238;
constexpr double HalfPi = 1.570796326794896619;
constexpr double SixthPi = 0.523598775598298873;
constexpr double Sqrt3 = 1.732050807568877294;
constexpr double TanTwelfthPi = 0.267949192431122706; // 2 - sqrt(3)

// atan of |t| <= 1 in double: reduced below tan(pi/12) by atan(t) = pi/6 + atan((t*sqrt3 - 1) /
// (t + sqrt3)), then a Taylor series whose 14th term is below 1e-17
double AtanUnit(double t)
{
    double offset = 0.0;
    if (t > TanTwelfthPi) {
        t = (t * Sqrt3 - 1.0) / (t + Sqrt3);
        offset = SixthPi;
    }
    const double t2 = t * t;
    double sum = 0.0;
    for (int k = 27; k >= 1; k -= 2) sum = (k % 4 == 1 ? 1.0 : -1.0) / k + t2 * sum;
    return offset + t * sum;
}

double AtanDouble(double x)
{
    const double a = std::fabs(x);
    const double r = a <= 1.0 ? AtanUnit(a) : HalfPi - AtanUnit(1.0 / a);
    return std::signbit(x) ? -r : r;
}

} // namespace

namespace PortableMath {

float Atan(float x)
{
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return static_cast<float>(x > 0 ? HalfPi : -HalfPi);
    if (x == 0.0f) return x; // keeps the sign of zero
    return static_cast<float>(AtanDouble(x));
}

float Atan2(float y, float x)
{
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const bool negativeY = std::signbit(y);
    double r;
    if (std::isinf(x) || std::isinf(y)) {
        if (std::isinf(x) && std::isinf(y)) r = std::signbit(x) ? 3.0 * Pi / 4.0 : Pi / 4.0;
        else if (std::isinf(y)) r = HalfPi;
        else r = std::signbit(x) ? Pi : 0.0;
    } else if (y == 0.0f) {
        r = std::signbit(x) ? Pi : 0.0; // atan2(+-0, -0) is +-pi, as in C
    } else if (x == 0.0f) {
        r = HalfPi;
    } else {
        const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
        r = ay <= ax ? AtanUnit(ay / ax) : HalfPi - AtanUnit(ax / ay);
        if (std::signbit(x)) r = Pi - r;
    }
    return static_cast<float>(negativeY ? -r : r);
}

float Asin(float x)
{
    if (std::isnan(x) || std::fabs(x) > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return x;
    const double d = x;
    const double c = std::sqrt((1.0 - d) * (1.0 + d)); // cos of the angle, never negative
    double r = c == 0.0 ? HalfPi : (std::fabs(d) <= c ? AtanUnit(std::fabs(d) / c) : HalfPi - AtanUnit(c / std::fabs(d)));
    return static_cast<float>(d < 0 ? -r : r);
}

float Tan(float x)
{
    if (std::isnan(x) || std::isinf(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return x;
    // x - k*pi/2 with pi/2 in three parts (Cody and Waite), exact enough below 2^20; a larger
    // angle (no camera has one) is first taken modulo the double nearest 2*pi, which fmod does
    // exactly, so it is only less accurate, never different between machines
    double d = x;
    if (std::fabs(d) > 1048576.0) d = std::fmod(d, 2.0 * Pi);
    const double k = std::nearbyint(d * (2.0 / Pi));
    constexpr double P1 = 1.5707963267341256e+00, P2 = 6.0771005063039660e-11, P3 = 2.0222662487959506e-21;
    const double r = ((d - k * P1) - k * P2) - k * P3; // |r| <= pi/4
    const double r2 = r * r;
    // sin and cos of r by their Taylor series, terms to r^23 and r^22
    double s = 0.0, c = 0.0;
    double term = 1.0; // 1/n!
    double facts[24];
    for (int n = 0; n < 24; ++n) {
        facts[n] = term;
        term /= static_cast<double>(n + 1);
    }
    for (int n = 23; n >= 1; n -= 2) s = ((n % 4 == 1) ? facts[n] : -facts[n]) + r2 * s;
    for (int n = 22; n >= 0; n -= 2) c = ((n % 4 == 0) ? facts[n] : -facts[n]) + r2 * c;
    s *= r;
    const bool odd = std::fmod(k, 2.0) != 0.0; // exact, and defined for any k
    return static_cast<float>(odd ? -c / s : s / c);
}

} // namespace PortableMath
