// The program's version: shown by the programs and stored in the files they
// make that are not robot files (recordings).
#pragma once

constexpr const char kGantrexVersion[] = "2.0.0";
