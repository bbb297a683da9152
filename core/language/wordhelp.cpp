/*
 * Keeps the operator and register explanations in a constant table and turns one row into a call
 * tip. FindWordHelp normalises a keyword (lower case, one trailing apostrophe dropped) and scans
 * each row's blank-separated keyword list in table order. It returns the first row that lists the
 * word. WordHelpTip uses that row: the lower-cased keyword and the stack effect go on the first
 * line. The meaning's first sentence follows, word-wrapped by counting UTF-8 characters, because
 * the table text contains multi-byte arrows and symbols.
 */
#include "core/language/wordhelp.h"

#include <cctype>
#include <sstream>

// Written from the help book's tables; tests/cli/help_book_test.cpp checks
// that each row says what the page says.
const WordHelp kWordHelp[] = {
    // operators.html
    {"+", "a b → r", "a + b"},
    {"-", "a b → r", "a - b"},
    {"*", "a b → r", "a × b (wraps around past 32 bits)"},
    {"/", "a b → r", "a / b, rounded towards zero: 7 -2 / is -3"},
    {"mod", "a b → r", "the remainder of a / b, with the sign of a: -7 2 mod is -1"},
    {"^", "a b → r", "a to the power b, rounded towards zero: 2 -1 ^ is 0"},
    {"abs", "a → r", "the magnitude of a"},
    {"chs", "a → r", "-a (change sign)"},
    {"sign", "a → r", "1 if a > 0, -1 if a < 0, 0 if a = 0"},
    {"max", "a b → r", "the larger of a and b"},
    {"min", "a b → r", "the smaller of a and b"},
    {"dist", "a b → r", "the length of the vector (a, b), the square root of a² + b²: 3 4 dist is 5"},
    {"sqrt", "a → r", "the square root of a, rounded down; a negative a kills the robot"},
    {"=", "a b → r", "a equals b"},
    {"! !=", "a b → r", "a differs from b"},
    {"<", "a b → r", "a < b"},
    {"<=", "a b → r", "a ≤ b"},
    {">", "a b → r", "a > b"},
    {">=", "a b → r", "a ≥ b"},
    {"and", "a b → r", "both non-zero"},
    {"or", "a b → r", "at least one non-zero"},
    {"xor eor", "a b → r", "exactly one non-zero"},
    {"not", "a → r", "a is 0"},
    {"sin sine", "a m → r", "m × sin a: 30 100 sin is 50"},
    {"cos cosine", "a m → r", "m × cos a"},
    {"tan tangent", "a m → r", "m × tan a, kept within ±2000000000"},
    {"arcsin", "a b → r", "the angle whose sine is b / a, -90 to 90: 2 1 arcsin is 30"},
    {"arccos", "a b → r", "the angle whose cosine is b / a, 0 to 180: 2 1 arccos is 60"},
    {"arctan", "a b → r",
     "the compass bearing of the vector (a, b), with y growing downwards, -179 to 180: 0 -1 arctan is 0 "
     "(up), 1 0 arctan is 90, -1 0 arctan is -90"},
    {"drop", "a →", "throw the top word away"},
    {"dropall", "... →", "empty the stack"},
    {"duplicate dup", "a → a a", "copy the top word"},
    {"swap", "a b → b a", "exchange the two top words"},
    {"roll", "... n → ...", "take n, then sink the top word n places: 1 2 3 2 roll leaves 3 1 2"},
    {"pull", "... n → ...",
     "take n, then bring the word n places down to the top (1 is the top itself): 1 2 3 3 pull leaves 2 3 1"},
    {"jump return", "t →",
     "continue at address t; with a return address on top this returns from a subroutine"},
    {"call", "t → ret", "push the return address, continue at t"},
    {"ifg", "q t →", "if q is not 0, continue at t"},
    {"if", "q t → (ret)", "if q is not 0, call t (the return address is pushed only then)"},
    {"ifeg", "q t f →", "continue at t if q is not 0, else at f"},
    {"ife", "q t f → ret", "call t if q is not 0, else call f"},
    {"sync", "→", "end this chronon's turn now; go on with the next word next chronon"},
    {"nop", "→", "do nothing (costs one instruction)"},
    {"inton", "→", "enable interrupts"},
    {"intoff", "→", "disable interrupts"},
    {"rti", "ret →", "return from an interrupt handler and enable interrupts again"},
    {"flushint", "→", "forget every pending interrupt"},
    {"setint", "t r →", "the handler of interrupt r is address t (-1 removes it)"},
    {"setparam", "v r →", "the threshold of interrupt r becomes v"},
    {"getparam", "r → v", "the threshold of interrupt r"},
    {"store sto", "v r →", "write v to register r: 5 a' store"},
    {"recall", "r → v", "read register r; a register's plain name does this for you"},
    {"vstore", "v i →", "cell i (0 to 100) of the robot's vector becomes v; any other i: v is dropped"},
    {"vrecall", "i → v", "cell i of the vector (0 outside 0 to 100)"},
    {"fstore", "v i →",
     "cell i (0 to 100) of the team memory of every robot of the team becomes v; nothing for a robot without "
     "a team"},
    {"frecall", "i → v", "cell i of the team memory"},
    {"trecall", "r → v", "register r of the teammate, when the team has exactly two live robots; else 0"},
    {"hstore", "v i →", "history cell i (31 to 99) becomes v"},
    {"hrecall", "i → v", "history cell i; cells 1 to 11 hold the tournament's record (Tournaments)"},
    {"srecall", "r → v", "register r of the enemy in the scanner's sight (the scanner)"},
    {"arenax", "→ w", "the arena's width"},
    {"arenay", "→ h", "the arena's height"},
    {"print", "v → v",
     "show v in a message box (the battle waits); v stays on the stack. Free. Silent in tournaments"},
    {"icon", "n →",
     "show the robot's icon number n (0 is the first); -1 goes back to the automatic pictures. A number the "
     "robot has no icon for kills it. Free"},
    {"sound", "n →", "play the robot's sound n. Free"},
    {"beep", "→", "ring the bell. Free"},
    {"debug debugger", "→", "a breakpoint for the debugger; free when no debugger watches the robot"},
    {"sendsignal", "→", "raise the signal interrupt of every robot of the team (Teams)"},
    {"setcode", "v a →",
     "word a of the robot's own program becomes v, until the next battle. An address outside the program "
     "kills the robot"},
    // registers.html
    {"a b c d e f g h i j k l m n o p q r s t u v w z", "",
     "read: the variable (0 at the start of a battle); write: sets the variable"},
    {"x y", "", "read: the robot's position; write: nothing (use movex, movey)"},
    {"speedx speedy", "",
     "read: the robot's speed in units per chronon; write: sets the speed, -20 to 20; speeding up costs 2 "
     "energy per unit, slowing down gives 1 back per unit"},
    {"movex movey", "", "read: 0; write: jumps at once by the value, -30 to 30, for 2 energy per unit"},
    {"aim", "",
     "read: the turret's direction, 0 to 359; write: turns the turret (any value is brought into 0 to 359); "
     "weapons fire along it"},
    {"look", "",
     "read: the range finder's offset from the turret; write: sets the offset (brought into 0 to 360): the "
     "range finder looks along aim + look"},
    {"scan", "",
     "read: the radar's offset from the turret; write: sets the offset: the radar looks along aim + scan"},
    {"energy", "", "read: energy left; write: nothing"},
    {"damage", "", "read: damage capacity left; the robot dies at 0; write: nothing"},
    {"shield", "",
     "read: the shield; write: sets the shield: raising costs 1 energy per point, lowering gives it back. A "
     "shield above the hardware's maximum loses 2 per chronon"},
    {"chronon", "", "read: the battle's chronon, from 1; write: nothing"},
    {"id", "", "read: the robot's arena slot, 0 to 5; write: nothing"},
    {"robots", "", "read: robots alive, this one included; write: nothing"},
    {"teammates", "", "read: live robots of this robot's team, less one (-1 without a team); write: nothing"},
    {"random", "", "read: a random number, 0 to 359; write: nothing"},
    {"collision", "", "read: 1 if the robot touched another robot at the last check; write: nothing"},
    {"wall", "", "read: 1 if the robot touched a wall at the last check; write: nothing"},
    {"friend", "", "read: 1 if the robot it touched is a teammate; write: nothing"},
    {"top bottom bot left right", "", "read: 0; write: nothing; they name the wall-distance interrupts"},
    {"signal", "", "read: 0; write: nothing; names the signal interrupt"},
    {"range", "",
     "read: the distance to the nearest robot on the range finder's line along aim + look, which starts 10 "
     "units off the robot's centre (see below; robots are circles of radius 10; the distance is to the "
     "circle's edge). 0 when there is none, or when the nearest one is a teammate"},
    {"doppler", "",
     "read: for the same robot, its speed across the line of sight (see below); 0 when it moves straight "
     "towards you or away"},
    {"radar", "",
     "read: the distance to the nearest munition within 19 degrees of the line aim + scan (your own "
     "included)"},
    {"approach", "",
     "read: for that munition, how fast it comes towards you along the radar line (negative when it moves "
     "away)"},
    {"deflection", "", "read: for that munition, its speed across the radar line, computed like doppler"},
    {"nearest", "",
     "read: the compass bearing, 1 to 360 (360 is straight up), to the nearest enemy wherever it is; 0 when "
     "there is none. Not relative to the turret"},
    {"follow", "",
     "read: the bearing, 1 to 360, to the robot whose slot number was written to follow; 0 when that is "
     "yourself, no robot, or a dead one. Writing sets the slot to follow"},
    {"fire", "", "fires: a bullet; needs: BULLETS"},
    {"laser", "", "fires: a laser beam; needs: LASERS"},
    {"missile", "", "fires: a homing missile; needs: MISSILES"},
    {"mine", "", "fires: drops a mine; needs: MINES"},
    {"flame", "", "fires: a burst of flame; needs: FLAMETHROWER"},
    {"grenade", "", "fires: a rocket grenade; needs: GRENADES"},
    {"glueball glue", "", "fires: a glueball; needs: GLUEBALL"},
    {"paintball paint", "", "fires: a paintball; needs: PAINTBALL"},
    {"feedback", "", "fires: a feedback shot; needs: FEEDBACK_GUN"},
    {"reflector", "", "fires: a reflector, whose speed is the value (costs 1 energy); needs: REFLECTORS"},
    {"nuke", "", "fires: a tactical nuke; needs: TACNUKES (not allowed by the current rules)"},
    {"hellbore", "",
     "fires: a hellbore, energy 4 to 20; needs: HELLBORES (not allowed by the current rules)"},
    {"stunner", "", "fires: a stunner; needs: STUNNERS (not allowed by the current rules)"},
    {"armor", "", "read: 0; write: nothing; armor' srecall gives an enemy's armour"},
    {"nikpmup", "", "read: 0; write: shows the game's own built-in picture for the rest of the battle"},
    {"bullet", "", "read: kills the robot (\"Unknown variable name\"); write: nothing"},
};

// Derived from the array's size, so a row can be added or removed without any other change. The
// search loop below uses it as its exclusive bound.
const std::size_t kWordHelpCount = sizeof kWordHelp / sizeof kWordHelp[0];

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 0x7F, such as the UTF-8 bytes of "→", from
  // reaching tolower as negative values, which would be undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first sentence: up to a full stop followed by a blank and a capital, or
// the whole text.
std::string FirstSentence(const std::string& text) {
  // A stop counts only when two more characters follow it and the second is a capital. A stop
  // followed by a lower-case word does not end the sentence. "...v stays on the stack. Free.
  // Silent..." is cut after "stack.".
  for (std::size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '.' && text[i + 1] == ' ' && std::isupper(static_cast<unsigned char>(text[i + 2])))
      return text.substr(0, i + 1);
  // When no break is found, the whole meaning counts as one sentence; most rows have no full stop
  // at all.
  return text;
}

// Counts UTF-8 characters, not bytes.
std::size_t Width(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

const WordHelp* FindWordHelp(const std::string& keyword) {
  std::string word = Lower(keyword);
  // Drops one trailing apostrophe, the address form of a register: "A'" is looked up as "a". A
  // lone "'" keeps its apostrophe because its size is 1.
  if (word.size() > 1 && word.back() == '\'') word.pop_back();
  // An empty keyword never matches any listed name, so it returns null at once.
  if (word.empty()) return nullptr;
  for (std::size_t i = 0; i < kWordHelpCount; ++i) {
    // Splits the row's keyword list on whitespace, so "xor eor" matches both "xor" and "eor". Rows
    // are searched in order, and a name listed in two rows would only ever find the first.
    std::istringstream names(kWordHelp[i].keywords);
    std::string name;
    while (names >> name)
      if (name == word) return &kWordHelp[i];
  }
  return nullptr;
}

std::string WordHelpTip(const std::string& keyword, std::size_t width) {
  const WordHelp* help = FindWordHelp(keyword);
  if (help == nullptr) return std::string();
  // The first line shows the keyword as given, only lower-cased, so an address form keeps its
  // apostrophe: "A'" starts with "a'". This line is never wrapped.
  std::string tip = Lower(keyword);
  // Registers have an empty stack string, so their first line is the keyword alone. Operators get
  // two blanks and then the stack effect.
  if (help->stack[0] != '\0') tip += std::string("  ") + help->stack;
  std::istringstream words(FirstSentence(help->meaning));
  std::string word, line;
  while (words >> word) {
    // Greedy wrap: a word joins the current line unless the line, a blank and the word together
    // exceed width. A word is never split, so one longer than width stands alone on an overlong
    // line. With width 10, "the larger of a and b" becomes "the larger" and "of a and b".
    if (!line.empty() && Width(line) + 1 + Width(word) > width) {
      tip += "\n" + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // Flushes the last line. A meaning with no words leaves only the first line.
  if (!line.empty()) tip += "\n" + line;
  return tip;
}
