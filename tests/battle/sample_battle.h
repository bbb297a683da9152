// Six sample robots (tests/data/battle/*.txt) with hardware for every weapon
// they use: a busy battle for the determinism and allocation tests.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/language/compiler.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/paths.h"

inline const char* const kSampleRobots[] = {"gunner",    "wanderer",  "laserbot",
                                            "minelayer", "grenadier", "jumper"};

inline HARDWARE ArmedHardware() {
  HARDWARE hw = TestHardware(150, 40, 150, 30);
  hw.bullets = hw.lasers = hw.mines = hw.missiles = hw.grenades = hw.flamethrower = true;
  return hw;
}

inline std::vector<Word> CompileSample(const std::string& name) {
  std::ifstream in(TestData("battle/" + name + ".txt"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::unique_ptr<CodeBlock> block = CompileRobot(text.str().c_str(), false);
  EXPECT_NE(block, nullptr) << name;
  return block != nullptr ? block->code : std::vector<Word>{bytecode::kEnd};
}

// One line per robot: x y aim damage energy shield speedx speedy.
inline std::string TraceLine(CPU& cpu) {
  std::string line;
  for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
    line += std::to_string(cpu.GetVariable(bytecode::RegisterWord(reg))) + " ";
  return line;
}
