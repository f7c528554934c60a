#pragma once

#include "core/replacement_template.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A change of case as perl's uc, lc, ucfirst and lcfirst make it.
enum class CaseChange { Upper, Lower, TitleFirst, LowerFirst };

// text with change applied: Unicode's full mappings (ß to SS, İ to i̇, ǆ to ǅ as
// a first letter) of the root locale, without context rules, so a capital sigma
// lowers to σ wherever it stands. ASCII is mapped without calling ICU.
std::u16string ChangeCase(std::u16string_view text, CaseChange change);

// The same change made in place to text from from on.
void ChangeCaseFrom(std::u16string& text, std::size_t from, CaseChange change);

// The case escapes of one replacement applied, as perl nests them, to the text
// appended to out between them: \U and \L reach to \E or to the next \U or \L,
// \u and \l change the first character of all that follows up to \E. A change
// is made when it closes, over all it spans, so \u\L is ucfirst(lc(...)).
class CaseEscapes {
public:
    explicit CaseEscapes(std::u16string& out) : out_(out) {}
    void apply(CaseEscape escape);
    // Closes what is still open; out is complete after it.
    void finish();

private:
    struct Open {
        CaseChange change;
        std::size_t from;
    };
    void closeLast();
    bool lastIsFirstLetter() const;

    std::u16string& out_;
    std::vector<Open> open_;
};
