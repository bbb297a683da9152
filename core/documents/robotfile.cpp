// The robot file: Robot::Load and Robot::Save.
//
//   GTRX2 "<name>" 2 <icons> <sounds>
//   "<source date>" "<code date>" "<hardware date>" "<icon date>" "<sound date>"
//   HARDWARE <hardware block> END_HARDWARE
//   SOURCE_CODE <length> <source bytes> END_SOURCE_CODE      (when there is source)
//   BYTECODE <count> <word> <word> ... END_BYTECODE          (when there is code)
//   ICON32 <flags>\n<3072 pixel bytes>\nEND_ICON             (one per icon)
//   END_ROBOT
//
// The file is binary: line ends are single line feeds, and the source and the
// pixels are raw bytes behind explicit lengths, so they may hold anything.
// Every count and length in a file is checked against the bytes the file
// still holds before anything is allocated for it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/documents/robot.h"
#include "core/documents/safefile.h"
#include "core/documents/textreader.h"
#include "core/messages.h"

namespace {

constexpr std::size_t kBlockWordWidth = 99;
constexpr std::int64_t kMaxWord = INT32_MAX;
constexpr std::int64_t kMinWord = INT32_MIN;

// Closes the file however the read ends.
struct FileCloser {
  std::FILE* file;
  ~FileCloser() {
    if (file != nullptr) std::fclose(file);
  }
};

}  // namespace

bool Robot::Load(const char* path) {
  if (path == nullptr) path = "";
  saveFile_ = std::string(path);
  FileCloser closer{std::fopen(path, "rb")};
  if (closer.file == nullptr) {
    Error("Error opening robot file %s: %s", path, std::strerror(errno));
    return false;
  }
  // A folder opens like a file but cannot be read; a file far larger than
  // any robot is refused before anything is read from it.
  struct stat st;
  if (::fstat(fileno(closer.file), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      Error("Error opening robot file %s: %s", path, std::strerror(EISDIR));
      return false;
    }
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxRobotFileBytes) {
      Error("Error: File %s is too large for a robot file (more than %lu bytes)", path,
            static_cast<unsigned long>(kMaxRobotFileBytes));
      return false;
    }
  }
  // Counts and lengths are checked against the file's size before anything
  // is made for them, yet a large enough file may still ask for more memory
  // than there is.
  try {
    return LoadFrom(closer.file, path);
  } catch (const std::bad_alloc&) {
    Error("Out of memory");
    return false;
  }
}

namespace {

// The path and the line the reader had reached, for the messages about a
// malformed file: "robots/fred.bot (line 7)". A file that cannot tell its
// position gives the path alone.
std::string Where(std::FILE* file, const char* path) {
  const long at = std::ftell(file);
  if (at < 0 || std::fseek(file, 0, SEEK_SET) != 0) return path;
  unsigned long line = 1;
  int last = EOF;
  for (long i = 0; i < at; ++i) {
    const int c = std::fgetc(file);
    if (c == EOF) break;
    if (last == '\n') ++line;
    last = c;
  }
  // A line feed just before the position ends the line the reader was on,
  // unless more follows it.
  if (last == '\n' && std::fgetc(file) != EOF) ++line;
  std::fseek(file, at, SEEK_SET);
  return std::string(path) + " (line " + std::to_string(line) + ")";
}

}  // namespace

bool Robot::LoadFrom(std::FILE* file, const char* path) {
  using namespace textreader;
  char word[kBlockWordWidth + 1];
  if (!ReadWord(file, word, 6)) {
    Error("Error reading file %s", path);
    return false;
  }
  if (std::strcmp(word, "GTRX2") != 0) {
    Error("Error: File %s is not a Gantrex II robot", path);
    return false;
  }
  std::string name;
  if (!ReadQuoted(file, kMaxRobotNameLength, name)) {
    Error("Error: Invalid file format: file %s", Where(file, path).c_str());
    return false;
  }
  name_ = name;
  std::uint64_t version;
  if (!ReadUnsigned(file, UINT32_MAX, version)) {
    Error("Error: Invalid file format: file %s", Where(file, path).c_str());
    return false;
  }
  if (version != 1 && version != 2) {
    Error(
        "Error: Unknown header version %u in file %s.  Perhaps this robot requires a newer version of "
        "Gantrex.",
        static_cast<unsigned>(version), path);
    return false;
  }
  // The counts are written unsigned and read signed: take both ranges.
  std::int64_t iconCount, soundCount;
  if (!ReadSigned(file, kMinWord, UINT32_MAX, iconCount) ||
      !ReadSigned(file, kMinWord, UINT32_MAX, soundCount)) {
    Error("Error: Invalid file format: file %s", Where(file, path).c_str());
    return false;
  }
  if (version == 2) {
    std::string dates[5];
    for (std::string& d : dates) {
      if (!ReadQuoted(file, kMaxDateLength, d)) {
        Error("Error: Invalid file format: file %s", Where(file, path).c_str());
        return false;
      }
    }
    sourceDate_ = dates[0];
    codeDate_ = dates[1];
    hardwareDate_ = dates[2];
    iconDate_ = dates[3];
    soundDate_ = dates[4];
  }
  // An icon takes its 3072 pixel bytes in the file, so a count the file
  // cannot hold is a corrupted header, refused before the icons are made.
  // Sounds take no room at all: only their number is kept.
  long remaining = Remaining(file);
  if (iconCount < 0 || soundCount < 0 || remaining < 0 ||
      static_cast<std::uint64_t>(iconCount) > static_cast<std::uint64_t>(remaining) / kIconBytes) {
    Error("Error: Corrupted file %s", Where(file, path).c_str());
    return false;
  }
  icons_.assign(static_cast<std::size_t>(iconCount), Icon());
  ResetRoles();
  soundCount_ = static_cast<UWord>(soundCount);

  std::size_t nextIcon = 0;
  for (;;) {
    if (!ReadWord(file, word, kBlockWordWidth)) {
      Error("Error: Invalid file format: file %s", Where(file, path).c_str());
      return false;
    }
    if (std::strcmp(word, "SOURCE_CODE") == 0) {
      if (source_) {
        Error("Multiple SOURCE_CODE blocks in file %s", Where(file, path).c_str());
        return false;
      }
      std::uint64_t length;
      if (!ReadUnsigned(file, UINT32_MAX, length)) {
        Error("Error: Invalid file format: file %s", Where(file, path).c_str());
        return false;
      }
      // One character (the writer's space) separates the length from the
      // source bytes, which may themselves begin with whitespace.
      std::fgetc(file);
      const long left = Remaining(file);
      if (left < 0 || static_cast<std::uint64_t>(left) < length) {
        Error("Error: Corrupted file %s", Where(file, path).c_str());
        return false;
      }
      std::string text(static_cast<std::size_t>(length), '\0');
      if (length > 0 && std::fread(&text[0], 1, text.size(), file) != text.size()) {
        Error("Error: Corrupted file %s", Where(file, path).c_str());
        return false;
      }
      source_ = std::move(text);
      if (!ReadWord(file, word, kBlockWordWidth) || std::strcmp(word, "END_SOURCE_CODE") != 0) {
        Error("Error: Corrupted file %s", Where(file, path).c_str());
        return false;
      }
    } else if (std::strcmp(word, "BYTECODE") == 0 && !hasCode_) {
      std::uint64_t count;
      if (!ReadUnsigned(file, UINT32_MAX, count)) {
        Error("Error: Invalid file format: file %s", Where(file, path).c_str());
        return false;
      }
      // Every word takes at least a digit and a space.
      long left = Remaining(file);
      if (left < 0 || count > static_cast<std::uint64_t>(left) / 2) {
        Error("Error: Corrupted file %s", Where(file, path).c_str());
        return false;
      }
      std::vector<Word> code;
      code.reserve(static_cast<std::size_t>(count));
      for (std::uint64_t i = 0; i < count; ++i) {
        std::int64_t value;
        if (!ReadSigned(file, kMinWord, kMaxWord, value)) {
          Error("Error: Corrupted file %s", Where(file, path).c_str());
          return false;
        }
        code.push_back(static_cast<Word>(value));
      }
      code_ = std::move(code);
      hasCode_ = true;
      if (!ReadWord(file, word, kBlockWordWidth) || std::strcmp(word, "END_BYTECODE") != 0) {
        Error("Error: Corrupted file %s", Where(file, path).c_str());
        return false;
      }
    } else if (std::strcmp(word, "HARDWARE") == 0) {
      if (!ReadHardware(file, hardware_)) {
        Error("Invalid file format: file %s", Where(file, path).c_str());
        return false;
      }
    } else if (std::strcmp(word, "ICON32") == 0) {
      // Icon blocks beyond the header's count are read and dropped.
      Icon extra;
      Icon& icon = nextIcon < icons_.size() ? icons_[nextIcon] : extra;
      if (!icon.Load(file, kIconSize)) {
        Error("Corrupted file %s", Where(file, path).c_str());
        return false;
      }
      if (nextIcon < icons_.size()) RegisterLoadedRole(static_cast<Word>(nextIcon));
      ++nextIcon;
    } else if (std::strcmp(word, "SOUND") == 0 || std::strcmp(word, "ZSOUND") == 0) {
      // Sounds have no data in the file.
    } else if (std::strcmp(word, "END_ROBOT") == 0) {
      modified_ = false;
      return true;
    } else {
      Error(
          "Unexpected block %s found in file %s.  Perhaps this file requires a newer version of Gantrex II.",
          word, Where(file, path).c_str());
      return false;
    }
  }
}

namespace {

// The backup name: the path with the extension of its file name part (from
// its last full stop) replaced by ".bak", or ".bak" appended when the file
// name has no full stop.
std::string BackupName(const std::string& path) {
  std::size_t nameStart = path.find_last_of("/\\");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.find_last_of('.');
  std::string base = dot != std::string::npos && dot >= nameStart ? path.substr(0, dot) : path;
  return base + ".bak";
}

// What stands at a path: nothing, a file (with its permission bits), or
// something that is not a file (a folder...); why, when stat fails.
enum class Existing { kNothing, kFile, kOther };

Existing WhatIsAt(const std::string& path, mode_t& mode, int& why) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    why = errno;
    return errno == ENOENT ? Existing::kNothing : Existing::kOther;
  }
  mode = st.st_mode & 07777;
  why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return S_ISREG(st.st_mode) ? Existing::kFile : Existing::kOther;
}

bool Flushed(std::FILE* file, bool ok) { return ok && std::fflush(file) == 0 && !std::ferror(file); }

}  // namespace

// WritesSameFileAs compares every field written here: keep the two in step.
bool Robot::WriteTo(std::FILE* file) const {
  // Empty icon slots (a header that announced more icons than its file held)
  // are not written, and the header counts only the icons that are.
  unsigned long iconCount = 0;
  for (const Icon& icon : icons_)
    if (icon.GetFlags() != kIconEmpty) ++iconCount;
  bool ok = std::fprintf(file, "GTRX2 \"%s\" %u %lu %lu\n", name_->c_str(), 2u, iconCount,
                         static_cast<unsigned long>(soundCount_)) >= 0;
  ok = Flushed(file, ok && std::fprintf(file, "\"%s\" \"%s\" \"%s\" \"%s\" \"%s\"\n", sourceDate_.c_str(),
                                        codeDate_.c_str(), hardwareDate_.c_str(), iconDate_.c_str(),
                                        soundDate_.c_str()) >= 0);
  ok = ok && std::fputs("HARDWARE ", file) >= 0 && WriteHardware(file, hardware_);
  ok = Flushed(file, ok && std::fputs(" END_HARDWARE\n", file) >= 0);
  if (source_) {
    ok = ok && source_->size() <= UINT32_MAX &&
         std::fprintf(file, "SOURCE_CODE %u ", static_cast<unsigned>(source_->size())) >= 0 &&
         std::fwrite(source_->data(), 1, source_->size(), file) == source_->size();
    ok = Flushed(file, ok && std::fputs(" END_SOURCE_CODE\n", file) >= 0);
  }
  if (hasCode_) {
    ok = ok && std::fprintf(file, "BYTECODE %ld ", static_cast<long>(code_.size())) >= 0;
    for (std::size_t i = 0; ok && i < code_.size(); ++i)
      ok = std::fprintf(file, "%ld ", static_cast<long>(code_[i])) >= 0;
    ok = Flushed(file, ok && std::fputs("END_BYTECODE\n", file) >= 0);
  }
  for (const Icon& icon : icons_)
    if (icon.GetFlags() != kIconEmpty) ok = Flushed(file, ok && icon.Save(file));
  return Flushed(file, ok && std::fputs("END_ROBOT\n", file) >= 0);
}

// Keep in step with WriteTo: every field it writes is compared here.
bool Robot::WritesSameFileAs(const Robot& other) const {
  if (name_ != other.name_ || soundCount_ != other.soundCount_ || sourceDate_ != other.sourceDate_ ||
      codeDate_ != other.codeDate_ || hardwareDate_ != other.hardwareDate_ || iconDate_ != other.iconDate_ ||
      soundDate_ != other.soundDate_ || !(hardware_ == other.hardware_) || source_ != other.source_ ||
      hasCode_ != other.hasCode_ || (hasCode_ && code_ != other.code_) ||
      icons_.size() != other.icons_.size())
    return false;
  for (std::size_t i = 0; i < icons_.size(); ++i)
    if (icons_[i].GetFlags() != other.icons_[i].GetFlags() ||
        std::memcmp(icons_[i].GetData(), other.icons_[i].GetData(), kIconBytes) != 0)
      return false;
  return true;
}

bool Robot::SaveToBytes(std::string& bytes, const char* label) const {
  if (label == nullptr) label = "";
  bytes.clear();
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* file = name_ ? open_memstream(&buffer, &size) : nullptr;
  bool ok = file != nullptr && WriteTo(file);
  if (file != nullptr) ok = std::fclose(file) == 0 && ok;
  if (ok) {
    try {
      bytes.assign(buffer, size);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  std::free(buffer);
  if (!ok) {
    bytes.clear();
    Error("Error saving file %s", label);
  }
  return ok;
}

bool Robot::LoadFromBytes(const std::string& bytes, const char* label) {
  if (label == nullptr) label = "";
  // A memory stream cannot hold no bytes: an empty robot file has no word.
  if (bytes.empty()) {
    Error("Error reading file %s", label);
    return false;
  }
  FileCloser closer{fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb")};
  if (closer.file == nullptr) {
    Error("Error opening robot file %s", label);
    return false;
  }
  try {
    return LoadFrom(closer.file, label);
  } catch (const std::bad_alloc&) {
    Error("Out of memory");
    return false;
  }
}

bool Robot::Save() {
  const std::string named = saveFile_ ? *saveFile_ : std::string();
  if (named.empty()) {
    Error("Error opening robot file %s for saving.", named.c_str());
    return false;
  }
  // A robot without a name could be written but never read again.
  if (!name_) {
    Error("Error saving file %s", named.c_str());
    return false;
  }
  // A save through a symbolic link replaces the link's target, and the
  // backup and the temporary file lie beside the target.
  const std::string path = FollowLinks(named);
  // Only a file is ever replaced (a folder of that name would otherwise be
  // moved to the backup name).
  mode_t mode = 0;
  int why = 0;
  const Existing existing = WhatIsAt(path, mode, why);
  if (existing == Existing::kOther) {
    Error("Error opening robot file %s for saving: %s.", named.c_str(), std::strerror(why));
    return false;
  }
  // The new file is written completely beside the old one first; until it is
  // closed the old file is not touched. It keeps the old file's permissions.
  std::string tempPath;
  std::FILE* file = CreateTemporaryBeside(path, tempPath, existing == Existing::kFile ? &mode : nullptr);
  if (file == nullptr) {
    Error("Error opening robot file %s for saving: %s.", named.c_str(), std::strerror(errno));
    return false;
  }
  errno = 0;
  bool ok = WriteTo(file);
  int writeError = ok ? 0 : errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    writeError = errno;
  }
  if (!ok) {
    std::remove(tempPath.c_str());
    Error("Error saving file %s: %s", named.c_str(), std::strerror(writeError != 0 ? writeError : EIO));
    return false;
  }
  // The old file moves to the backup name. A first save has no old file; a
  // robot file that already carries the backup name is simply replaced.
  const std::string backup = BackupName(path);
  bool backedUp = false;
  if (backup != path && existing == Existing::kFile) {
    std::remove(backup.c_str());
    backedUp = std::rename(path.c_str(), backup.c_str()) == 0;
    if (!backedUp) Error("Unable to create backup file");
  }
  if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    if (backedUp) std::rename(backup.c_str(), path.c_str());
    std::remove(tempPath.c_str());
    Error("Error saving file %s: %s", named.c_str(), std::strerror(renameError));
    return false;
  }
  modified_ = false;
  return true;
}
