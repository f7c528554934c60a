#include "core/matcher.h"

#ifndef QUENBROOK_NO_PCRE2

#include "core/case_change.h"
#include "core/replacement_template.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <vector>

namespace {

// What a compiled matcher's stack starts at; it is given up to its most as it grows.
constexpr std::size_t kJitStackStartBytes = 32 * 1024;

// A letter, a digit or '_': what a whole word must not touch.
constexpr std::u16string_view kWordEdgeBefore = u"(?<![\\p{L}\\p{Nd}_])(?:";
// The group does not capture, so $1 still means the first group of the search text, and it holds
// a|b together between the edges. With them, cat matches in "cat, dog" but not in "cats" or
// "cat_1".
constexpr std::u16string_view kWordEdgeAfter = u")(?![\\p{L}\\p{Nd}_])";

PCRE2_SPTR16 unitsOf(std::u16string_view text)
{
    // Nothing is copied and no closing zero is promised, so the length has to be passed along with
    // the pointer.
    return reinterpret_cast<PCRE2_SPTR16>(text.data());
}

std::string errorText(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message(code, buffer, 256);
    std::string text;
    // A negative length, for an unknown code or a message that does not fit, skips the loop and
    // gives an empty text.
    for (int i = 0; i < length; ++i)
        text += buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?';
    return text;
}

// The literal as a pattern: ASCII punctuation escaped; letters, digits and every other
// character stand for themselves.
std::u16string escapeLiteral(std::u16string_view text)
{
    std::u16string pattern;
    pattern.reserve(text.size() * 2);
    for (char16_t unit : text) {
        // Letters and digits must stay bare, since a backslash would give many of them a meaning,
        // as in \d. So a.b1 becomes a\.b1.
        const bool asciiPunctuation = unit < 0x80 && !(unit >= u'0' && unit <= u'9') &&
                                      !(unit >= u'a' && unit <= u'z') && !(unit >= u'A' && unit <= u'Z') &&
                                      unit > u' ';
        if (asciiPunctuation)
            pattern += u'\\';
        pattern += unit;
    }
    return pattern;
}

// Extended: escapes and ${n:+...:...}; the case escapes outside those never reach the
// engine (expandReplacement).
constexpr uint32_t kSubstituteOptions = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                        PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_UNSET_EMPTY |
                                        PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;

// The match a replacement is expanded for.
struct FoundMatch {
    const pcre2_code_16* code;
    std::u16string_view subject;
    pcre2_match_data_16* data;
    pcre2_match_context_16* context;
};

// Where an expansion stopped: the engine's error and the offset in the replacement.
struct ExpandFailure {
    int code;
    std::size_t offset;
};

// Appends run expanded by the engine; scratch is reused from call to call.
std::optional<ExpandFailure> expandRun(const FoundMatch& match, std::u16string_view run, std::u16string& scratch,
                                       std::u16string& out)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (scratch.size() < run.size() * 2 + 64)
            scratch.resize(run.size() * 2 + 64);
        PCRE2_SIZE length = scratch.size();
        const int rc = pcre2_substitute_16(match.code, unitsOf(match.subject), match.subject.size(), 0,
                                           kSubstituteOptions, match.data, match.context, unitsOf(run), run.size(),
                                           reinterpret_cast<PCRE2_UCHAR16*>(scratch.data()), &length);
        if (rc >= 0) {
            out.append(scratch.data(), length);
            return std::nullopt;
        }
        if (rc != PCRE2_ERROR_NOMEMORY)
            return ExpandFailure{rc, length};
        scratch.resize(length);
    }
    return ExpandFailure{PCRE2_ERROR_NOMEMORY, 0};
}

// Appends replacement (cut into parts) expanded for match. The engine expands each
// run between case escapes; the escapes are applied here with Unicode's full case
// mappings, which the engine's one-to-one table lacks (ß to SS, ǆ to ǅ).
std::optional<ExpandFailure> expandReplacement(const FoundMatch& match, std::u16string_view replacement,
                                               const std::vector<TemplatePart>& parts, std::u16string& scratch,
                                               std::u16string& out)
{
    if (parts.size() == 1 && !parts.front().escape)
        return expandRun(match, replacement, scratch, out);
    CaseEscapes cases(out);
    for (const TemplatePart& part : parts) {
        if (part.escape) {
            cases.apply(*part.escape);
            continue;
        }
        auto failure = expandRun(match, replacement.substr(part.begin, part.end - part.begin), scratch, out);
        if (failure) {
            failure->offset += part.begin;
            return failure;
        }
    }
    cases.finish();
    return std::nullopt;
}

struct CodeDeleter {
    void operator()(pcre2_code_16* code) const { pcre2_code_free_16(code); }
};
struct ContextDeleter {
    void operator()(pcre2_match_context_16* context) const { pcre2_match_context_free_16(context); }
};
struct DataDeleter {
    void operator()(pcre2_match_data_16* data) const { pcre2_match_data_free_16(data); }
};
struct StackDeleter {
    void operator()(pcre2_jit_stack_16* stack) const { pcre2_jit_stack_free_16(stack); }
};

class Pcre2Find;

class Pcre2Matcher final : public Matcher {
public:
    Pcre2Matcher(const pcre2_code_16* code, bool expandsReplacement, const PatternLimits& limits)
        : code_(code),
          expands_(expandsReplacement),
          mostStackBytes_(limits.mostStackBytes),
          data_(pcre2_match_data_create_from_pattern_16(code, nullptr)),
          context_(pcre2_match_context_create_16(nullptr))
    {
        pcre2_set_match_limit_16(context_.get(), limits.steps);
        pcre2_set_depth_limit_16(context_.get(), limits.depth);
        pcre2_set_heap_limit_16(context_.get(), limits.heapKiB);
        giveStack(std::min(limits.firstStackBytes, limits.mostStackBytes));
    }

    std::optional<MatchSpan> find(std::u16string_view line, std::size_t from) override
    {
        if (from > line.size())
            return std::nullopt;
        int rc = pcre2_match_16(code_, unitsOf(line), line.size(), from, 0, data_.get(), context_.get());
        while (rc == PCRE2_ERROR_JIT_STACKLIMIT && stackBytes_ < mostStackBytes_ &&
               giveStack(std::min(mostStackBytes_, 2 * stackBytes_)))
            rc = pcre2_match_16(code_, unitsOf(line), line.size(), from, 0, data_.get(), context_.get());
        if (rc == PCRE2_ERROR_NOMATCH)
            return std::nullopt;
        if (rc < 0)
            throw MatchFailure(errorText(rc));
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data_.get());
        // \K may set the start behind the end; such a match is taken as empty at its end.
        return MatchSpan{std::min(ovector[0], ovector[1]), ovector[1]};
    }

    void appendReplacement(std::u16string_view line, std::u16string_view replacement, std::u16string& out) override
    {
        if (!expands_) {
            out.append(replacement);
            return;
        }
        // A walk hands the same replacement to each match: it is cut once.
        if (!template_ || *template_ != replacement) {
            template_ = std::u16string(replacement);
            parts_ = SplitAtCaseEscapes(replacement);
        }
        const FoundMatch match{code_, line, data_.get(), context_.get()};
        if (const auto failure = expandReplacement(match, replacement, parts_, expanded_, out))
            throw MatchFailure(failure->code == PCRE2_ERROR_NOMEMORY ? errorText(failure->code)
                                                                     : "new text: " + errorText(failure->code));
    }

private:
    // False when the system gives no stack of that size: the one before stays.
    bool giveStack(std::size_t bytes)
    {
        std::unique_ptr<pcre2_jit_stack_16, StackDeleter> stack(
            pcre2_jit_stack_create_16(std::min(kJitStackStartBytes, bytes), bytes, nullptr));
        if (!stack)
            return false;
        pcre2_jit_stack_assign_16(context_.get(), nullptr, stack.get());
        stack_ = std::move(stack);
        stackBytes_ = bytes;
        return true;
    }

    const pcre2_code_16* code_;
    bool expands_;
    std::size_t mostStackBytes_;
    std::size_t stackBytes_ = 0;
    std::unique_ptr<pcre2_match_data_16, DataDeleter> data_;
    std::unique_ptr<pcre2_match_context_16, ContextDeleter> context_;
    std::unique_ptr<pcre2_jit_stack_16, StackDeleter> stack_;
    std::u16string expanded_;
    std::optional<std::u16string> template_;
    std::vector<TemplatePart> parts_;
};

std::optional<PatternError> checkReplacement(std::u16string_view bare, uint32_t flags,
                                             std::u16string_view replacement);

class Pcre2Find final : public CompiledFind {
public:
    Pcre2Find(pcre2_code_16* code, bool expandsReplacement, std::u16string bare, uint32_t flags,
              const PatternLimits& limits)
        : code_(code), expands_(expandsReplacement), bare_(std::move(bare)), flags_(flags), limits_(limits)
    {
    }
    std::unique_ptr<Matcher> newMatcher() const override
    {
        return std::make_unique<Pcre2Matcher>(code_.get(), expands_, limits_);
    }
    std::optional<PatternError> replacementError(std::u16string_view replacement) const override
    {
        if (!expands_)
            return std::nullopt;
        return checkReplacement(bare_, flags_, replacement);
    }

private:
    std::unique_ptr<pcre2_code_16, CodeDeleter> code_;
    bool expands_;
    std::u16string bare_;
    uint32_t flags_;
    PatternLimits limits_;
};

// Compiles pattern; positions of errors count from the box text's start, 1-based.
std::variant<pcre2_code_16*, PatternError> compile(std::u16string_view pattern, uint32_t options,
                                                   std::size_t prefixLength)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code_16* code = pcre2_compile_16(unitsOf(pattern), pattern.size(), options, &error, &offset, nullptr);
    // The prefix is what was put in front of the search text. With the 22 units of
    // kWordEdgeBefore, offset 25 becomes position 4; an offset inside the prefix becomes 1.
    if (code == nullptr)
        return PatternError{offset >= prefixLength ? offset - prefixLength + 1 : 1, errorText(error)};
    // The caller owns the returned code and must free it or hand it on.
    return code;
}

// Expands replacement for an empty match of the pattern made optional, where every
// group exists and is unset: what a real match could not expand fails here as well.
std::optional<PatternError> checkReplacement(std::u16string_view bare, uint32_t flags,
                                             std::u16string_view replacement)
{
    const std::u16string optional = u"(?:" + std::u16string(bare) + u")?";
    auto compiled = compile(optional, flags, 0);
    if (!std::holds_alternative<pcre2_code_16*>(compiled))
        return std::nullopt;
    std::unique_ptr<pcre2_code_16, CodeDeleter> code(std::get<pcre2_code_16*>(compiled));
    std::unique_ptr<pcre2_match_data_16, DataDeleter> data(pcre2_match_data_create_from_pattern_16(code.get(), nullptr));
    const char16_t empty[1] = {0};
    if (pcre2_match_16(code.get(), unitsOf({empty, 0}), 0, 0, 0, data.get(), nullptr) < 0)
        return std::nullopt;
    const FoundMatch match{code.get(), {empty, 0}, data.get(), nullptr};
    std::u16string scratch;
    std::u16string out;
    const auto failure = expandReplacement(match, replacement, SplitAtCaseEscapes(replacement), scratch, out);
    if (!failure || failure->code == PCRE2_ERROR_NOMEMORY)
        return std::nullopt;
    // The engine leaves the offset in the replacement where it stopped.
    return PatternError{std::min(failure->offset, replacement.size()) + 1, errorText(failure->code)};
}

}  // namespace

CompileResult CompileFind(std::u16string_view text, const MatchOptions& options, bool patternAllowed,
                          const PatternLimits& limits)
{
    const bool isPattern = patternAllowed && options.RegularExpression;
    if (text.empty() || (!isPattern && options.MatchCase && !options.WholeWord))
        return std::shared_ptr<const CompiledFind>();
    const uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | (options.MatchCase ? 0 : PCRE2_CASELESS);
    const std::u16string bare = isPattern ? std::u16string(text) : escapeLiteral(text);
    // The pattern alone is checked first: wrapped in the word edges, a stray ')' could pass.
    auto checked = compile(bare, flags, 0);
    if (auto* error = std::get_if<PatternError>(&checked))
        return *error;
    pcre2_code_16* code = std::get<pcre2_code_16*>(checked);
    if (options.WholeWord) {
        pcre2_code_free_16(code);
        std::u16string wrapped = std::u16string(kWordEdgeBefore) + bare + std::u16string(kWordEdgeAfter);
        auto edged = compile(wrapped, flags, kWordEdgeBefore.size());
        if (auto* error = std::get_if<PatternError>(&edged))
            return *error;
        code = std::get<pcre2_code_16*>(edged);
    }
    // Without JIT the interpreter still matches, only slower.
    pcre2_jit_compile_16(code, PCRE2_JIT_COMPLETE);
    return std::shared_ptr<const CompiledFind>(std::make_shared<Pcre2Find>(code, isPattern, bare, flags, limits));
}

#else

// Without PCRE2 only exact literals can be found; everything else is refused before the run.
CompileResult CompileFind(std::u16string_view text, const MatchOptions& options, bool patternAllowed,
                          const PatternLimits&)
{
    const bool isPattern = patternAllowed && options.RegularExpression;
    if (text.empty() || (!isPattern && options.MatchCase && !options.WholeWord))
        return std::shared_ptr<const CompiledFind>();
    return PatternError{1, "this build has no regular expression engine (PCRE2): regular expressions, "
                           "match case off and whole word are not available"};
}

#endif
