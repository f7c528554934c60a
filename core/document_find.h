#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_gate.h"
#include "core/task_finds.h"
#include "core/walk_state.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A match as bytes of its line's UTF-8 form: [begin, end).
struct ByteSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// A line that holds matches. A line with very many matches is told in several parts, each
// with the next of its matches, so that no line's matches are all held at once.
struct FoundLine {
    std::size_t number = 0;  // from 1
    std::string_view text;   // the line's UTF-8 form (a UTF-8 file's own bytes), without its break
    std::span<const ByteSpan> matches;
};

// The matches one part of a line tells at most.
inline constexpr std::size_t kMatchesAtOnce = 4096;

// Lists every match of a task's one-line find texts in a document, with the finds the
// task's replace compiles, so that the two always agree on what matches. Where several
// boxes hold texts, matches are taken from the left without overlap, the first box winning
// a tie, as an alternation of them would match. A recipe's finds are every enabled step's,
// each with its own match options, in the original text; an earlier step wins a tie.
class DocumentFind {
public:
    // compiled must come from CompileTaskFinds(task). Answers none when no page of the task
    // has a non-empty one-line find text (kNoFindTextReason tells why).
    static std::optional<DocumentFind> ForTask(const EditTask& task, const CompiledTaskFinds& compiled);

    struct Outcome {
        std::size_t matches = 0;
        std::size_t lines = 0;  // lines with matches
        bool stopped = false;
        // Why the find ended early: a match past the engine's limits. What it found before is told.
        std::string failure;
    };
    // Calls found for every line with matches, from the top; lines are let go as they are
    // passed and lines without a literal's bytes are not decoded. matchesAtOnce and
    // gateWindowBytes are for tests.
    Outcome findAll(LineBuffer& buffer, WalkHost& host, const std::function<void(const FoundLine&)>& found,
                    std::size_t matchesAtOnce = kMatchesAtOnce, std::size_t gateWindowBytes = kGateWindowBytes) const;

private:
    // Whether a byte buffer's bytes hold none of the find texts, so that no line need be split.
    bool holdsNoFindText(const LineBuffer& buffer) const;
    static std::size_t passQuietLines(LineBuffer& buffer, LineGate& gate, std::size_t i);
    void findLines(LineBuffer& buffer, WalkHost& host, const std::function<void(const FoundLine&)>& found,
                   std::size_t matchesAtOnce, std::size_t gateWindowBytes, Outcome& outcome) const;
    // The find boxes of one edit (the task, or one step of a recipe) with its finds.
    struct EditFinds {
        const EditTask* edit;
        const CompiledTaskFinds* compiled;
        std::vector<TaskFindBox> boxes;
    };
    explicit DocumentFind(std::vector<EditFinds> edits);

    std::vector<EditFinds> edits_;
    EditTask gateTask_;  // asks the byte gate about exactly the find texts
};

// Why a task cannot be found: its page has no one-line find text, or all of them are empty.
inline constexpr const char* kNoFindTextReason =
    "Find needs a find text: the old words, a one-line old text, the range texts, the line terms or the anchor word";

// The UTF-8 form of UTF-16 text appended to out; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view text);
// The bytes of text's UTF-8 form, as AppendUtf8 writes it.
std::size_t Utf8Size(std::u16string_view text);
