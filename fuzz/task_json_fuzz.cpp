// Any text given as a task file is read or refused: nothing else is thrown, and a
// refusal names a key the text holds, or says the text is not one JSON object.

#include "platform/printable_text.h"
#include "taskfile/task_json.h"
#include "taskfile/task_file_error.h"
#include "fuzz/fuzz_check.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A long key is named by its start only.
bool NamesAKeyOf(const nlohmann::json& document, const std::string& message)
{
    for (const auto& item : document.items()) {
        for (const std::string& key : {item.key(), CutForEcho(item.key())})
            if (message.find('"' + key + '"') != std::string::npos ||
                message.find(nlohmann::json(key).dump()) != std::string::npos)
                return true;
    }
    return false;
}

void CheckRefusal(const std::string& text, const std::string& message)
{
    if (!nlohmann::json::accept(text)) {
        // The parser also rejects a number past a double, which is refused naming its key.
        const bool numberOutOfRange = message.find("the number is out of range") != std::string::npos;
        Require(message.rfind("the task file is not valid JSON", 0) == 0 || numberOutOfRange,
                "text that is not JSON is refused as such");
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(text);
    if (!document.is_object()) {
        Require(message == "the task file must hold one JSON object", "JSON that is not an object is refused as such");
        return;
    }
    Require(NamesAKeyOf(document, message), "a refused task names one of its keys");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ReadTaskJson(text, "/backups");
    } catch (const TaskFileError& refusal) {
        CheckRefusal(text, refusal.what());
    }
    return 0;
}
