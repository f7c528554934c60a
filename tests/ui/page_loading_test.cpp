#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

// Settings shown in a page are what the page reads back: the way a preset or a recipe's
// step opens in its page.
class PageLoadingTest : public QObject {
    Q_OBJECT
private slots:
    void eachPageReadsBackWhatItShows()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const MatchOptions options{true, false, true, false, true};
        WordSettings word{WordMode::LengthInLine, u"a", u"b", u"c", u"d", u"e", u"f", u"g", true,
                          LengthDirection::FromEnd, 7, 32000, u"Straße", true, false};
        LineSettings line{LineMode::LinesByPosition, LineRule::KeepIncluding, u"t1", LineJoin::And, u"t2", u"r",
                          LineFrom::Bottom, 3, 4, {u"x", u"", u"y"}, false, true};
        TextSettings text{TextMode::ReplaceRangeMode, {u"o1", u"o2"}, u"from", u"to", true, {u"n1", u""}};
        InsertSettings insert{InsertMode::InsertAtPosition, u"anchor", false, InsertFrom::LineEnd, 9, false,
                              {u"i1", u"i2"}, u"line"};
        for (int round = 0; round < 2; ++round) {
            w.wordPage->load(word, options);
            QVERIFY(w.wordPage->read() == word);
            QVERIFY(w.wordPage->matchOptions() == options);
            w.linePage->load(line, options);
            QVERIFY(w.linePage->read() == line);
            MatchOptions noPreserve = options;
            noPreserve.PreserveCase = false;  // the page has no such box
            QVERIFY(w.linePage->matchOptions() == noPreserve);
            MatchOptions every = options;
            every.EveryOccurrence = true;
            w.textPage->load(text, every);
            QVERIFY(w.textPage->read() == text);
            QVERIFY(w.textPage->matchOptions() == every);
            w.insertPage->load(insert, noPreserve);
            QVERIFY(w.insertPage->read() == insert);
            QVERIFY(w.insertPage->matchOptions() == noPreserve);
            // Back to the start values, each mode's other choice.
            word = {};
            line = {};
            text = {};
            insert = {};
            insert.InsertText = {u"z"};
        }
    }
};

static RegisterUiTest<PageLoadingTest> registerPageLoadingTest;

#include "page_loading_test.moc"
