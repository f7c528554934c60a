#include "tests/ui/ui_test_registry.h"
#include "ui/review_diff_model.h"
#include "ui/review_diff_text.h"

#include <QPoint>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

class ReviewDiffTextTest : public QObject {
    Q_OBJECT
private:
    static std::vector<QString> UnifiedLines(const ReviewDiff& diff)
    {
        std::vector<QString> lines;
        for (const DiffRow& row : diff.unified)
            lines.push_back(UnifiedRowText(row));
        return lines;
    }
    static std::vector<QString> SideLines(const ReviewDiff& diff, bool before)
    {
        std::vector<QString> lines;
        for (const DiffRow& row : diff.sideBySide)
            lines.push_back(before ? row.before.text : row.after.text);
        return lines;
    }
    static QList<QPoint> Marks(const DiffModel& model, int row, int column)
    {
        return model.index(row, column).data(DiffModel::MarkedRangesRole).value<QList<QPoint>>();
    }

private slots:
    void sidesLineUpWithFillerRows()
    {
        const ReviewDiff diff = MakeReviewDiff("a\nold 1\nold 2\nz\n", "a\nnew\nz\nadded\n");
        const std::vector<QString> left = {"@@ 1,4", "a", "old 1", "old 2", "z", ""};
        const std::vector<QString> right = {"@@ 1,4", "a", "new", "", "z", "added"};
        QCOMPARE(SideLines(diff, true), left);
        QCOMPARE(SideLines(diff, false), right);
        QCOMPARE(diff.sideBySide[3].after.kind, DiffRowKind::Filler);
        QCOMPARE(diff.sideBySide[5].before.kind, DiffRowKind::Filler);
        // Two changes, each begun by its first row; only rows with both sides are compared.
        QCOMPARE(diff.stretches, std::size_t(2));
        QCOMPARE(diff.sideBySide[2].stretch, std::optional<std::size_t>(0));
        QCOMPARE(diff.sideBySide[5].stretch, std::optional<std::size_t>(1));
        QVERIFY(diff.sideBySide[2].pair && !diff.sideBySide[3].pair && !diff.sideBySide[5].pair);
    }

    void everyEncodingAndBreakIsShownDecoded()
    {
        const auto utf16 = [](std::u16string_view text) {
            std::string bytes = "\xFF\xFE";
            for (const char16_t unit : text)
                bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            return bytes;
        };
        const EncodingChoice latin1{EncodingRule::Named, "ISO-8859-1"}, automatic;
        struct Case {
            const char* name;
            std::string before, after;
            EncodingChoice encoding;
            std::vector<QString> lines;
        };
        const std::vector<Case> cases = {
            {"UTF-16", utf16(u"caf\u00e9\r\nx\r\n"), utf16(u"CAF\u00c9\r\nx\r\n"), automatic,
             {"@@ -1,2 +1,2 @@", QString::fromUtf8("-caf\u00e9"), QString::fromUtf8("+CAF\u00c9"), " x"}},
            {"Latin-1 as the task reads it", "caf\xE9 old\nx\n", "caf\xE9 new\nx\n", latin1,
             {"@@ -1,2 +1,2 @@", QString::fromUtf8("-caf\u00e9 old"), QString::fromUtf8("+caf\u00e9 new"), " x"}},
            {"CR breaks", "a\rb\rc\r", "a\rB\rc\r", automatic, {"@@ -1,3 +1,3 @@", " a", "-b", "+B", " c"}},
            {"CR LF breaks", "a\r\nb\r\n", "a\r\nB\r\n", automatic, {"@@ -1,2 +1,2 @@", " a", "-b", "+B"}},
            {"a break changed beside a text change", "a\r\nx\ny\nz\nw\nold\n", "a\nx\ny\nz\nw\nnew\n", automatic,
             {"@@ -1,6 +1,6 @@", QString::fromUtf8("-a\u240D\u240A"), QString::fromUtf8("+a\u240A"), " x", " y",
              " z", " w", "-old", "+new"}},
            {"tabs spread to their stops", "\told\n", "\tnew\n", automatic,
             {"@@ -1,1 +1,1 @@", "-        old", "+        new"}},
            {"only the final break", "a\nb\n", "a\nb", automatic,
             {"Only line breaks, the final line break or the encoding change in this file."}},
        };
        for (const Case& c : cases)
            QVERIFY2(UnifiedLines(MakeReviewDiff(c.before, c.after, c.encoding)) == c.lines, c.name);
    }

    // A UTF-16 file's changes are cut at its code units, with or without a mark, so that
    // taking one of two writes whole characters; the rows show each change once.
    void utf16ChangesAreTakenOneByOne()
    {
        const auto utf16 = [](std::u16string_view text) {
            std::string bytes;
            for (const char16_t unit : text)
                bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            return bytes;
        };
        for (const std::u16string_view mark : {std::u16string_view(u"\uFEFF"), std::u16string_view()}) {
            const std::u16string lines = u"\u010Aold\r\nsame text\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nold\r\n";
            std::u16string changed = lines;
            changed.replace(1, 3, u"new");
            changed.replace(changed.size() - 5, 3, u"new");
            const std::string before = utf16(std::u16string(mark) + lines), after = utf16(std::u16string(mark) + changed);
            const ChangeStretches stretches = ReviewStretches(before, after, {});
            QCOMPARE(stretches.blocks.size(), std::size_t(2));
            std::u16string firstOnly = lines;
            firstOnly.replace(1, 3, u"new");
            QVERIFY(AcceptedBytes(stretches, {true, false}) == utf16(std::u16string(mark) + firstOnly));
            const ReviewDiff diff = MakeReviewDiff(before, after);
            QCOMPARE(diff.stretches, std::size_t(2));
            QCOMPARE(UnifiedRowText(diff.unified[1]), QString::fromUtf16(u"-\u010Aold"));
            QCOMPARE(UnifiedRowText(diff.unified[2]), QString::fromUtf16(u"+\u010Anew"));
        }
    }

    // Line numbers and the changed characters, as the view's model gives them.
    void theModelGivesLineNumbersAndChangedCharacters()
    {
        DiffModel model;
        std::vector<bool> accepted(2, true);
        model.showDiff(MakeReviewDiff("keep\nthe old cat\nx\nx\nx\nx\nx\nx\nx\nold and old\n",
                                      "keep\nthe new cat\nx\nx\nx\nx\nx\nx\nadded\nx\nnew and new\n"),
                       false, &accepted);
        const auto cell = [&model](int row, int column) { return model.index(row, column).data().toString(); };
        QCOMPARE(cell(1, DiffModel::TextColumn), QStringLiteral(" keep"));
        QCOMPARE(cell(1, DiffModel::OldLineColumn), QStringLiteral("1"));
        QCOMPARE(cell(1, DiffModel::NewLineColumn), QStringLiteral("1"));
        QCOMPARE(cell(2, DiffModel::TextColumn), QStringLiteral("-the old cat"));
        QCOMPARE(cell(2, DiffModel::OldLineColumn), QStringLiteral("2"));
        QCOMPARE(cell(2, DiffModel::NewLineColumn), QString());
        QCOMPARE(cell(3, DiffModel::OldLineColumn), QString());
        QCOMPARE(cell(3, DiffModel::NewLineColumn), QStringLiteral("2"));
        // "-the old cat": the sign, then "the ", then the changed word.
        QCOMPARE(Marks(model, 2, DiffModel::TextColumn), (QList<QPoint>{{5, 8}}));
        QCOMPARE(Marks(model, 3, DiffModel::TextColumn), (QList<QPoint>{{5, 8}}));
        QVERIFY(Marks(model, 1, DiffModel::TextColumn).isEmpty());
        // The second hunk: an added line stands alone, unmarked; the last pair marks both words.
        int added = -1, last = -1;
        for (int row = 0; row < model.rowCount({}); ++row) {
            if (cell(row, DiffModel::TextColumn) == QStringLiteral("+added"))
                added = row;
            if (cell(row, DiffModel::TextColumn) == QStringLiteral("+new and new"))
                last = row;
        }
        QVERIFY(added > 0 && last > added);
        QCOMPARE(cell(added, DiffModel::NewLineColumn), QStringLiteral("9"));
        QVERIFY(Marks(model, added, DiffModel::TextColumn).isEmpty());
        QCOMPARE(Marks(model, last, DiffModel::TextColumn), (QList<QPoint>{{1, 4}, {9, 12}}));
        QCOMPARE(cell(last, DiffModel::NewLineColumn), QStringLiteral("11"));
        QCOMPARE(cell(last - 1, DiffModel::OldLineColumn), QStringLiteral("10"));
        // A change's box on its first row only; unchecking it skips that change.
        QCOMPARE(model.index(2, DiffModel::CheckColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!model.index(3, DiffModel::CheckColumn).data(Qt::CheckStateRole).isValid());
        QVERIFY(model.setData(model.index(added, DiffModel::CheckColumn), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(accepted, (std::vector<bool>{true, false}));

        model.showDiff(MakeReviewDiff("the old cat\n", "the new cat\n"), true, &accepted);
        QCOMPARE(Marks(model, 1, DiffModel::LeftTextColumn), (QList<QPoint>{{4, 7}}));
        QCOMPARE(Marks(model, 1, DiffModel::RightTextColumn), (QList<QPoint>{{4, 7}}));
        QCOMPARE(model.index(1, DiffModel::RightLineColumn).data().toString(), QStringLiteral("1"));
    }

    // A line up to the limit is shown whole; a longer one from a little before its change.
    void aLongLineIsShownAroundItsChange()
    {
        for (const qsizetype length : {kShownLineUnits - 3, kShownLineUnits - 2, kShownLineUnits + 1, 5 * kShownLineUnits}) {
            const std::string head(static_cast<std::size_t>(length - 3) / 2, '.'),
                tail(static_cast<std::size_t>(length - 3) - head.size(), ' ');
            const ReviewDiff diff = MakeReviewDiff(head + "old" + tail + "\n", head + "new" + tail + "\n");
            const QString shown = diff.sideBySide[1].before.text;
            const qsizetype fullLength = static_cast<qsizetype>(head.size() + 3 + tail.size());
            if (fullLength <= kShownLineUnits) {
                QCOMPARE(shown.size(), fullLength);
                continue;
            }
            // Shown from 40 characters before the change, as far as the limit goes.
            const auto from = static_cast<qsizetype>(head.size()) - 40;
            QCOMPARE(shown.startsWith(QChar(0x2026)), from > 0);
            QCOMPARE(shown.endsWith(QChar(0x2026)), from + kShownLineUnits < fullLength);
            QCOMPARE(shown.size(), std::min(kShownLineUnits, fullLength - from) + 1 + (from + kShownLineUnits < fullLength));
            QVERIFY(shown.contains(QStringLiteral(".old ")));
            const std::vector<UnitRange> marks = MarkedRanges(shown, diff.sideBySide[1].after.text, true);
            QCOMPARE(marks.size(), std::size_t(1));
            QCOMPARE(shown.mid(static_cast<qsizetype>(marks[0].from), 3), QStringLiteral("old"));
        }
    }
};

static RegisterUiTest<ReviewDiffTextTest> registerReviewDiffTextTest;

#include "review_diff_text_test.moc"
