#pragma once
// tan, atan, atan2 and asin that give the same bits on every IEEE-754 machine. The C library's
// float versions differ by an ulp between x86-64 and aarch64 (atanf on the arrow's angle, for one),
// and those results reach camera rays, the Euler angles that tweens aim at and the drop slot's
// distance, so two devices of a match, or a phone and a desktop, could judge a drag differently.
// These use only +, -, *, / and sqrt in double (each rounded the same everywhere; the build turns
// off contraction into fused multiply-adds) and round once to float.
namespace PortableMath {
float Tan(float x);
float Atan(float x);
float Atan2(float y, float x);
float Asin(float x);
} // namespace PortableMath
