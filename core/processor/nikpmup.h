// The program's own picture: a robot that writes to `nikpmup` shows it for
// the rest of the battle. 32 rows of 32 pixels, top row first, 3 bytes per
// pixel (red, green, blue), like every robot icon.
#pragma once

#include <cstddef>

constexpr int kNikpmupSize = 32;
constexpr std::size_t kNikpmupBytes = kNikpmupSize * kNikpmupSize * 3;

const unsigned char* NikpmupIcon();
