#pragma once

#include <string>

// tests/data in the source tree, and the built command-line tool.
inline std::string TestData(const std::string& name) { return std::string(GX_TEST_DATA) + "/" + name; }
inline std::string SourceDir() { return GX_SOURCE_DIR; }
inline std::string CliPath() { return GX_CLI_PATH; }
