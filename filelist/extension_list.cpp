#include "filelist/extension_list.h"

namespace {

bool isTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// One pass in place of the box's remove and replace steps: each character maps
// to nothing, to itself, or to a replacement.
std::string rewrite(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        switch (c) {
        case ' ':
        case '*':
        case '.':
            break;
        case ';':
        case ',':
            out += ",.";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

CleanedExtensionList CleanExtensionList(std::string_view typed)
{
    std::string text = rewrite(trim(typed));
    if (text.empty())
        return {std::string(), kNoExtensionMessage};
    return {"." + text, std::string()};
}
