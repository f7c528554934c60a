#ifndef QUENBROOK_NO_PCRE2

#include "core/preserve_case.h"

#include "core/case_change.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace {

// Simple one-to-one mappings decide: a letter is a capital when it has a small
// partner, small when it has a capital one; a title-case letter (ǅ) has both.
bool isCapital(UChar32 c)
{
    return u_tolower(c) != c;
}
bool isSmall(UChar32 c)
{
    return u_toupper(c) != c && !u_istitle(c);
}

template <typename Visit>
void forEachCodePoint(std::u16string_view text, Visit visit)
{
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = text[i];
        std::size_t length = 1;
        if (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(text[i], text[i + 1]);
            length = 2;
        }
        if (!visit(c, i, length))
            return;
        i += length;
    }
}

class PreserveCaseMatcher final : public Matcher {
public:
    explicit PreserveCaseMatcher(std::unique_ptr<Matcher> inner) : inner_(std::move(inner)) {}

    std::optional<MatchSpan> find(std::u16string_view line, std::size_t from) override
    {
        std::optional<MatchSpan> match = inner_->find(line, from);
        if (match)
            last_ = *match;
        return match;
    }

    void appendReplacement(std::u16string_view line, std::u16string_view replacement, std::u16string& out) override
    {
        const CaseShape shape = ShapeOf(line.substr(last_.begin, last_.end - last_.begin));
        if (shape == CaseShape::Mixed) {
            inner_->appendReplacement(line, replacement, out);
            return;
        }
        expanded_.clear();
        inner_->appendReplacement(line, replacement, expanded_);
        out.append(InShape(expanded_, shape));
    }

private:
    std::unique_ptr<Matcher> inner_;
    MatchSpan last_;
    std::u16string expanded_;
};

}  // namespace

CaseShape ShapeOf(std::u16string_view matched)
{
    bool anyCapital = false, anySmall = false, first = true, capitalFirst = false, capitalLater = false;
    forEachCodePoint(matched, [&](UChar32 c, std::size_t, std::size_t) {
        const bool capital = isCapital(c);
        const bool small = isSmall(c);
        if (!capital && !small)
            return true;
        if (first)
            capitalFirst = capital;
        else if (capital)
            capitalLater = true;
        anyCapital = anyCapital || capital;
        anySmall = anySmall || small || u_istitle(c);
        first = false;
        return true;
    });
    if (!anyCapital && anySmall)
        return CaseShape::Lower;
    if (anyCapital && !anySmall)
        return CaseShape::Upper;
    if (capitalFirst && !capitalLater)
        return CaseShape::Capitalised;
    return CaseShape::Mixed;
}

std::u16string InShape(std::u16string_view text, CaseShape shape)
{
    switch (shape) {
    case CaseShape::Lower: return ChangeCase(text, CaseChange::Lower);
    case CaseShape::Upper: return ChangeCase(text, CaseChange::Upper);
    case CaseShape::Mixed: return std::u16string(text);
    case CaseShape::Capitalised: break;
    }
    std::u16string lowered = ChangeCase(text, CaseChange::Lower);
    std::size_t at = lowered.size(), length = 0;
    forEachCodePoint(lowered, [&](UChar32 c, std::size_t i, std::size_t n) {
        if (!u_hasBinaryProperty(c, UCHAR_CASED))
            return true;
        at = i;
        length = n;
        return false;
    });
    if (at < lowered.size())
        lowered.replace(at, length, ChangeCase(std::u16string_view(lowered).substr(at, length), CaseChange::TitleFirst));
    return lowered;
}

std::unique_ptr<Matcher> NewPreserveCaseMatcher(std::unique_ptr<Matcher> inner)
{
    return std::make_unique<PreserveCaseMatcher>(std::move(inner));
}

#endif
