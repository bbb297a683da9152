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

#include "core/arena/munitionrules.h"
#include "core/documents/armor.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "tests/support/cli_run.h"
#include "tests/support/paths.h"

namespace {

std::string HelpDir() { return SourceDir() + "/ui/resources/help/"; }

// The pages named in the [FILES] section of help.hhp.
std::set<std::string> ProjectPages() {
  std::istringstream in(ReadFile(HelpDir() + "help.hhp"));
  std::set<std::string> pages;
  std::string line;
  bool files = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[') {
      files = line == "[FILES]";
      continue;
    }
    if (files) pages.insert(line);
  }
  return pages;
}

// HTML escapes of the characters that keywords use.
std::string Escape(const std::string& s) {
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
  const std::regex local("<param name=\"Local\" value=\"([^\"#]*)");
  const std::regex href("href=\"([^\"#]*)");
  for (const char* sitemap : {"help.hhc", "help.hhk"}) {
    const std::string text = ReadFile(HelpDir() + sitemap);
    int links = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), local), end; it != end; ++it, ++links)
      EXPECT_EQ(pages.count((*it)[1].str()), 1u) << sitemap << " links to " << (*it)[1].str();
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

TEST(HelpBook, EveryKeywordIsIndexedAndExplained) {
  const std::string index = ReadFile(HelpDir() + "help.hhk");
  const std::string operators = ReadFile(HelpDir() + "operators.html");
  const std::string registers = ReadFile(HelpDir() + "registers.html");
  int keywords = 0;
  for (const SYMBOL& row : Symbols) {
    if (row.name == nullptr) continue;
    ++keywords;
    const std::string name = row.name;
    const bool isRegister = bytecode::IsRegister(row.value);
    const std::string entry = Escape(name) + (isRegister ? " (register)" : " (operator)");
    EXPECT_NE(index.find("value=\"" + entry + "\""), std::string::npos) << "no index entry " << entry;
    if (name == "END") continue;  // written by the compiler only; the operator page explains it in prose
    const std::string& page = isRegister ? registers : operators;
    EXPECT_NE(page.find("<code>" + Escape(name) + "</code>"), std::string::npos)
        << name << " is not explained on the " << (isRegister ? "register" : "operator") << " page";
  }
  EXPECT_EQ(keywords, 154);
}

// mul * A / div as the book writes it.
std::string AmountText(const MunitionRule& rule) {
  std::string text = rule.damageMul == 1 ? "A" : std::to_string(rule.damageMul) + " &times; A";
  if (rule.damageDiv != 1) text += " / " + std::to_string(rule.damageDiv);
  return text;
}

// The speed and effect columns of the weapons table, from the rules.
std::string SpeedText(const MunitionRule& rule) {
  switch (rule.speedRule) {
    case SpeedRule::kFixed:
      return rule.speed == 0 && rule.growth != 0 ? "ring" : std::to_string(rule.speed);
    case SpeedRule::kLaserReach:
      return "instant";
    case SpeedRule::kEnergy:
      return "A";
  }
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
    if (rule.reg == nullptr) continue;
    const std::string start = "<tr><td><code>" + std::string(rule.reg) + "</code></td>";
    const std::size_t at = page.find(start);
    if (at == std::string::npos) continue;  // weapons the 1000 rules do not sell
    ++rows;
    const std::string row = page.substr(at, page.find("</tr>", at) - at);
    EXPECT_NE(row.find("<td>" + SpeedText(rule) + "</td>"), std::string::npos)
        << rule.reg << " speed: " << row;
    EXPECT_NE(row.find("<td>" + EffectText(rule)), std::string::npos) << rule.reg << " effect: " << row;
  }
  EXPECT_EQ(rows, 10);  // the weapons the 1000 rules sell
  // Numbers the notes quote.
  const MunitionRule& mine = kMunitionRules[MUNITION_MINE];
  const MunitionRule& blast = kMunitionRules[MUNITION_EXPLOSION];
  const MunitionRule& flame = kMunitionRules[MUNITION_FLAME];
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
  for (Word a = ARMOR_NONE + 1; a < kArmorKinds; ++a)
    EXPECT_NE(page.find("<tr><td>" + std::string(kArmorRules[a].keyword) + "</td><td>" + std::to_string(a) +
                        "</td>"),
              std::string::npos)
        << kArmorRules[a].keyword;
}

}  // namespace
