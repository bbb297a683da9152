/*
 * Serialises ordered_json values into the tool's fixed layout by hand. JsonLine renders any value
 * on one line by recursion, and JsonDocument puts only the top-level members, and the elements of
 * non-empty arrays, on lines of their own.
 */
#include "cli/json_layout.h"

std::string JsonLine(const Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      out += first ? "" : ", ";
      first = false;
      out += JsonLine(Json(it.key())) + ": " + JsonLine(it.value());
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + JsonLine(value[i]);
    return out + "]";
  }
  // Scalars use the compact dump with the replace handler, so invalid UTF-8 becomes U+FFFD instead
  // of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonDocument(const Json& object) {
  std::string out = "{";
  bool firstMember = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    out += firstMember ? "\n  " : ",\n  ";
    firstMember = false;
    out += JsonLine(Json(it.key())) + ": ";
    const Json& value = it.value();
    if (!value.is_array() || value.empty()) {
      out += JsonLine(value);
      continue;
    }
    out += "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ",\n    " : "\n    ") + JsonLine(value[i]);
    out += "\n  ]";
  }
  // An object with no members comes out as "{}" and a newline.
  return out + (firstMember ? "}\n" : "\n}\n");
}
