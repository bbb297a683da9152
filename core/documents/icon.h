// One robot picture: 32 rows of 32 pixels, top row first, left pixel first,
// 3 bytes per pixel (red, green, blue), with the role it plays in battle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>

#include "core/word.h"

constexpr int kIconSize = 32;
constexpr std::size_t kIconBytes = kIconSize * kIconSize * 3;  // 3072

// Icon flags: 0 no role, 1 to 7 a role, 8 an empty icon (no picture).
enum IconRole : UWord {
  kRoleNormal = 0,
  kRoleShieldsDown = 1,
  kRoleShieldsUp = 2,
  kRoleShieldsHit = 3,
  kRoleRobotHit = 4,
  kRoleCollision = 5,
  kRoleDeath = 6,
  kRoleUnnamed = 7,  // a role the icon factory has no name for
  kIconEmpty = 8,
};

class Icon {
 public:
  Icon();  // empty: flags 8, black pixels
  ~Icon() = default;
  Icon(const Icon&) = default;
  Icon& operator=(const Icon&) = default;

  unsigned char* GetData() { return pixels_.data(); }
  const unsigned char* GetData() const { return pixels_.data(); }
  // Copies kIconBytes bytes in; an empty icon gets flags 0.
  bool SetData(const unsigned char* pixels);

  UWord GetFlags() const { return flags_; }
  // Accepted only when at most 8; otherwise false and nothing changes.
  bool SetFlags(UWord flags);

  // The icon block body after its keyword ("ICON32"): flags, a line feed,
  // the pixel bytes, "END_ICON". Only size 32 exists; any other size is
  // reported ("Invalid icon size: %d") and fails. Reports nothing else.
  bool Load(std::FILE* file, int size);
  bool Load32(std::FILE* file);
  // Writes the whole block, keyword included: "ICON32 <flags>\n", the pixel
  // bytes, "\nEND_ICON\n". Fails for an empty icon or a failed write.
  bool Save(std::FILE* file) const;

 private:
  std::array<unsigned char, kIconBytes> pixels_;
  UWord flags_;
};
