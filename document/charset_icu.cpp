#include "document/charset.h"

#ifdef QUENBROOK_NO_ICU

std::unique_ptr<CharsetConverter> OpenIcuCharset(const std::string&) { return nullptr; }

#else

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace {

class IcuCharset : public CharsetConverter {
public:
    explicit IcuCharset(UConverter* converter) : converter_(converter) {}
    ~IcuCharset() override { ucnv_close(converter_); }
    IcuCharset(const IcuCharset&) = delete;
    IcuCharset& operator=(const IcuCharset&) = delete;

    bool decode(std::string_view bytes, std::u16string& out) override
    {
        ucnv_resetToUnicode(converter_);
        const char* source = bytes.data();
        const char* const sourceEnd = source + bytes.size();
        UErrorCode error = U_ZERO_ERROR;
        do {
            const std::size_t start = out.size();
            out.resize(start + bytes.size() + 16);
            UChar* target = reinterpret_cast<UChar*>(out.data() + start);
            UChar* const targetEnd = reinterpret_cast<UChar*>(out.data() + out.size());
            error = U_ZERO_ERROR;
            ucnv_toUnicode(converter_, &target, targetEnd, &source, sourceEnd, nullptr, true, &error);
            out.resize(static_cast<std::size_t>(reinterpret_cast<char16_t*>(target) - out.data()));
        } while (error == U_BUFFER_OVERFLOW_ERROR);
        return U_SUCCESS(error);
    }

    std::optional<std::size_t> encode(std::u16string_view text, std::string& out) override
    {
        ucnv_resetFromUnicode(converter_);
        const UChar* const begin = reinterpret_cast<const UChar*>(text.data());
        const UChar* source = begin;
        const UChar* const sourceEnd = source + text.size();
        UErrorCode error = U_ZERO_ERROR;
        do {
            const std::size_t start = out.size();
            out.resize(start + 2 * text.size() + 16);
            char* target = out.data() + start;
            error = U_ZERO_ERROR;
            ucnv_fromUnicode(converter_, &target, out.data() + out.size(), &source, sourceEnd, nullptr, true, &error);
            out.resize(static_cast<std::size_t>(target - out.data()));
        } while (error == U_BUFFER_OVERFLOW_ERROR);
        if (U_SUCCESS(error))
            return std::nullopt;
        // The source stands just past the character that stopped the conversion.
        UChar invalid[8];
        int8_t length = sizeof invalid / sizeof invalid[0];
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(converter_, invalid, &length, &ignored);
        return static_cast<std::size_t>(source - begin) - static_cast<std::size_t>(U_SUCCESS(ignored) ? length : 1);
    }

private:
    UConverter* converter_;
};

}  // namespace

std::unique_ptr<CharsetConverter> OpenIcuCharset(const std::string& name)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &error);
    if (U_FAILURE(error))
        return nullptr;
    // Strict both ways: no substitute character, and no fallback mapping that would not read back.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    ucnv_setFallback(converter, false);
    if (U_FAILURE(error)) {
        ucnv_close(converter);
        return nullptr;
    }
    return std::make_unique<IcuCharset>(converter);
}

#endif
