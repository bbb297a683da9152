// The help book in ui/resources/help: every page the project file lists
// exists, every link of the contents and the index leads to one of them,
// and every keyword of the language is in the index and explained on the
// operator or register page. The weapons page's tables say what the
// munition and armour rules say.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/arena/munitionrules.h"
#include "core/documents/armor.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/language/wordhelp.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

// The directory ends in a slash, so callers append a page's file name directly.
std::string HelpDir() { return SourceDir() + "/ui/resources/help/"; }

// The pages named in the [FILES] section of help.hhp.
std::set<std::string> ProjectPages() {
  std::istringstream in(ReadFile(HelpDir() + "help.hhp"));
  std::set<std::string> pages;
  std::string line;
  bool files = false;
  while (std::getline(in, line)) {
    // Drops the carriage return of CRLF line endings. Without this, a header read as "[FILES]\r"
    // would never match, and each page name would keep a trailing '\r'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Every section header resets the flag. Only the lines between "[FILES]" and the next header
    // are taken as pages; blank lines are skipped before this point.
    if (line[0] == '[') {
      files = line == "[FILES]";
      continue;
    }
    if (files) pages.insert(line);
  }
  return pages;
}

// The plain text of an HTML fragment: tags dropped, the page's character
// entities decoded, blanks collapsed.
std::string PlainText(const std::string& html) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"},        {"&gt;", ">"},          {"&amp;", "&"},     {"&quot;", "\""},
      {"&rarr;", "\u2192"}, {"&times;", "\u00d7"},  {"&le;", "\u2264"}, {"&ge;", "\u2265"},
      {"&sup2;", "\u00b2"}, {"&plusmn;", "\u00b1"},
  };
  // Tags are removed before any entity is decoded. A decoded "&lt;" therefore can never be
  // mistaken for the start of a tag and removed.
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
  std::string out;
  // At each position, every known entity is tried in turn. On a match, its replacement is written
  // and the whole entity is skipped; otherwise one byte is copied. For example, "a &amp;&lt; b"
  // becomes "a &< b".
  for (std::size_t i = 0; i < text.size();) {
    bool decoded = false;
    for (const auto& e : kEntities) {
      const std::size_t n = std::char_traits<char>::length(e.first);
      if (text.compare(i, n, e.first) == 0) {
        out += e.second;
        i += n;
        decoded = true;
        break;
      }
    }
    if (decoded) continue;
    // Any '&' that starts none of the listed entities fails the test. A page that uses a new
    // entity therefore needs it added to the table above.
    EXPECT_NE(text[i], '&') << "an entity the test does not know: " << text.substr(i, 10);
    out += text[i++];
  }
  // Runs of blanks become one space and the ends are trimmed. Input that is all blanks, or only
  // tags, yields an empty string rather than an out-of-range substr.
  out = std::regex_replace(out, std::regex("\\s+"), " ");
  const std::size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// The rows of a page's tables as the word help writes them: the keywords of
// the first cell, the Stack column, and the Result or Meaning column (or the
// other columns as "heading: text" joined by "; ").
std::vector<WordHelp> PageRows(const std::string& page, std::vector<std::string>* storage) {
  std::vector<WordHelp> rows;
  // The table body is matched lazily, so each table is taken separately. A row must begin exactly
  // "<tr><td>", so heading rows made of <th> cells are never read as data rows.
  const std::regex table("<table[^>]*>([\\s\\S]*?)</table>"), heading("<th>([\\s\\S]*?)</th>"),
      row("<tr><td>([\\s\\S]*?)</td></tr>"), cellEnd("</td>\\s*<td>"), code("<code>([^<]*)</code>");
  storage->reserve(3 * 200);
  for (std::sregex_iterator t(page.begin(), page.end(), table), end; t != end; ++t) {
    const std::string body = (*t)[1].str();
    std::vector<std::string> headings;
    for (std::sregex_iterator h(body.begin(), body.end(), heading); h != end; ++h)
      headings.push_back(PlainText((*h)[1].str()));
    for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r) {
      const std::string inner = (*r)[1].str();
      // The -1 index yields the text between cell boundaries, not the boundaries themselves. So
      // cells[0] is the content of the first cell and cells[k] lines up with headings[k].
      std::vector<std::string> cells(std::sregex_token_iterator(inner.begin(), inner.end(), cellEnd, -1),
                                     std::sregex_token_iterator());
      std::string keywords, stack, meaning, parts;
      // Only <code> elements of the first cell count as keywords, joined by single spaces. For
      // example, "<code>DUP</code> or <code>dup</code>" gives "DUP dup".
      for (std::sregex_iterator c(cells[0].begin(), cells[0].end(), code); c != end; ++c)
        keywords += (keywords.empty() ? "" : " ") + PlainText((*c)[1].str());
      // Cells beyond the last heading are ignored. Heading 0 names the keyword column, so matching
      // starts at column 1.
      for (std::size_t k = 1; k < cells.size() && k < headings.size(); ++k) {
        const std::string text = PlainText(cells[k]);
        if (headings[k] == "Stack") {
          stack = text;
        } else if (headings[k] == "Result" || headings[k] == "Meaning") {
          meaning = text;
        } else {
          // Other columns are written with a lowercased heading. Columns "Read" and "Write" give
          // "read: …; write: …", which is the form of the aim' tip tested below.
          std::string name = headings[k];
          for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          parts += (parts.empty() ? "" : "; ") + name + ": " + text;
        }
      }
      // Extra columns replace any Result or Meaning text for that row.
      if (!parts.empty()) meaning = parts;
      for (const std::string& s : {keywords, stack, meaning}) storage->push_back(s);
      const std::size_t n = storage->size();
      // Each row holds c_str pointers into the last three strings of storage. Storage must outlive
      // the rows and must not move its strings after the pointers are taken.
      rows.push_back({(*storage)[n - 3].c_str(), (*storage)[n - 2].c_str(), (*storage)[n - 1].c_str()});
    }
  }
  return rows;
}

// HTML escapes of the characters that keywords use.
std::string Escape(const std::string& s) {
  // Keywords are written escaped in the index and on the pages. For example, "<=" must be searched
  // for as "&lt;=".
  std::string out;
  for (char ch : s) {
    if (ch == '<')
      out += "&lt;";
    else if (ch == '>')
      out += "&gt;";
    else if (ch == '&')
      out += "&amp;";
    else
      out += ch;
  }
  return out;
}

// The project file must name the contents, the index and the default topic, and must list at least
// ten pages. Each listed page is read, and it counts only if it has a title and a closing html
// tag.
TEST(HelpBook, ProjectNamesItsContentsIndexAndExistingPages) {
  const std::string hhp = ReadFile(HelpDir() + "help.hhp");
  ASSERT_FALSE(hhp.empty());
  EXPECT_NE(hhp.find("Contents file=help.hhc"), std::string::npos);
  EXPECT_NE(hhp.find("Index file=help.hhk"), std::string::npos);
  EXPECT_NE(hhp.find("Default topic=index.html"), std::string::npos);
  const std::set<std::string> pages = ProjectPages();
  EXPECT_GE(pages.size(), 10u);
  for (const std::string& page : pages) {
    const std::string html = ReadFile(HelpDir() + page);
    EXPECT_NE(html.find("<title>"), std::string::npos) << page << " is missing or has no title";
    EXPECT_NE(html.find("</html>"), std::string::npos) << page;
  }
}

TEST(HelpBook, EveryLinkLeadsToAPageOfTheBook) {
  const std::set<std::string> pages = ProjectPages();
  // Both patterns stop at '"' or '#', so anchors are dropped. "weapons.html#mines" is checked as
  // "weapons.html", and "#top" yields an empty target.
  const std::regex local("<param name=\"Local\" value=\"([^\"#]*)");
  const std::regex href("href=\"([^\"#]*)");
  // The contents and index link through Local params; the pages themselves link through href.
  for (const char* sitemap : {"help.hhc", "help.hhk"}) {
    const std::string text = ReadFile(HelpDir() + sitemap);
    int links = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), local), end; it != end; ++it, ++links)
      EXPECT_EQ(pages.count((*it)[1].str()), 1u) << sitemap << " links to " << (*it)[1].str();
    // Requiring more than ten links guards against a pattern that silently matches nothing.
    EXPECT_GT(links, 10) << sitemap;
  }
  for (const std::string& page : pages) {
    const std::string text = ReadFile(HelpDir() + page);
    for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
      const std::string target = (*it)[1].str();
      if (target.empty()) continue;  // a link within the page
      EXPECT_EQ(pages.count(target), 1u) << page << " links to " << target;
    }
  }
}

// The debugger's page names every key of its window and every command of
// gantrex-cli debug.
TEST(HelpBook, DebuggerPageNamesItsKeysAndCommands) {
  // Searching the plain text lets "Arena > Use Debugger" match a page that writes "&gt;", and lets
  // a phrase match across tags.
  const std::string page = PlainText(ReadFile(HelpDir() + "debugger.html"));
  for (const char* word : {"Arena > Use Debugger", "F5", "F10", "F11", "Shift+F5", "Shift+F10", "Shift+F11",
                           "step", "chronon", "continue", "back", "back-chronon", "break LINE", "delete LINE",
                           "stack", "print NAME", "quit", "gantrex-cli help debug", "heat margin"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

// "Why did my robot die?" shows the tools that answer it, with their output
// as the tool prints it.
TEST(HelpBook, WhyDidMyRobotDiePageShowsTheTools) {
  const std::string page = PlainText(ReadFile(HelpDir() + "whydied.html"));
  for (const char* word : {"--events", "event CHRONON KIND ROBOT", "battle_events", "killed", "wall", "error",
                           "energy", "at line 2 column 5: pull", "compile --listing", "--profile",
                           "ran out of instructions", "Arena > Show Battle Log", "All robots"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

TEST(HelpBook, EveryKeywordIsIndexedAndExplained) {
  const std::string index = ReadFile(HelpDir() + "help.hhk");
  const std::string operators = ReadFile(HelpDir() + "operators.html");
  const std::string registers = ReadFile(HelpDir() + "registers.html");
  int keywords = 0;
  // Rows without a name are skipped. Each named keyword needs an index entry of the form "name
  // (register)" or "name (operator)". For example, "<" must appear as value="&lt; (operator)".
  for (const SYMBOL& row : Symbols) {
    if (row.name == nullptr) continue;
    ++keywords;
    const std::string name = row.name;
    const bool isRegister = bytecode::IsRegister(row.value);
    const std::string entry = Escape(name) + (isRegister ? " (register)" : " (operator)");
    EXPECT_NE(index.find("value=\"" + entry + "\""), std::string::npos) << "no index entry " << entry;
    // END is still required in the index, because that check comes before this skip.
    if (name == "END") continue;  // written by the compiler only; the operator page explains it in prose
    const std::string& page = isRegister ? registers : operators;
    EXPECT_NE(page.find("<code>" + Escape(name) + "</code>"), std::string::npos)
        << name << " is not explained on the " << (isRegister ? "register" : "operator") << " page";
  }
  // Pins the number of named keywords, so adding or removing one requires updating this count and
  // the book.
  EXPECT_EQ(keywords, 154);
}

// The call tips' table says, row for row, what the operator and register
// pages say, and explains every keyword.
TEST(HelpBook, WordHelpIsThePagesTables) {
  // One storage serves both pages, so the rows of both stay valid while they are compared.
  std::vector<std::string> storage;
  std::vector<WordHelp> rows = PageRows(ReadFile(HelpDir() + "operators.html"), &storage);
  std::vector<WordHelp> registers = PageRows(ReadFile(HelpDir() + "registers.html"), &storage);
  rows.insert(rows.end(), registers.begin(), registers.end());
  // The word help must list the operator page's rows first, then the register page's rows, in page
  // order.
  ASSERT_EQ(kWordHelpCount, rows.size()) << "the word help has a row for every row of the two pages' tables";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_STREQ(kWordHelp[i].keywords, rows[i].keywords) << "row " << i;
    EXPECT_STREQ(kWordHelp[i].stack, rows[i].stack) << rows[i].keywords;
    EXPECT_STREQ(kWordHelp[i].meaning, rows[i].meaning) << rows[i].keywords;
  }
  for (const SYMBOL& row : Symbols) {
    // Every keyword except END needs a call tip. Only operators must have a non-empty stack text.
    if (row.name == nullptr || std::string(row.name) == "END") continue;
    const WordHelp* help = FindWordHelp(row.name);
    EXPECT_NE(help, nullptr) << row.name << " has no call tip";
    if (help != nullptr && !bytecode::IsRegister(row.value)) {
      EXPECT_STRNE(help->stack, "") << row.name;
    }
  }
}

TEST(HelpBook, WordHelpTipIsTheStackAndTheFirstSentence) {
  // A tip is the keyword, two spaces and its stack, then a newline and the first sentence. A
  // register with no stack, like aim', has the keyword alone on the first line.
  EXPECT_EQ(WordHelpTip("DUP"), "dup  a \u2192 a a\ncopy the top word");
  EXPECT_EQ(
      WordHelpTip("aim'"),
      "aim'\nread: the turret's direction, 0 to 359; write: turns the turret (any\nvalue is brought into "
      "0 to 359); weapons fire along it");
  // Only the first sentence, in lines of at most the width.
  const std::string tip = WordHelpTip("print", 30);
  // A width of 30 wraps the sentence at spaces into lines of at most that width.
  EXPECT_EQ(tip, "print  v \u2192 v\nshow v in a message box (the\nbattle waits); v stays on the\nstack.");
  // A word that is not a keyword, such as an unknown name or a label ending in ':', gets no tip.
  EXPECT_EQ(WordHelpTip("nosuchword"), "");
  EXPECT_EQ(WordHelpTip("main:"), "");
}

// mul * A / div as the book writes it.
std::string AmountText(const MunitionRule& rule) {
  // The text stays in HTML form because it is compared with the raw page. For example, damageMul 2
  // and damageDiv 3 give "2 &times; A / 3", while 1 and 1 give "A".
  std::string text = rule.damageMul == 1 ? "A" : std::to_string(rule.damageMul) + " &times; A";
  if (rule.damageDiv != 1) text += " / " + std::to_string(rule.damageDiv);
  return text;
}

// The speed and effect columns of the weapons table, from the rules.
std::string SpeedText(const MunitionRule& rule) {
  switch (rule.speedRule) {
    case SpeedRule::kFixed:
      // A fixed speed of 0 with a non-zero growth is shown as "ring"; any other fixed speed is
      // shown as its number.
      return rule.speed == 0 && rule.growth != 0 ? "ring" : std::to_string(rule.speed);
    case SpeedRule::kLaserReach:
      return "instant";
    case SpeedRule::kEnergy:
      return "A";
  }
  // Reached only for a speed rule that none of the cases above name.
  return "?";
}

std::string EffectText(const MunitionRule& rule) {
  // A grenade hits through the explosion it becomes.
  if (rule.shape == HitShape::kFuse) return AmountText(kMunitionRules[MUNITION_EXPLOSION]) + " damage";
  switch (rule.effect) {
    case HitEffect::kDamage:
      return AmountText(rule) + " damage";
    case HitEffect::kGlue:
      return "glued for " + AmountText(rule) + " chronons";
    case HitEffect::kPaint:
      return "blind for " + AmountText(rule) + " chronons";
    case HitEffect::kFeedback:
      return "up to " + AmountText(rule);
    case HitEffect::kNothing:
      return "none";
    default:
      return "?";
  }
}

TEST(HelpBook, WeaponTablesFollowTheRules) {
  const std::string page = ReadFile(HelpDir() + "weapons.html");
  int rows = 0;
  for (const MunitionRule& rule : kMunitionRules) {
    // Rules with no register keyword have no row on the page.
    if (rule.reg == nullptr) continue;
    const std::string start = "<tr><td><code>" + std::string(rule.reg) + "</code></td>";
    const std::size_t at = page.find(start);
    if (at == std::string::npos) continue;  // weapons the 1000 rules do not sell
    ++rows;
    // The row runs from its first cell to the next "</tr>", so each search below stays within that
    // one row.
    const std::string row = page.substr(at, page.find("</tr>", at) - at);
    EXPECT_NE(row.find("<td>" + SpeedText(rule) + "</td>"), std::string::npos)
        << rule.reg << " speed: " << row;
    // Only the start of the effect cell is matched, so the page may add further text after the
    // rule's wording.
    EXPECT_NE(row.find("<td>" + EffectText(rule)), std::string::npos) << rule.reg << " effect: " << row;
  }
  EXPECT_EQ(rows, 10);  // the weapons the 1000 rules sell
  // Numbers the notes quote.
  const MunitionRule& mine = kMunitionRules[MUNITION_MINE];
  const MunitionRule& blast = kMunitionRules[MUNITION_EXPLOSION];
  const MunitionRule& flame = kMunitionRules[MUNITION_FLAME];
  // Each note must quote these numbers as the rules hold them. A change to a rule therefore
  // requires the page's prose to change with it.
  for (const std::string& fact :
       {"Arms after " + std::to_string(mine.arming) + " chronons",
        "closer than " + std::to_string(mine.radius + kRobotRadius) + " units",
        "turns " + std::to_string(kMunitionRules[MUNITION_MISSILE].turnRate) + " degrees",
        "grows " + std::to_string(flame.growth) + " units per chronon from the robot for " +
            std::to_string(flame.lifetime),
        "within " + std::to_string(blast.blastReach) + " units",
        "Costs only " + std::to_string(kMunitionRules[MUNITION_REFLECTOR].fixedCost) + " energy",
        "stunner</code>, which stop a robot for " + AmountText(kMunitionRules[MUNITION_STUNNER])})
    EXPECT_NE(page.find(fact), std::string::npos) << fact;
  // Every armour kind after ARMOR_NONE needs a row giving its keyword and then its number a.
  for (Word a = ARMOR_NONE + 1; a < kArmorKinds; ++a)
    EXPECT_NE(page.find("<tr><td>" + std::string(kArmorRules[a].keyword) + "</td><td>" + std::to_string(a) +
                        "</td>"),
              std::string::npos)
        << kArmorRules[a].keyword;
}

}  // namespace
