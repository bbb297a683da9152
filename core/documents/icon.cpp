/*
 * Implements the robot picture: a fixed 32 by 32 RGB byte array with a role flag, where flag 8
 * marks an icon that holds no picture. SetData gives an empty icon role 0, and Save refuses to
 * write an empty icon. Load32 reads the text flags, one separator byte, the raw pixels and the
 * END_ICON word, and changes the icon only once all of them have been read.
 */
#include "core/documents/icon.h"

#include <cstring>

#include "core/documents/textreader.h"
#include "core/messages.h"

Icon::Icon() : flags_(kIconEmpty) { pixels_.fill(0); }

bool Icon::SetData(const unsigned char* pixels) {
  std::memcpy(pixels_.data(), pixels, kIconBytes);
  if (flags_ == kIconEmpty) flags_ = kRoleNormal;
  return true;
}

bool Icon::SetFlags(UWord flags) {
  if (flags > kIconEmpty) return false;
  flags_ = flags;
  return true;
}

bool Icon::Load(std::FILE* file, int size) {
  if (size != kIconSize) {
    Error("Invalid icon size: %d", size);
    return false;
  }
  return Load32(file);
}

bool Icon::Load32(std::FILE* file) {
  // One character (the writer's line feed) ends the flags: the pixel bytes
  // follow at once and may themselves begin with whitespace.
  std::uint64_t flags;
  if (!textreader::ReadUnsigned(file, kRoleUnnamed, flags)) return false;
  // The separator byte is used up whatever its value; only the end of input fails here.
  if (std::fgetc(file) == EOF) return false;
  NullError("Flags read; about to load data");
  std::array<unsigned char, kIconBytes> pixels;
  if (std::fread(pixels.data(), 1, kIconBytes, file) != kIconBytes) return false;
  char word[11];
  if (!textreader::ReadWord(file, word, 10) || std::strcmp(word, "END_ICON") != 0) return false;
  // Assigned only after the whole block has checked out, so a failed load leaves the icon as it
  // was.
  pixels_ = pixels;
  flags_ = static_cast<UWord>(flags);
  return true;
}

bool Icon::Save(std::FILE* file) const {
  if (flags_ == kIconEmpty) return false;
  if (std::fprintf(file, "ICON%d %lu\n", kIconSize, static_cast<unsigned long>(flags_)) < 0) return false;
  if (std::fwrite(pixels_.data(), 1, kIconBytes, file) != kIconBytes) return false;
  if (std::fputs("\nEND_ICON\n", file) < 0) return false;
  return !std::ferror(file);
}
