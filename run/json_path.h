#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// JSON strings hold UTF-8, but a path may hold any bytes. A path that is valid
// UTF-8 is written as a string; any other is written as {"hex": "<its bytes in hex>"},
// which no string can be mistaken for.
nlohmann::json PathJson(const std::string& path);
// The path back from either form; none for anything else.
std::optional<std::string> PathFromJson(const nlohmann::json& value);
