#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// JSON strings hold UTF-8, but a path may hold any bytes. A path that is valid
// UTF-8 is written as a string; any other is written as {"hex": "<its bytes in hex>"},
// which no string can be mistaken for.
nlohmann::json PathJson(const std::string& path);
// Appends PathJson(path) as the JSON writer writes it, without building the value: a
// run's journal gets a line for every file it writes.
void AppendPathJson(std::string& out, const std::string& path);
// Appends text as the JSON writer writes a string; false, with nothing appended, when
// text is not valid UTF-8, which the writer refuses.
bool AppendJsonString(std::string& out, std::string_view text);
// The path back from either form; none for anything else.
std::optional<std::string> PathFromJson(const nlohmann::json& value);
