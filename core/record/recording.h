// A battle recording (.gxr): everything that decides a battle, so that it can
// be run again bit for bit without the robot files it was fought with.
//
// A battle is decided by its robots (their programs, hardware and icons), the
// arena's size, the teams, the random generator's whole state at the battle's
// start (a battle inside a seeded tournament continues the tournament's
// sequence instead of seeding its own), what each robot remembers from
// earlier battles (its history cells 31 to 99) and the tournament's record it
// can read (hrecall 0 to 11 and 100), the hardware point limit in force, and
// where it ends: the chronon limit, and how many chronons run on after the
// battle is decided (a tournament bout runs 19 more).
//
// The file:
//
//   GANTREX-RECORDING <format> <length> <crc32>\n
//   <length bytes: one JSON object, UTF-8>
//
// <format> is 1 (kRecordingFormat); <length> the number of bytes after the
// line, in decimal; <crc32> the CRC-32 (the one of zip and PNG) of those
// bytes as 8 lowercase hexadecimal digits. Nothing follows the JSON object.
// The object (format 1):
//
//   {"made_by": "Gantrex 2.0.0",        the program that wrote it
//    "seed": 42,                        the last seed the generator was given
//    "random": {"table": [31 numbers], "front": 3, "rear": 0},
//    "arena": {"width": 300, "height": 300},
//    "max_chronons": 10000, "after_end": 0, "max_points": 10000,
//    "robots": [{"slot": 0, "name": "Castor", "file": "robots/castor.bot",
//                "team": 0, "history": [69 numbers], "record": [13 numbers],
//                "bot": "<the robot file's bytes in base64>"}, ...]}
//
// "name" and "file" are for people (the robot's name is the one in its robot
// file; "file" is where it came from, which need not exist any more).
// "history" and "record" may be left out when they are all zeros.
//
// A reader refuses, with a message saying why, a file that is not a
// recording, one of a later format, and one that is damaged in any way
// (truncated, changed, extended): every number is checked before use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/arena/random.h"
#include "core/word.h"

constexpr unsigned kRecordingFormat = 1;
constexpr std::size_t kRecordHistorySize = 69;     // the history cells 31..99
constexpr std::size_t kRecordTournamentSize = 13;  // hrecall 0..11 and 100

struct RecordedRobot {
  std::string name;  // for people: the robot's name
  std::string file;  // for people: the file it was loaded from
  UWord team = 0;
  std::array<Word, kRecordHistorySize> history{};    // cells 31..99 at the start
  std::array<Word, kRecordTournamentSize> record{};  // hrecall 0..11, 100
  std::string bot;  // the robot file's bytes, as the robot file writer makes them
};

struct Recording {
  std::string madeBy;
  Word seed = 0;
  RandomState random;
  Word width = 300;
  Word height = 300;
  UWord maxChronons = 10000;
  // Chronons run after the one at whose end the battle was decided.
  UWord afterEnd = 0;
  // The hardware point limit; above 9999 there is none.
  UWord maxPoints = 10000;
  std::vector<RecordedRobot> robots;  // in arena slot order, slot 0 first
};

// The program's name and version as a recording stores it.
std::string RecordingMadeBy();

// The file's bytes.
std::string EncodeRecording(const Recording& recording);
// Reads a recording from the file's bytes. False with the reason in `why`
// (a sentence without the file's name) when they are not a sound recording
// of a format this program reads; every robot is loaded once to check it.
bool DecodeRecording(const std::string& bytes, Recording& recording, std::string& why);

// Writes the recording to path, whole or not at all. False with the reason.
bool WriteRecording(const Recording& recording, const std::string& path, std::string& why);
// Reads a recording file. False with the reason, which names the file.
bool ReadRecording(const std::string& path, Recording& recording, std::string& why);

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320).
uint32_t Crc32(const std::string& bytes);
