/*
 * Reads and writes battle recordings as one header line followed by a JSON payload.
 * EncodeRecording turns a Recording into JSON, with each robot file in base64, and puts in front a
 * line holding the magic, the format number, the payload's length and its CRC-32. DecodeRecording
 * checks that line, the length and the checksum before parsing. DecodeObject then checks every
 * field's type and range and loads each robot file. Decoding fills a local Recording and moves it
 * into the caller's only on success. WriteRecording and ReadRecording add the file access and turn
 * failures into messages that name the path.
 */
#include "core/record/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

#include "core/documents/robot.h"
#include "core/documents/safefile.h"
#include "core/messages.h"
#include "core/version.h"

using nlohmann::json;

namespace {

// Starts the first line; the decoder also requires a space right after it.
const char kMagic[] = "GANTREX-RECORDING";
// A recording holds at most six robots; even with every icon a robot file is
// far below this, so a larger length is damage, refused before reading on.
constexpr std::size_t kMaxPayload = 64u << 20;

// The standard base64 alphabet: a character's index is its 6-bit value, which Base64Decode
// recovers as a pointer difference.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Whole groups of three bytes become four characters; the loop stops with zero, one or two bytes
  // left over.
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(in[i + 1])) << 8 |
                       static_cast<unsigned char>(in[i + 2]);
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += kBase64[v >> 6 & 63];
    out += kBase64[v & 63];
  }
  // A tail of one or two bytes is padded with zero bits; one byte gives two characters and "==",
  // two bytes give three and "=". For example, "Ma" is 0x4D6100, which splits into 19, 22, 4 and
  // gives "TWE=".
  if (i < in.size()) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << 16;
    if (i + 1 < in.size()) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[i + 1])) << 8;
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += i + 1 < in.size() ? kBase64[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict: whole groups of four, padding only at the end, unused bits zero.
bool Base64Decode(const std::string& in, std::string& out) {
  if (in.size() % 4 != 0) return false;
  out.clear();
  out.reserve(in.size() / 4 * 3);
  for (std::size_t i = 0; i < in.size(); i += 4) {
    uint32_t v = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = in[i + k];
      int d;
      // '=' counts only in the last group and only in its third or fourth place; anywhere else it
      // falls to the alphabet lookup and is refused.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        d = 0;
        ++pad;
      } else {
        // Once padding has begun, any real character after it (as in "ab=c") makes the input
        // invalid.
        if (pad > 0) return false;
        // strchr would match the terminating null of kBase64, so an embedded '\0' must be refused
        // before the lookup.
        const char* at = c != '\0' ? std::strchr(kBase64, c) : nullptr;
        if (at == nullptr) return false;
        d = static_cast<int>(at - kBase64);
      }
      v = v << 6 | static_cast<uint32_t>(d);
    }
    // Padded positions must not carry leftover bits. For example, "TWF=" ends with F (000101),
    // which leaves 0x40 in the low byte, so it is refused; "TWE=" passes.
    if ((pad == 1 && (v & 0xff) != 0) || (pad == 2 && (v & 0xffff) != 0)) return false;
    out += static_cast<char>(v >> 16 & 0xff);
    if (pad < 2) out += static_cast<char>(v >> 8 & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return true;
}

// Collects what the robot file reader says while a recorded robot is checked.
class CollectingSink : public MessageSink {
 public:
  // Installs itself as the message sink for its lifetime and puts the previous sink back when
  // destroyed, so it must be a scoped local.
  CollectingSink() { previous_ = SetMessageSink(this); }
  ~CollectingSink() override { SetMessageSink(previous_); }
  CollectingSink(const CollectingSink&) = delete;
  CollectingSink& operator=(const CollectingSink&) = delete;
  // Only the first error is kept, since it is what the failure reason quotes.
  void Error(const std::string& text) override {
    if (first.empty()) first = text;
  }
  std::string first;

 private:
  MessageSink* previous_ = nullptr;
};

// The checked readers of the object's fields: each is false when the field is
// missing or not a whole number within its range.
bool GetNumber(const json& object, const char* key, int64_t low, int64_t high, int64_t& value) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  // Unsigned JSON numbers above INT64_MAX are refused here, before any cast could wrap them to
  // negatives.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    value = static_cast<int64_t>(u);
  } else {
    value = it->get<int64_t>();
  }
  return value >= low && value <= high;
}

bool GetString(const json& object, const char* key, std::string& value) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  value = it->get<std::string>();
  return true;
}

template <std::size_t N>
bool GetWords(const json& object, const char* key, std::array<Word, N>& words) {
  // A missing key reads as all zeros. This matches EncodeRecording, which leaves out all-zero
  // arrays.
  words.fill(0);
  const auto it = object.find(key);
  if (it == object.end()) return true;  // all zeros
  if (!it->is_array() || it->size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    const json& w = (*it)[i];
    if (!w.is_number_integer()) return false;
    // Each element must fit a signed 32-bit Word, checked separately for JSON's unsigned and
    // signed number kinds before the narrowing cast.
    if (w.is_number_unsigned() ? w.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                               : (w.get<int64_t>() < INT32_MIN || w.get<int64_t>() > INT32_MAX))
      return false;
    words[i] = static_cast<Word>(w.get<int64_t>());
  }
  return true;
}

// 1 to maxDigits digits of base 10 or 16 (lowercase), nothing else.
bool ParseDigits(const std::string& text, unsigned base, std::size_t maxDigits, uint64_t& value) {
  // The digit limit keeps the value in range: 9 decimal digits stay below 10^9 and 8 hex digits
  // fit 32 bits.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (char c : text) {
    unsigned d;
    // Only lowercase hex is accepted, which matches the %08x the encoder writes.
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else
      return false;
    value = value * base + d;
  }
  return true;
}

template <std::size_t N>
bool AllZero(const std::array<Word, N>& words) {
  for (Word w : words)
    if (w != 0) return false;
  return true;
}

bool DecodeObject(const json& root, Recording& r, std::string& why) {
  if (!root.is_object()) {
    why = "it does not hold a recording";
    return false;
  }
  int64_t n = 0;
  if (!GetString(root, "made_by", r.madeBy)) {
    why = "the program that made it is missing";
    return false;
  }
  if (!GetNumber(root, "seed", INT32_MIN, INT32_MAX, n)) {
    why = "its seed is missing or out of range";
    return false;
  }
  r.seed = static_cast<Word>(n);

  const auto random = root.find("random");
  // The table pointer is null unless "random" is an object that has "table", so one test covers
  // every missing case. The later reads of *random depend on this test having passed.
  const json* table = random != root.end() && random->is_object() && random->contains("table")
                          ? &(*random)["table"]
                          : nullptr;
  if (table == nullptr || !table->is_array() || table->size() != RandomState::kDegree) {
    why = "the random generator's state is missing or damaged";
    return false;
  }
  for (int i = 0; i < RandomState::kDegree; ++i) {
    const json& w = (*table)[static_cast<std::size_t>(i)];
    if (!w.is_number_unsigned() || w.get<uint64_t>() > UINT32_MAX) {
      why = "the random generator's state is missing or damaged";
      return false;
    }
    r.random.table[i] = static_cast<uint32_t>(w.get<uint64_t>());
  }
  int64_t front = 0, rear = 0;
  // front and rear must stay kSeparation apart modulo kDegree, as the generator keeps them; a
  // state that breaks this is refused.
  if (!GetNumber(*random, "front", 0, RandomState::kDegree - 1, front) ||
      !GetNumber(*random, "rear", 0, RandomState::kDegree - 1, rear) ||
      front != (rear + RandomState::kSeparation) % RandomState::kDegree) {
    why = "the random generator's state is missing or damaged";
    return false;
  }
  r.random.front = static_cast<uint32_t>(front);
  r.random.rear = static_cast<uint32_t>(rear);

  const auto arena = root.find("arena");
  int64_t width = 0, height = 0;
  if (arena == root.end() || !arena->is_object() || !GetNumber(*arena, "width", 61, 10000, width) ||
      !GetNumber(*arena, "height", 61, 10000, height)) {
    why = "the arena's size is missing or out of range";
    return false;
  }
  r.width = static_cast<Word>(width);
  r.height = static_cast<Word>(height);
  // The chronon limits stop one below UINT32_MAX, while max_points may reach it.
  if (!GetNumber(root, "max_chronons", 1, UINT32_MAX - 1, n)) {
    why = "its chronon limit is missing or out of range";
    return false;
  }
  r.maxChronons = static_cast<UWord>(n);
  if (!GetNumber(root, "after_end", 0, UINT32_MAX - 1, n)) {
    why = "the chronons after the end are missing or out of range";
    return false;
  }
  r.afterEnd = static_cast<UWord>(n);
  if (!GetNumber(root, "max_points", 0, UINT32_MAX, n)) {
    why = "its hardware point limit is missing or out of range";
    return false;
  }
  r.maxPoints = static_cast<UWord>(n);

  const auto robots = root.find("robots");
  if (robots == root.end() || !robots->is_array() || robots->empty() || robots->size() > 6) {
    why = "it must hold one to six robots";
    return false;
  }
  r.robots.clear();
  for (std::size_t slot = 0; slot < robots->size(); ++slot) {
    const json& o = (*robots)[slot];
    const std::string which = "the robot in slot " + std::to_string(slot);
    RecordedRobot robot;
    std::string base64;
    // The "slot" field must equal the array index, so robots must be listed in order 0, 1, 2
    // without gaps.
    if (!o.is_object() || !GetNumber(o, "slot", 0, 5, n) || static_cast<std::size_t>(n) != slot) {
      why = which + " is missing or out of order";
      return false;
    }
    if (!GetNumber(o, "team", 0, UINT32_MAX, n)) {
      why = which + " has no team number";
      return false;
    }
    robot.team = static_cast<UWord>(n);
    if (!GetString(o, "name", robot.name) || !GetString(o, "file", robot.file)) {
      why = which + " has no name or file";
      return false;
    }
    if (!GetWords(o, "history", robot.history) || !GetWords(o, "record", robot.record)) {
      why = which + " has a damaged history";
      return false;
    }
    if (!GetString(o, "bot", base64) || !Base64Decode(base64, robot.bot)) {
      why = which + " has a damaged robot file";
      return false;
    }
    // The robot must load as the game loads it.
    CollectingSink sink;
    Robot check;
    if (!check.LoadFromBytes(robot.bot, which.c_str())) {
      why = which + " does not load (" + sink.first + ")";
      return false;
    }
    r.robots.push_back(std::move(robot));
  }
  return true;
}

}  // namespace

uint32_t Crc32(const std::string& bytes) {
  // The table is built once, on the first call, with the reflected CRC-32 polynomial. The CRC
  // starts at all ones and is inverted at the end.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string RecordingMadeBy() { return std::string("Gantrex ") + kGantrexVersion; }

std::string EncodeRecording(const Recording& r) {
  json root = json::object();
  root["made_by"] = r.madeBy;
  root["seed"] = r.seed;
  json table = json::array();
  for (uint32_t w : r.random.table) table.push_back(w);
  root["random"] = {{"table", table}, {"front", r.random.front}, {"rear", r.random.rear}};
  root["arena"] = {{"width", r.width}, {"height", r.height}};
  root["max_chronons"] = r.maxChronons;
  root["after_end"] = r.afterEnd;
  root["max_points"] = r.maxPoints;
  json robots = json::array();
  for (std::size_t slot = 0; slot < r.robots.size(); ++slot) {
    const RecordedRobot& robot = r.robots[slot];
    json o = json::object();
    o["slot"] = slot;
    o["name"] = robot.name;
    o["file"] = robot.file;
    o["team"] = robot.team;
    if (!AllZero(robot.history)) o["history"] = robot.history;
    if (!AllZero(robot.record)) o["record"] = robot.record;
    o["bot"] = Base64Encode(robot.bot);
    robots.push_back(std::move(o));
  }
  root["robots"] = std::move(robots);
  // Names and paths that are not UTF-8 are written with replacement
  // characters rather than refused: they are only for people.
  const std::string payload = root.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
  char header[80];
  // Writes the line "magic format length crc" followed by a newline. The decoder refuses a header
  // whose newline lies past position 80, so this line must stay short.
  std::snprintf(header, sizeof header, "%s %u %zu %08x\n", kMagic, kRecordingFormat, payload.size(),
                static_cast<unsigned>(Crc32(payload)));
  return header + payload;
}

bool DecodeRecording(const std::string& bytes, Recording& recording, std::string& why) {
  const std::size_t magicLength = sizeof kMagic - 1;
  // A prefix that differs, or is too short, or lacks the space after it, is refused. The space
  // guarantees that the newline comes after the magic, so fields[0] and fields[1] both exist.
  if (bytes.compare(0, magicLength, kMagic) != 0 || bytes.size() <= magicLength ||
      bytes[magicLength] != ' ') {
    why = "it is not a Gantrex recording";
    return false;
  }
  const std::size_t lineEnd = bytes.find('\n');
  if (lineEnd == std::string::npos || lineEnd > 80) {
    why = "it is damaged (its first line is cut or too long)";
    return false;
  }
  std::vector<std::string> fields;
  // Splits the header on single spaces up to the newline. Two spaces in a row give an empty field,
  // which ParseDigits refuses.
  for (std::size_t start = 0; start <= lineEnd;) {
    const std::size_t end = std::min(bytes.find(' ', start), lineEnd);
    fields.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  // The format number is read first, so that a later format is named as
  // such whatever else its first line holds.
  uint64_t format = 0, length = 0, crc = 0;
  // Format 0 is refused; any format up to the current one is read.
  if (!ParseDigits(fields[1], 10, 9, format) || format == 0) {
    why = "it is damaged (its format number is unreadable)";
    return false;
  }
  if (format > kRecordingFormat) {
    why = "it was made by a newer version of Gantrex (recording format " + std::to_string(format) +
          "; this version reads format " + std::to_string(kRecordingFormat) + ")";
    return false;
  }
  // The length field is decimal and the CRC field is exactly eight lowercase hex digits.
  if (fields.size() != 4 || !ParseDigits(fields[2], 10, 9, length) || fields[3].size() != 8 ||
      !ParseDigits(fields[3], 16, 8, crc)) {
    why = "it is damaged (its first line is unreadable)";
    return false;
  }
  const std::string payload = bytes.substr(lineEnd + 1);
  // The payload must be exactly the length the header gives. A shorter payload is reported as cut
  // short; a longer one, or a length over the limit, as a mismatch.
  if (length > kMaxPayload || payload.size() != length) {
    why = payload.size() < length ? "it is damaged (it is cut short)"
                                  : "it is damaged (its length does not match)";
    return false;
  }
  if (Crc32(payload) != crc) {
    why = "it is damaged (its checksum does not match)";
    return false;
  }
  // The parser is called with exceptions off, so bad JSON comes back as a discarded value rather
  // than a throw.
  const json root = json::parse(payload, nullptr, false);
  if (root.is_discarded()) {
    why = "it is damaged (its contents are not JSON)";
    return false;
  }
  Recording decoded;
  // Type errors inside the JSON library and failed allocations both become reasons. The caller's
  // recording is left as it was on any failure.
  try {
    if (!DecodeObject(root, decoded, why)) {
      why = "it is damaged (" + why + ")";
      return false;
    }
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory to read it";
    return false;
  } catch (const json::exception& e) {
    why = std::string("it is damaged (") + e.what() + ")";
    return false;
  }
  recording = std::move(decoded);
  return true;
}

bool WriteRecording(const Recording& recording, const std::string& path, std::string& why) {
  std::string reason;
  if (!ReplaceFileWith(path, EncodeRecording(recording), reason)) {
    why = "Cannot write the recording " + path + ": " + reason;
    return false;
  }
  return true;
}

bool ReadRecording(const std::string& path, Recording& recording, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    why = "Cannot read the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string bytes;
  // Reads in 64 KiB chunks and gives up once the bytes pass the payload limit plus room for the
  // header line.
  char buffer[65536];
  std::size_t n = 0;
  bool tooLarge = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > kMaxPayload + 100) {
      tooLarge = true;
      break;
    }
  }
  const bool failed = std::ferror(file) != 0;
  // errno is saved before fclose, which could otherwise overwrite it.
  const int error = errno;
  std::fclose(file);
  if (failed) {
    why = "Cannot read the recording " + path + ": " + std::strerror(error);
    return false;
  }
  std::string reason;
  // A file that is too large gets a reason without being decoded; every failure is worded with the
  // path and ends with a full stop.
  if (tooLarge) {
    reason = "it is damaged (it is far too large)";
  } else if (DecodeRecording(bytes, recording, reason)) {
    return true;
  }
  why = "The recording " + path + " cannot be replayed: " + reason + ".";
  return false;
}
