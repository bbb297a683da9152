// The --json outputs are built as nlohmann::json values and written in the
// tool's one layout: one line per value here, with ", " between members and
// elements and ": " after a key, as {"slot": 0, "name": "Castor"}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;  // members keep the order they were added in

// value on one line. Strings are escaped as JSON requires; bytes that are not
// UTF-8 (a robot name may hold any byte) become U+FFFD, so the output is
// always valid JSON.
std::string JsonLine(const Json& value);
