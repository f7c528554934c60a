#pragma once

#include "core/matcher.h"

#include <memory>
#include <string>
#include <string_view>

// The case a matched text is written in, as a replacement that keeps it reads it.
// Only letters with case count (a digit or a ß, which has no one-letter capital,
// counts for neither): Lower has no capital, Upper no small letter, Capitalised a
// capital or title-case letter first and only small letters after it.
enum class CaseShape { Lower, Upper, Capitalised, Mixed };

CaseShape ShapeOf(std::u16string_view matched);

// text written in shape, through Unicode's full mappings (ß to SS): Capitalised is
// the text lowered with its first cased letter in title case; Mixed leaves it as typed.
std::u16string InShape(std::u16string_view text, CaseShape shape);

// inner with every replacement written in the shape of the match it replaces.
std::unique_ptr<Matcher> NewPreserveCaseMatcher(std::unique_ptr<Matcher> inner);
