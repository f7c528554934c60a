#ifndef QUENBROOK_NO_PCRE2

#include "core/case_change.h"

#include <algorithm>

#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/utf16.h>

namespace {

// ICU lowers a capital sigma by the letters around it (Final_Sigma) even in the
// root locale; perl's lc does not, so this one letter is lowered on its own.
constexpr char16_t kCapitalSigma = 0x03A3;

// The first character titled as it is, the rest untouched, with no word breaks.
constexpr uint32_t kTitleFirstOnly =
    U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT;

char16_t asciiChanged(char16_t unit, bool toUpper)
{
    if (toUpper)
        return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
}

int32_t icuChange(std::u16string_view text, CaseChange change, char16_t* dest, int32_t capacity, UErrorCode& error)
{
    const auto* source = text.data();
    const auto length = static_cast<int32_t>(text.size());
    switch (change) {
    case CaseChange::Upper:
        return icu::CaseMap::toUpper("", 0, source, length, dest, capacity, nullptr, error);
    case CaseChange::TitleFirst:
        return icu::CaseMap::toTitle("", kTitleFirstOnly, nullptr, source, length, dest, capacity, nullptr, error);
    case CaseChange::Lower:
    case CaseChange::LowerFirst:
        break;
    }
    return icu::CaseMap::toLower("", 0, source, length, dest, capacity, nullptr, error);
}

// Appends ICU's mapping of text. A character maps to at most three, so three
// units for each is room enough; a larger answer is still taken on a second try.
void appendIcuChanged(std::u16string_view text, CaseChange change, std::u16string& out)
{
    const std::size_t at = out.size();
    std::size_t room = text.size() * 3;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.resize(at + room);
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = icuChange(text, change, out.data() + at, static_cast<int32_t>(room), error);
        if (U_SUCCESS(error)) {
            out.resize(at + static_cast<std::size_t>(length));
            return;
        }
        if (error != U_BUFFER_OVERFLOW_ERROR)
            break;
        room = static_cast<std::size_t>(length);
    }
    // ICU fails only without memory; the text then stays as it was.
    out.resize(at);
    out.append(text);
}

void appendWholeChanged(std::u16string_view text, bool toUpper, std::u16string& out)
{
    const CaseChange change = toUpper ? CaseChange::Upper : CaseChange::Lower;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < 0x80) {
            out += asciiChanged(text[i], toUpper);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (toUpper || text[i] != kCapitalSigma) {
            while (end < text.size() && text[end] >= 0x80 && (toUpper || text[end] != kCapitalSigma))
                ++end;
        }
        appendIcuChanged(text.substr(i, end - i), change, out);
        i = end;
    }
}

std::size_t firstCharacterLength(std::u16string_view text)
{
    return text.size() > 1 && U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1]) ? 2 : 1;
}

bool changesFirstOnly(CaseChange change)
{
    return change == CaseChange::TitleFirst || change == CaseChange::LowerFirst;
}

}  // namespace

std::u16string ChangeCase(std::u16string_view text, CaseChange change)
{
    std::u16string out;
    out.reserve(text.size());
    if (!changesFirstOnly(change)) {
        appendWholeChanged(text, change == CaseChange::Upper, out);
        return out;
    }
    if (text.empty())
        return out;
    const std::size_t first = firstCharacterLength(text);
    if (text[0] < 0x80)
        out += asciiChanged(text[0], change == CaseChange::TitleFirst);
    else
        appendIcuChanged(text.substr(0, first), change, out);
    out.append(text.substr(first));
    return out;
}

void ChangeCaseFrom(std::u16string& text, std::size_t from, CaseChange change)
{
    if (from >= text.size())
        return;
    const std::u16string_view view(text);
    if (changesFirstOnly(change)) {
        if (text[from] < 0x80) {
            text[from] = asciiChanged(text[from], change == CaseChange::TitleFirst);
            return;
        }
        const std::size_t first = firstCharacterLength(view.substr(from));
        text.replace(from, first, ChangeCase(view.substr(from, first), change));
        return;
    }
    // ASCII is changed where it stands; the rest from the first other character.
    std::size_t i = from;
    for (; i < text.size() && text[i] < 0x80; ++i)
        text[i] = asciiChanged(text[i], change == CaseChange::Upper);
    if (i < text.size())
        text.replace(i, std::u16string::npos, ChangeCase(view.substr(i), change));
}

void CaseEscapes::apply(CaseEscape escape)
{
    switch (escape) {
    case CaseEscape::UpperRest:
    case CaseEscape::LowerRest: {
        // \U and \L do not nest: one ends the other, and what opened inside it.
        const auto reachesRest = [](const Open& open) { return !changesFirstOnly(open.change); };
        if (std::find_if(open_.begin(), open_.end(), reachesRest) != open_.end()) {
            while (lastIsFirstLetter())
                closeLast();
            closeLast();
        }
        open_.push_back({escape == CaseEscape::UpperRest ? CaseChange::Upper : CaseChange::Lower, out_.size()});
        return;
    }
    case CaseEscape::TitleNext:
        open_.push_back({CaseChange::TitleFirst, out_.size()});
        return;
    case CaseEscape::LowerNext:
        open_.push_back({CaseChange::LowerFirst, out_.size()});
        return;
    case CaseEscape::End:
        // \E ends the \u and \l open last and the \U or \L they stand in.
        while (lastIsFirstLetter())
            closeLast();
        if (!open_.empty())
            closeLast();
        return;
    }
}

void CaseEscapes::finish()
{
    while (!open_.empty())
        closeLast();
}

void CaseEscapes::closeLast()
{
    const Open last = open_.back();
    open_.pop_back();
    ChangeCaseFrom(out_, last.from, last.change);
}

bool CaseEscapes::lastIsFirstLetter() const
{
    return !open_.empty() && changesFirstOnly(open_.back().change);
}

#endif
