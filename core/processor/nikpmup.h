// The program's own picture: a robot that writes to `nikpmup` shows it for
// the rest of the battle. 32 rows of 32 pixels, top row first, 3 bytes per
// pixel (red, green, blue), like every robot icon.
#pragma once

#include "core/documents/icon.h"

constexpr int kNikpmupSize = kIconSize;
constexpr std::size_t kNikpmupBytes = kIconBytes;

const unsigned char* NikpmupIcon();
