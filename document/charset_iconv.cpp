#include "document/charset.h"

#ifdef _WIN32

std::unique_ptr<CharsetConverter> OpenIconvCharset(const std::string&) { return nullptr; }

#else

#include <cerrno>
#include <iconv.h>

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);  // iconv_open's failure

// The C library's iconv, for an encoding the ICU data at hand lacks.
class IconvCharset : public CharsetConverter {
public:
    IconvCharset(iconv_t toUtf16, iconv_t fromUtf16) : toUtf16_(toUtf16), fromUtf16_(fromUtf16) {}
    ~IconvCharset() override
    {
        iconv_close(toUtf16_);
        iconv_close(fromUtf16_);
    }
    IconvCharset(const IconvCharset&) = delete;
    IconvCharset& operator=(const IconvCharset&) = delete;

    bool decode(std::string_view bytes, std::u16string& out) override
    {
        std::string wide;
        std::size_t stopped = 0;
        if (!Convert(toUtf16_, bytes, 4 * bytes.size() + 16, wide, stopped))
            return false;
        const std::size_t start = out.size();
        out.resize(start + wide.size() / 2);
        for (std::size_t i = 0; i < wide.size() / 2; ++i)
            out[start + i] = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                                   static_cast<unsigned char>(wide[2 * i + 1]) << 8);
        return true;
    }

    std::optional<std::size_t> encode(std::u16string_view text, std::string& out) override
    {
        std::string wide(2 * text.size(), '\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            wide[2 * i] = static_cast<char>(text[i] & 0xFF);
            wide[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
        std::size_t stopped = 0;
        if (Convert(fromUtf16_, wide, 4 * text.size() + 16, out, stopped))
            return std::nullopt;
        return stopped / 2;
    }

private:
    // Converts all of in, appending to out; on failure, stopped is where in it stopped.
    static bool Convert(iconv_t conversion, std::string_view in, std::size_t room, std::string& out,
                        std::size_t& stopped)
    {
        iconv(conversion, nullptr, nullptr, nullptr, nullptr);
        const std::size_t start = out.size();
        out.resize(start + room);
        char* inPointer = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPointer = out.data() + start;
        std::size_t outLeft = room;
        const std::size_t result = iconv(conversion, &inPointer, &inLeft, &outPointer, &outLeft);
        stopped = in.size() - inLeft;
        // A converter that holds a character back for a combining mark that may follow gives it now.
        const bool flushed = result != static_cast<std::size_t>(-1) &&
                             iconv(conversion, nullptr, nullptr, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
        out.resize(static_cast<std::size_t>(outPointer - out.data()));
        return flushed && inLeft == 0;
    }

    iconv_t toUtf16_;
    iconv_t fromUtf16_;
};

}  // namespace

std::unique_ptr<CharsetConverter> OpenIconvCharset(const std::string& name)
{
    const iconv_t toUtf16 = iconv_open("UTF-16LE", name.c_str());
    if (toUtf16 == kNoConversion)
        return nullptr;
    const iconv_t fromUtf16 = iconv_open(name.c_str(), "UTF-16LE");
    if (fromUtf16 == kNoConversion) {
        iconv_close(toUtf16);
        return nullptr;
    }
    return std::make_unique<IconvCharset>(toUtf16, fromUtf16);
}

#endif
