// The --json outputs are built as nlohmann::json values and written in the
// tool's one layout: the object's members one per line, a list member's
// elements one per line, and each element on one line, with ", " between
// members and elements and ": " after a key:
//   {
//     "seed": 42,
//     "robots": [
//       {"slot": 0, "name": "Castor"},
//       {"slot": 1, "name": "Pollux"}
//     ],
//     "trace": []
//   }
#pragma once

#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;  // members keep the order they were added in

// value on one line. Strings are escaped as JSON requires; bytes that are not
// UTF-8 (a robot name may hold any byte) become U+FFFD, so the output is
// always valid JSON.
std::string JsonLine(const Json& value);

// The whole object in the layout above, with a final newline.
std::string JsonDocument(const Json& object);
