#include "document/charset.h"

#ifndef _WIN32

std::unique_ptr<CharsetConverter> OpenWindowsCharset(const std::string&) { return nullptr; }

#else

#include <windows.h>

#include <climits>
#include <utility>

namespace {

struct CodePageName {
    const char* name;
    UINT codePage;
};

constexpr CodePageName kCodePages[] = {
    {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253},
    {"windows-1254", 1254}, {"windows-1255", 1255}, {"windows-1256", 1256}, {"windows-1257", 1257},
    {"windows-1258", 1258}, {"ISO-8859-1", 28591},  {"ISO-8859-2", 28592},  {"ISO-8859-3", 28593},
    {"ISO-8859-4", 28594},  {"ISO-8859-5", 28595},  {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},
    {"ISO-8859-8", 28598},  {"ISO-8859-9", 28599},  {"ISO-8859-10", 28600}, {"ISO-8859-11", 874},
    {"ISO-8859-13", 28603}, {"ISO-8859-14", 28604}, {"ISO-8859-15", 28605}, {"ISO-8859-16", 28606},
    {"KOI8-R", 20866},      {"KOI8-U", 21866},      {"Shift_JIS", 932},     {"EUC-JP", 20932},
    {"GB18030", 54936},     {"Big5", 950},          {"EUC-KR", 51949},
};

// The system's code-page conversions, where this build has no ICU.
class WindowsCharset : public CharsetConverter {
public:
    explicit WindowsCharset(UINT codePage) : codePage_(codePage) {}

    bool decode(std::string_view bytes, std::u16string& out) override
    {
        if (bytes.empty())
            return true;
        if (bytes.size() > INT_MAX)
            return false;
        const int size = static_cast<int>(bytes.size());
        const int units = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
        if (units <= 0)
            return false;
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(units));
        return MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                   reinterpret_cast<wchar_t*>(out.data() + start), units) == units;
    }

    std::optional<std::size_t> encode(std::u16string_view text, std::string& out) override
    {
        if (text.empty())
            return std::nullopt;
        if (encodes(text, out))
            return std::nullopt;
        // Found one character at a time, which only a failed save pays for.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00;
            std::string ignored;
            if (!encodes(text.substr(i, pair ? 2 : 1), ignored))
                return i;
            i += pair ? 1 : 0;
        }
        return text.size();
    }

private:
    bool encodes(std::u16string_view text, std::string& out) const
    {
        if (text.size() > INT_MAX / 4)
            return false;
        // GB18030 holds every character and takes no flags; the others are told to use no look-alike.
        const bool whole = codePage_ == 54936;
        const DWORD flags = whole ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
        const int units = static_cast<int>(text.size());
        const int size = WideCharToMultiByte(codePage_, flags, wide, units, nullptr, 0, nullptr,
                                             whole ? nullptr : &usedDefault);
        if (size <= 0 || usedDefault)
            return false;
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(size));
        WideCharToMultiByte(codePage_, flags, wide, units, out.data() + start, size, nullptr,
                            whole ? nullptr : &usedDefault);
        return !usedDefault;
    }

    UINT codePage_;
};

}  // namespace

std::unique_ptr<CharsetConverter> OpenWindowsCharset(const std::string& name)
{
    for (const CodePageName& known : kCodePages)
        if (name == known.name && IsValidCodePage(known.codePage))
            return std::make_unique<WindowsCharset>(known.codePage);
    return nullptr;
}

#endif
