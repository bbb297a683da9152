/*
 * Holds a robot's state in memory: copying, resetting, compiling, the text and date setters, icon
 * roles and sound playback. The content setters and Compile mark the robot modified, while the
 * date setters do not. The role table maps each role to an icon index or to minus the role it
 * falls back to. GiveRole and TakeRole keep each role on at most one icon, and ResolveIcon follows
 * the fall-backs. GetSourceMap caches one map, keyed by a copy of the source text, which
 * LocateWord uses only when that map matches the code held.
 */
#include "core/documents/robot.h"

#include <cstring>
#include <new>

#include "core/language/compiler.h"
#include "core/messages.h"

namespace {

// roleIcons defaults, indexed by role (entry 0 unused): role 1 shows icon 0,
// roles 2, 4, 5, 6 show role 1's icon, role 3 role 2's, role 7 role 6's.
constexpr std::array<Word, kRoleCount + 1> kDefaultRoleIcons = {0, 0, -1, -2, -1, -1, -1, -6};

bool IsRole(long flags) { return flags >= 1 && flags <= kRoleCount; }

// A text a robot file can hold between double quotes: 1 to max characters,
// none a double quote.
bool IsQuotable(const char* text, std::size_t max) {
  if (text == nullptr) return false;
  std::size_t n = std::strlen(text);
  return n >= 1 && n <= max && std::strchr(text, '"') == nullptr;
}

}  // namespace

Robot::Robot() {
  ZeroHardware(hardware_);
  // The class gives roleIcons_ no initializer, so the table gets its values here, through
  // ResetRoles.
  UnloadRobot();
}

Robot::~Robot() { UnloadRobot(); }

// The source map cache is not copied, so the copy builds its own on its first GetSourceMap call.
Robot::Robot(const Robot& other)
    : name_(other.name_),
      saveFile_(other.saveFile_),
      source_(other.source_),
      code_(other.code_),
      hasCode_(other.hasCode_),
      hardware_(other.hardware_),
      icons_(other.icons_),
      roleIcons_(other.roleIcons_),
      soundCount_(other.soundCount_),
      modified_(false),
      sourceDate_(other.sourceDate_),
      codeDate_(other.codeDate_),
      hardwareDate_(other.hardwareDate_),
      iconDate_(other.iconDate_),
      soundDate_(other.soundDate_) {}

Robot& Robot::operator=(const Robot& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  saveFile_ = other.saveFile_;
  source_ = other.source_;
  code_ = other.code_;
  hasCode_ = other.hasCode_;
  hardware_ = other.hardware_;
  icons_ = other.icons_;
  roleIcons_ = other.roleIcons_;
  soundCount_ = other.soundCount_;
  // The cache is left alone because it is keyed by text: if the copied source differs from
  // mappedSource_, the next GetSourceMap rebuilds it.
  sourceDate_ = other.sourceDate_;
  codeDate_ = other.codeDate_;
  hardwareDate_ = other.hardwareDate_;
  iconDate_ = other.iconDate_;
  soundDate_ = other.soundDate_;
  modified_ = false;
  return *this;
}

void Robot::UnloadRobot() {
  name_.reset();
  saveFile_.reset();
  source_.reset();
  code_.clear();
  hasCode_ = false;
  ZeroHardware(hardware_);
  icons_.clear();
  ResetRoles();
  soundCount_ = 0;
  // Dates are never empty, because the file writes them between quotes and SetDate refuses an
  // empty text.
  sourceDate_ = codeDate_ = hardwareDate_ = iconDate_ = soundDate_ = "0";
  modified_ = false;
}

void Robot::ResetRoles() { roleIcons_ = kDefaultRoleIcons; }

bool Robot::Compile() {
  if (!source_) {
    Error("No source code to compile");
    return false;
  }
  std::unique_ptr<CodeBlock> block = CompileRobot(source_->c_str(), false);
  if (!block) return false;
  code_ = std::move(block->code);
  hasCode_ = true;
  modified_ = true;
  return true;
}

const SourceMap* Robot::GetSourceMap() const {
  if (!source_) return nullptr;
  // The optional strings compare by value, so the cached map is reused only while the text is
  // identical.
  if (mappedSource_ == source_) return sourceMap_.get();
  try {
    auto map = std::make_shared<SourceMap>();
    // A source that fails to build still records mappedSource_, so a null map is cached and later
    // calls do not compile the same text again.
    sourceMap_ = BuildSourceMap(source_->c_str(), *map) ? std::move(map) : nullptr;
    mappedSource_ = source_;
  } catch (const std::bad_alloc&) {
    // Clearing both fields makes the next call try again, and this call returns nullptr.
    sourceMap_.reset();
    mappedSource_.reset();
  }
  return sourceMap_.get();
}

const SourceLocation* Robot::LocateWord(Word address) const {
  const SourceMap* map = GetSourceMap();
  // The map must describe exactly this code, since a loaded file can pair a source with code
  // compiled from something else.
  if (map == nullptr || !hasCode_ || !map->Matches(code_.data(), GetCodeLength())) return nullptr;
  return map->At(address);
}

namespace {

// Copies text into a robot's text field; without memory the old text stays.
bool CopyText(std::optional<std::string>& field, const char* text) {
  // A null text removes the field and counts as success, so SetSource(nullptr) drops the source
  // and still marks the robot modified.
  if (text == nullptr) {
    field.reset();
    return true;
  }
  try {
    // If building the string throws, the optional is never assigned and keeps its old text.
    field = std::string(text);
  } catch (const std::bad_alloc&) {
    Error("Out of memory");
    return false;
  }
  return true;
}

}  // namespace

bool Robot::SetSource(const char* text) {
  if (!CopyText(source_, text)) return false;
  modified_ = true;
  return true;
}

void Robot::SetHardware(const HARDWARE& hw) {
  hardware_ = hw;
  modified_ = true;
}

bool Robot::SetSaveFile(const char* path) {
  if (!CopyText(saveFile_, path)) return false;
  modified_ = true;
  return true;
}

bool Robot::SetRobotName(const char* name) {
  // A null or refused name stops before CopyText, so the old name stays, unlike SetSource, where
  // null clears.
  if (!IsQuotable(name, kMaxRobotNameLength) || !CopyText(name_, name)) return false;
  modified_ = true;
  return true;
}

namespace {

bool SetDate(std::string& date, const char* text) {
  if (text == nullptr) return false;
  // Cutting to 39 characters first means a longer text is shortened rather than refused: a
  // 50-character date keeps its first 39.
  std::string kept(text, strnlen(text, kMaxDateLength));
  if (!IsQuotable(kept.c_str(), kMaxDateLength)) return false;
  date = kept;
  return true;
}

}  // namespace

bool Robot::SetSourceDate(const char* date) { return SetDate(sourceDate_, date); }
bool Robot::SetCodeDate(const char* date) { return SetDate(codeDate_, date); }
bool Robot::SetHardwareDate(const char* date) { return SetDate(hardwareDate_, date); }
bool Robot::SetIconDate(const char* date) { return SetDate(iconDate_, date); }
bool Robot::SetSoundDate(const char* date) { return SetDate(soundDate_, date); }

Word Robot::ResolveIcon(Word index) const {
  // Role entries are icon indexes or other roles; the fall-backs end at role
  // 1, which names icon 0, so a few steps always reach an index.
  for (int step = 0; index < 0 && step <= kRoleCount; ++step)
    index = index < -kRoleCount ? 0 : roleIcons_[static_cast<std::size_t>(-index)];
  // With the default table, -3 goes to roleIcons_[3] = -2, then roleIcons_[2] = -1, then
  // roleIcons_[1] = 0, so icon 0 is shown. An index of -9 goes straight to 0.
  return index;
}

unsigned char* Robot::GetIcon(Word index) {
  Word i = ResolveIcon(index);
  // The resolved index may name no icon, for example role 1 on a robot without icons, which gives
  // nullptr.
  return IsIcon(i) ? icons_[static_cast<std::size_t>(i)].GetData() : nullptr;
}

const unsigned char* Robot::GetIcon(Word index) const {
  Word i = ResolveIcon(index);
  return IsIcon(i) ? icons_[static_cast<std::size_t>(i)].GetData() : nullptr;
}

UWord Robot::GetIconFlags(Word index) const {
  Word i = ResolveIcon(index);
  return IsIcon(i) ? icons_[static_cast<std::size_t>(i)].GetFlags() : 0;
}

void Robot::GiveRole(Word i, int flags) {
  Icon& icon = icons_[static_cast<std::size_t>(i)];
  UWord old = icon.GetFlags();
  if (flags < 0 || static_cast<UWord>(flags) == old) return;
  // A value above 8 (or negative: "no role chosen") keeps the icon's role and
  // the role table as they are.
  if (!icon.SetFlags(static_cast<UWord>(flags))) return;
  // The old role falls back to its default only if this icon held it. For example, icon 2 leaving
  // role 3 sets roleIcons_[3] back to -2, so role 3 shows role 2's icon.
  if (IsRole(old) && roleIcons_[old] == i) roleIcons_[old] = kDefaultRoleIcons[old];
  if (IsRole(flags)) TakeRole(i, static_cast<UWord>(flags));
}

void Robot::TakeRole(Word i, UWord role) {
  // A role has at most one icon: the previous holder loses it. Role 1's
  // default entry names icon 0 without icon 0 holding the role, so only an
  // icon that carries the role gives it up.
  Word holder = roleIcons_[role];
  if (IsIcon(holder) && holder != i && icons_[static_cast<std::size_t>(holder)].GetFlags() == role)
    icons_[static_cast<std::size_t>(holder)].SetFlags(kRoleNormal);
  roleIcons_[role] = i;
}

void Robot::RegisterLoadedRole(Word i) {
  UWord flags = icons_[static_cast<std::size_t>(i)].GetFlags();
  if (IsRole(flags)) TakeRole(i, flags);
}

bool Robot::SetIcon(Word index, const unsigned char* pixels, int flags) {
  if (!IsIcon(index) || pixels == nullptr) return false;
  icons_[static_cast<std::size_t>(index)].SetData(pixels);
  GiveRole(index, flags);
  modified_ = true;
  return true;
}

bool Robot::AddIcon(const unsigned char* pixels, int flags) {
  if (pixels == nullptr) return false;
  try {
    // The slot is appended before anything else changes, so running out of memory leaves the icons
    // and roles as they were.
    icons_.emplace_back();
  } catch (const std::bad_alloc&) {
    Error("Out of memory");
    return false;
  }
  Word i = GetNumIcons() - 1;
  icons_.back().SetData(pixels);
  GiveRole(i, flags);
  modified_ = true;
  return true;
}

void Robot::PlaySound(Word index) const {
  // Sounds carry no data, so every index in range plays the same default-constructed Sound.
  static const Sound kSound;
  if (index >= 0 && static_cast<UWord>(index) < soundCount_) AsyncPlaySound(kSound);
}
