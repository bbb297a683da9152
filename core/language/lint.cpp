/*
 * Finds mistakes in a robot program that the compiler still accepts. It compiles the source
 * quietly, keeping the record of tokens and defines, and a Linter then reads that record alongside
 * the compiled words. Four checks run in turn: defines named like keywords or never usable, labels
 * hidden by a keyword or define, a register's value followed by store or recall, and code after a
 * jump with no label before it. Their warnings are then sorted by source position. A refused
 * source or exhausted memory gives no warnings at all.
 */
#include "core/language/lint.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/language/compiler.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"

namespace {

char ToLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

std::string Lowered(std::string text) {
  for (char& ch : text) ch = ToLower(ch);
  return text;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// What a keyword names, for the warnings' wording: "the register aim", "the
// address of the register aim", "the operator jump"; empty for no keyword.
std::string KeywordMeaning(const std::string& name) {
  // A name matches an entry through its keyword or its synonym, so "bot" names the register bottom
  // just as "bottom" does.
  const auto matches = [&name](const KeywordEntry& e) {
    return (e.keyword != nullptr && name == e.keyword) || (e.synonym != nullptr && name == e.synonym);
  };
  for (const KeywordEntry& e : keywords::kOperators)
    if (matches(e)) return "the operator " + name;
  for (const KeywordEntry& e : keywords::kRegisters)
    if (matches(e)) return "the register " + name;
  // Only registers have an address form, so "aim'" is checked against the register stems after the
  // apostrophe is cut off, while "jump'" matches nothing.
  if (!name.empty() && name.back() == '\'') {
    const std::string stem = name.substr(0, name.size() - 1);
    for (const KeywordEntry& e : keywords::kRegisters)
      if ((e.keyword != nullptr && stem == e.keyword) || (e.synonym != nullptr && stem == e.synonym))
        return "the address of the register " + stem;
  }
  return std::string();
}

bool IsRegisterKeyword(const std::string& name) {
  for (const KeywordEntry& e : keywords::kRegisters)
    if ((e.keyword != nullptr && name == e.keyword) || (e.synonym != nullptr && name == e.synonym))
      return true;
  return false;
}

// Why a define's name can never match a token, or empty when it can.
std::string UnusableDefineReason(const std::string& name) {
  // Reads the first character without checking, so it expects a non-empty name. A sign counts as
  // the start of a number only before a digit: "-3a" is refused, while "-a" and a lone "+" pass.
  if (IsDigit(name[0]) || ((name[0] == '-' || name[0] == '+') && name.size() > 1 && IsDigit(name[1])))
    return "a word that starts with a digit is read as a number. Start the name with a letter.";
  if (name.find(':') != std::string::npos)
    return "a word with a colon defines a label. Remove the colon from the name.";
  if (name.find_first_of(";,") != std::string::npos)
    return "';' and ',' end a word, so the name is never read whole. Remove them from the name.";
  if (name[0] == '{' || name[0] == '}' || name[0] == '#')
    return "a word cannot start with '{', '}' or '#', which mark comments. Choose another name.";
  // Differs only when the name holds an ASCII capital, because Lowered changes nothing else.
  if (Lowered(name) != name)
    return "code is read in lower case, so a name with capitals never matches. Write the name in lower case.";
  return std::string();
}

// An operator that never goes on to the next word.
bool IsUnconditionalJump(Word w) {
  return w == bytecode::OperatorWord(OP_JUMP) || w == bytecode::OperatorWord(OP_IFEG) ||
         w == bytecode::OperatorWord(OP_RTI);
}

class Linter {
 public:
  Linter(const char* source, const CompileRecord& record, const std::vector<Word>& code)
      : source_(source), size_(std::strlen(source)), record_(record), code_(code) {}

  std::vector<LintWarning> Run() {
    CheckDefines();
    CheckLabels();
    CheckRegisterBeforeStore();
    CheckUnreachableCode();
    // Stable, so warnings at the same position keep the order the checks produced them in.
    std::stable_sort(warnings_.begin(), warnings_.end(), [](const LintWarning& a, const LintWarning& b) {
      return a.at.position < b.at.position;
    });
    return std::move(warnings_);
  }

 private:
  std::string Text(unsigned long position, unsigned long length) const {
    return std::string(source_ + position, length);
  }

  void Warn(unsigned long position, unsigned long length, std::string text) {
    LintWarning w;
    const LineColumn lc = LineColumnOf(source_, static_cast<unsigned long>(size_), position);
    w.at.line = static_cast<Word>(lc.line);
    w.at.column = static_cast<Word>(lc.column);
    w.at.position = position;
    w.at.length = length;
    w.at.token = Text(position, length);
    w.text = std::move(text);
    warnings_.push_back(std::move(w));
  }

  void CheckDefines() {
    for (const DefineRecord& d : record_.defines) {
      // Lowered first, so "Aim" is caught as the register aim and gets this wording instead of the
      // letter-case reason below.
      const std::string meaning = KeywordMeaning(Lowered(d.name));
      if (!meaning.empty()) {
        // Written exactly like the keyword, the define would be refused; this
        // one differs in letter case only.
        Warn(d.position, d.name.size(),
             "#!!define " + d.name + " is named like " + meaning + ", and code is read in lower case: " +
                 Lowered(d.name) + " always means the keyword. Choose another name, in lower case.");
        continue;
      }
      const std::string reason = UnusableDefineReason(d.name);
      if (!reason.empty())
        Warn(d.position, d.name.size(), "#!!define " + d.name + " can never be used: " + reason);
    }
  }

  void CheckLabels() {
    for (const TokenRecord& t : record_.tokens) {
      // Only label definitions are recorded with zero words.
      if (t.words != 0) continue;
      const std::string text = Lowered(Text(t.position, t.length));
      // Cuts at the last colon, so "loop:" gives "loop". Without a colon, rfind yields npos and
      // the whole text is kept.
      const std::string name = text.substr(0, text.rfind(':'));
      std::string meaning = KeywordMeaning(name);
      if (meaning.empty())
        for (const DefineRecord& d : record_.defines)
          if (d.name == name) meaning = "the define " + name;
      if (meaning.empty()) continue;
      Warn(t.position, t.length,
           "label " + name + " is named like " + meaning + ": every use of " + name + " means " + meaning +
               ", not this label. Rename the label.");
    }
  }

  void CheckRegisterBeforeStore() {
    const auto& tokens = record_.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
      const TokenRecord& t = tokens[k];
      const TokenRecord& next = tokens[k + 1];
      // A register keyword compiles to two words, and one-word operators follow it. For "aim
      // store", aim is two words and store is the single word at next.address.
      if (t.words != 2 || next.words != 1) continue;
      const std::string name = Lowered(Text(t.position, t.length));
      if (!IsRegisterKeyword(name)) continue;
      const Word op = code_[static_cast<std::size_t>(next.address)];
      const std::string opText = Text(next.position, next.length);
      if (op == bytecode::kStore) {
        Warn(t.position, t.length,
             name + " " + opText + " stores into the address that " + name + " holds. To store into " + name +
                 ", write " + name + "' " + opText + " (or " + name + "' recall " + opText + " if " + name +
                 " holds an address on purpose).");
      } else if (op == bytecode::kRecall) {
        Warn(t.position, t.length,
             name + " " + opText + " reads the address that " + name + " holds. To read " + name +
                 ", write " + name + " alone (or " + name + "' recall " + opText + " if " + name +
                 " holds an address on purpose).");
      }
    }
  }

  void CheckUnreachableCode() {
    // The first token after a jump is warned about and the state becomes kDead. Until a label
    // resets the state to kLive, no further warning is given and no new jump is looked for.
    enum { kLive, kAfterJump, kDead } state = kLive;
    std::string jump;
    for (const TokenRecord& t : record_.tokens) {
      if (t.words == 0) {
        state = kLive;  // a label can be jumped to
        continue;
      }
      if (state == kAfterJump) {
        // The rest up to the next label is just as dead; one warning is enough.
        Warn(t.position, t.length,
             "this code is never run: it follows " + jump +
                 ", which never goes on to the next word, and no label marks it. Put a label before it, or "
                 "remove it.");
        state = kDead;
      }
      // The last word of the token is the one that acts: a token at address 10 with one word is
      // checked at code_[10], and a two-word token at 10 is checked at code_[11].
      if (state == kLive && IsUnconditionalJump(code_[static_cast<std::size_t>(t.address + t.words - 1)])) {
        state = kAfterJump;
        jump = Text(t.position, t.length);
      }
    }
  }

  // Held by pointer and references only, so the Linter must not outlive the source, the record or
  // the code. LintRobot keeps all three alive in its own scope.
  const char* source_;
  std::size_t size_;
  const CompileRecord& record_;
  const std::vector<Word>& code_;
  std::vector<LintWarning> warnings_;
};

}  // namespace

std::vector<LintWarning> LintRobot(const char* source) {
  // A null source is linted as empty text.
  if (source == nullptr) source = "";
  try {
    CompileRecord record;
    std::unique_ptr<CodeBlock> block = CompileQuietly(source, record);
    // A null block means the compiler refused the source; CompileQuietly shows no message, and the
    // linter adds nothing.
    if (block == nullptr) return {};
    return Linter(source, record, block->code).Run();
  } catch (const std::bad_alloc&) {
    return {};
  }
}
