// Robot texts (names, sources) are bytes: UTF-8 when written by this game,
// possibly Latin-1 in older files. These read them for the toolkit without
// losing a character.
#pragma once

#include <wx/string.h>

#include <string>

// True when the bytes are valid UTF-8.
bool IsUtf8(const char* bytes, std::size_t length);

// The bytes as text: UTF-8 when valid, else Latin-1 (every byte a character).
inline wxString BytesToWx(const char* bytes) {
  if (bytes == nullptr) return wxString();
  std::size_t n = std::char_traits<char>::length(bytes);
  if (IsUtf8(bytes, n)) return wxString::FromUTF8(bytes, n);
  return wxString(bytes, wxConvISO8859_1, n);
}

// Text back to bytes: Latin-1 when asked for and every character fits,
// else UTF-8 (and latin1 becomes false).
std::string WxToBytes(const wxString& text, bool& latin1);
