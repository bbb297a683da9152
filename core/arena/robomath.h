// The battle's one geometry. x grows to the right and y downwards; a compass
// angle is a whole number of degrees, 0 pointing up (towards smaller y) and
// growing clockwise. The unit vector of angle a is (Cosine(a), Sine(a)).
//
// Every battle must agree to the last bit, so the precision of each function
// is part of its contract: the tables and the angle conversions are single
// precision, squared distances extended precision.
#pragma once

#include "core/word.h"

// pi as the battle uses it (deliberately not the full double value).
constexpr double kRobotPi = 3.141592653589;

// Entry i: the y part (SineTable, -cos) and the x part (CosineTable, sin) of
// the unit vector of compass angle i. Filled by InitMath.
extern float SineTable[360];
extern float CosineTable[360];

// Fills both tables; call once before any battle. Calling it again is harmless.
void InitMath();
// Fills the tables unless they are filled already (filled tables hold -1 at
// SineTable[0] and 1 at CosineTable[90]; tables never filled hold 0). Every
// battle starts with it, so no host can fight on empty tables, where every
// ray would miss and the range finder would read 0.
void EnsureMath();

// deg * pi / 180 and rad * 180 / pi, each rounded to single precision.
float radians(float deg);
float degrees(float rad);

// Table lookups at the angle reduced into 0..359 (negative angles included).
float Sine(Word a);
float Cosine(Word a);

// (x2 - x1)^2 + (y2 - y1)^2 in extended precision, and its square root rounded
// to single precision.
long double sqr_dist(float x1, float y1, float x2, float y2);
float dist(float x1, float y1, float x2, float y2);

// How far ahead a ray from (x1, y1) in compass direction a meets the circle of
// radius r around (x2, y2): 0 when it does not (the ray passes beside it or
// the centre is behind the start), otherwise the distance to the near edge
// truncated but at least 1 (1 also when the start lies inside the circle).
// Squares are exact in 64 bits for every coordinate a robot word can hold.
Word IsObjectVisible(Word x1, Word y1, Word x2, Word y2, Word r, Word a);
