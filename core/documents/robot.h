// The robot document: name, robot file, source text and compiled bytecode,
// hardware, icons with the roles they play in battle, sounds, five
// modification dates and a modified flag. Copies are deep.
//
// Roles: an icon's flags 1 to 7 make it the picture of that role (1 "Shields
// Down", 2 "Shields Up", 3 "Shields Hit", 4 "Robot Hit", 5 "Collision",
// 6 "Death", 7 unnamed). A role has at most one icon. A role without an icon
// of its own shows the icon of another role: 2, 4, 5 and 6 fall back to 1,
// 3 to 2, 7 to 6, and 1 to icon 0. GetIcon(-k) asks for the icon of role k.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/hardware.h"
#include "core/documents/icon.h"
#include "core/documents/sound.h"
#include "core/language/sourcemap.h"
#include "core/word.h"

// Limits the reader imposes, and so the setters too: a name is 1 to 99
// characters, a date 1 to 39, neither containing a double quote.
constexpr std::size_t kMaxRobotNameLength = 99;
constexpr std::size_t kMaxDateLength = 39;
constexpr int kRoleCount = 7;
// The largest robot file the reader accepts, and the largest robot source
// text the command-line tool reads: 16 MiB, hundreds of times any real robot.
constexpr std::size_t kMaxRobotFileBytes = 16u * 1024u * 1024u;

class Robot {
 public:
  // Empty: no name, file, source, code, icons or sounds; ZeroHardware; roles
  // at their defaults; every date "0"; not modified.
  Robot();
  ~Robot();
  // Deep copies; the copy is not modified.
  Robot(const Robot& other);
  Robot& operator=(const Robot& other);

  // Back to the state of a new robot.
  void UnloadRobot();

  // Reads a robot file into this robot, which should be new or unloaded.
  // The save file becomes path whatever the outcome. Every failure is
  // reported through Error (with the system's reason when the file cannot be
  // opened, with the line reached when it is malformed); the robot then
  // keeps what was read so far. A file above kMaxRobotFileBytes is refused.
  bool Load(const char* path);
  // Writes the robot file (the save file). The new file is written
  // completely beside the old one before it replaces it; the old file is
  // kept under the backup name (the name with its extension replaced by
  // ".bak"). A failed save leaves the old file as it was. The new file keeps
  // the permission bits of the file it replaces; a save file that is a
  // symbolic link is written through to its target. A temporary file that a
  // killed save left behind is removed by the next save.
  bool Save();
  // The bytes Save would write, into `bytes` (a recording keeps a robot this
  // way). False, with "Error saving file %s" and `label`, for a robot the
  // file cannot hold (one without a name).
  bool SaveToBytes(std::string& bytes, const char* label) const;
  // Reads robot-file bytes held in memory exactly as Load reads a file, with
  // the same checks and messages; `label` stands for the file's name in them.
  // The save file is left as it was.
  bool LoadFromBytes(const std::string& bytes, const char* label);
  // Whether Save would write the same file for both robots: the same name,
  // dates, hardware, source, code, icons and sound count (the save file and
  // the modified flag are not part of the file). A recording keeps a robot's
  // bytes while it is unchanged this way.
  bool WritesSameFileAs(const Robot& other) const;

  // Compiles the source; on success the new code replaces the old and the
  // robot is modified. Without source: "No source code to compile". On a
  // compile failure the old code stays.
  bool Compile();

  // The code, or nullptr when the robot has none.
  Word* GetBytecode() { return hasCode_ ? code_.data() : nullptr; }
  const Word* GetBytecode() const { return hasCode_ ? code_.data() : nullptr; }
  UWord GetCodeLength() const { return static_cast<UWord>(code_.size()); }
  // The source text, or nullptr when the robot has none.
  const char* GetSource() const { return source_ ? source_->c_str() : nullptr; }
  // The source's length in bytes (it may hold NUL bytes read from a file).
  std::size_t GetSourceLength() const { return source_ ? source_->size() : 0; }
  bool SetSource(const char* text);
  // The source map of the source as it stands (see sourcemap.h): built by a
  // silent compilation on the first call and kept until the source changes.
  // nullptr when the robot has no source or its source does not compile. The
  // map describes the source, not necessarily the code the robot holds (a
  // robot file may carry code from another source): check Matches().
  const SourceMap* GetSourceMap() const;
  // Where the word at `address` of the robot's code was written: nullptr
  // when the robot has no source, its source does not compile to the code
  // it holds, or the address is outside the code.
  const SourceLocation* LocateWord(Word address) const;

  HARDWARE GetHardware() const { return hardware_; }
  void SetHardware(const HARDWARE& hw);

  const char* GetSaveFile() const { return saveFile_ ? saveFile_->c_str() : nullptr; }
  bool SetSaveFile(const char* path);
  const char* GetRobotName() const { return name_ ? name_->c_str() : nullptr; }
  // Refuses (false, nothing changes, no message) a name the robot file
  // cannot hold: empty, longer than 99 characters, or with a double quote.
  // The text setters copy their text; without memory they report "Out of
  // memory", keep the old text and return false.
  bool SetRobotName(const char* name);

  bool IsModified() const { return modified_; }

  bool IsIcon(Word index) const { return index >= 0 && index < GetNumIcons(); }
  Word GetNumIcons() const { return static_cast<Word>(icons_.size()); }
  UWord GetNumSounds() const { return soundCount_; }

  // The pixels of icon index, or nullptr. A negative index -k (k 1 to 7)
  // names role k; an index below -7 names icon 0.
  unsigned char* GetIcon(Word index);
  const unsigned char* GetIcon(Word index) const;
  // The flags of the icon that index names, or 0 when there is none.
  UWord GetIconFlags(Word index) const;
  // Replaces the pixels of icon index and gives it the role flags (a value
  // above 8, or negative, leaves its flags as they are). False when there is
  // no icon index.
  bool SetIcon(Word index, const unsigned char* pixels, int flags);
  // Appends an icon with these pixels and the role flags ("Out of memory"
  // and false when it cannot be made).
  bool AddIcon(const unsigned char* pixels, int flags);
  // The role table, indexed by role 1 to 7 (entry 0 unused): an icon index,
  // or minus the role whose icon stands in.
  Word GetRoleIcon(int role) const { return role >= 1 && role <= kRoleCount ? roleIcons_[role] : 0; }

  // Hands sound index to AsyncPlaySound; nothing for an index out of range.
  void PlaySound(Word index) const;

  const char* GetSourceDate() const { return sourceDate_.c_str(); }
  const char* GetCodeDate() const { return codeDate_.c_str(); }
  const char* GetHardwareDate() const { return hardwareDate_.c_str(); }
  const char* GetIconDate() const { return iconDate_.c_str(); }
  const char* GetSoundDate() const { return soundDate_.c_str(); }
  // Store at most the first 39 characters; refuse (false, no message) an
  // empty text or one with a double quote. They leave the modified flag alone.
  bool SetSourceDate(const char* date);
  bool SetCodeDate(const char* date);
  bool SetHardwareDate(const char* date);
  bool SetIconDate(const char* date);
  bool SetSoundDate(const char* date);

 private:
  void ResetRoles();
  // Gives icon i the role flags (see SetIcon) and keeps a role to one icon.
  void GiveRole(Word i, int flags);
  // Makes icon i the one icon of role (1 to 7).
  void TakeRole(Word i, UWord role);
  // Registers a loaded icon's role: the latest icon of a role wins.
  void RegisterLoadedRole(Word i);
  Word ResolveIcon(Word index) const;
  bool LoadFrom(std::FILE* file, const char* path);
  bool WriteTo(std::FILE* file) const;

  std::optional<std::string> name_;
  std::optional<std::string> saveFile_;
  std::optional<std::string> source_;
  std::vector<Word> code_;
  bool hasCode_ = false;
  HARDWARE hardware_;
  std::vector<Icon> icons_;
  std::array<Word, kRoleCount + 1> roleIcons_;
  // Sounds carry no data: only their number is kept.
  UWord soundCount_ = 0;
  bool modified_ = false;
  std::string sourceDate_, codeDate_, hardwareDate_, iconDate_, soundDate_;
  // GetSourceMap's cache: the map of the text in mappedSource_ (null when
  // that text does not compile); valid while source_ equals mappedSource_.
  mutable std::shared_ptr<const SourceMap> sourceMap_;
  mutable std::optional<std::string> mappedSource_;
};
