#include "core/edit_task.h"
#include "core/task_finds.h"

#include <gtest/gtest.h>

#include <utility>
#include <variant>

namespace {

// A multi-line old text with match options compiles where the build has a matcher for
// them, and is refused with its box named where it has none (the Windows build without
// PCRE2); it never throws.
TEST(TaskFinds, AMultiLineOldTextWithMatchOptionsCompilesOrIsRefusedNamingItsBox)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = ReplaceKind::Text;
    task.text.TextMode = TextMode::ReplaceTextMode;
    task.text.OldText = {u"one", u"two"};
    task.text.NewText = {u"three"};
    for (const auto& [wholeWord, matchCase] : {std::pair{false, true}, {true, true}, {false, false}, {true, false}}) {
        task.match.WholeWord = wholeWord;
        task.match.MatchCase = matchCase;
        const auto finds = CompileTaskFinds(task);
#ifdef QUENBROOK_NO_PCRE2
        if (wholeWord || !matchCase) {
            const FindBoxError* error = std::get_if<FindBoxError>(&finds);
            ASSERT_NE(error, nullptr) << wholeWord << matchCase;
            EXPECT_EQ(error->box, FindBox::OldText);
            continue;
        }
#endif
        const CompiledTaskFinds* compiled = std::get_if<CompiledTaskFinds>(&finds);
        ASSERT_NE(compiled, nullptr) << wholeWord << matchCase;
        EXPECT_EQ(compiled->oldTextLines.size(), 2u);
    }
}

}  // namespace
