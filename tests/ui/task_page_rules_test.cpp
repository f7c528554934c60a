#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// The first two are tab indexes of PageControl1, the last two of PageControl2; the values repeat
// but belong to different tab bars.
constexpr int kReplacePage = 1;
constexpr int kInsertPage = 2;
constexpr int kLinePage = 1;
constexpr int kTextPage = 2;

// Which groups of the "Insert" page are shown, and the unit label.
struct InsertGroups {
    bool atWord;         // Panel1
    bool position;       // Panel5
    bool multiLineBox;   // Panel8
    bool oneLineBox;     // Edit10
    bool skipEmpty;      // CheckBox8
    const char* unit;    // Label25
};

void CheckInsertGroups(const TForm1& w, const InsertGroups& expected, const char* when)
{
    QVERIFY2(w.insertPage->Panel1->isVisible() == expected.atWord, when);
    QVERIFY2(w.insertPage->Panel5->isVisible() == expected.position, when);
    QVERIFY2(w.insertPage->Panel8->isVisible() == expected.multiLineBox, when);
    QVERIFY2(w.insertPage->Edit10->isVisible() == expected.oneLineBox, when);
    if (expected.position)
        QVERIFY2(w.insertPage->CheckBox8->isVisible() == expected.skipEmpty, when);
    QVERIFY2(w.insertPage->Label25->text() == QLatin1String(expected.unit), when);
}

// Chooses an item of a drop-down list as the keyboard does.
void ChooseItem(QComboBox* box, int index)
{
    // Moves one item per key, so the items in between become current too: from 0 to 2 passes 1.
    // The index must exist in the list, since at either end the key no longer changes
    // currentIndex() and the loop would not finish.
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

}  // namespace

class TaskPageRulesTest : public QObject {
    Q_OBJECT
private slots:
    void lineRuleRelabelsAndDisablesTheReplacementBox()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kReplacePage);
        f.clickTab(w.PageControl2, kLinePage);
        // The design text until a change.
        QCOMPARE(w.linePage->Label12->text(), QStringLiteral("Replace the  lines with: "));
        QVERIFY(w.linePage->Edit21->isEnabled());

        ChooseItem(w.linePage->ComboBox9, 1);
        QCOMPARE(w.linePage->Label12->text(), QStringLiteral("[Remove other lines]"));
        QVERIFY(!w.linePage->Edit21->isEnabled());

        ChooseItem(w.linePage->ComboBox9, 0);
        QCOMPARE(w.linePage->Label12->text(), QStringLiteral("Replace the lines with:"));
        QVERIFY(w.linePage->Edit21->isEnabled());
    }

    void emptyLineChoicesExcludeEachOther()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kReplacePage);
        f.clickTab(w.PageControl2, kLinePage);
        struct Step {
            QCheckBox* clicked;
            bool removeAll;
            bool reduce;
        };
        const std::vector<Step> steps = {
            {w.linePage->CheckBox3, false, true},
            {w.linePage->CheckBox2, true, false},   // checking one clears the other
            {w.linePage->CheckBox3, false, true},
            {w.linePage->CheckBox3, false, false},  // clearing changes nothing else
            {w.linePage->CheckBox2, true, false},
            {w.linePage->CheckBox2, false, false},
        };
        int number = 0;
        for (const Step& step : steps) {
            FormFixture::click(step.clicked);
            const QByteArray when = "step " + QByteArray::number(++number);
            QVERIFY2(w.linePage->CheckBox2->isChecked() == step.removeAll, when);
            QVERIFY2(w.linePage->CheckBox3->isChecked() == step.reduce, when);
        }
    }

    void textModeShowsItsBoxes()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kReplacePage);
        f.clickTab(w.PageControl2, kTextPage);
        QVERIFY(w.textPage->Panel9->isVisible() && !w.textPage->Panel10->isVisible());
        FormFixture::click(w.textPage->RadioButton8);
        QVERIFY(!w.textPage->Panel9->isVisible() && w.textPage->Panel10->isVisible());
        FormFixture::click(w.textPage->RadioButton7);
        QVERIFY(w.textPage->Panel9->isVisible() && !w.textPage->Panel10->isVisible());
    }

    void insertDirectionsSwapTheNewTextBoxes()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kInsertPage);
        const InsertGroups atWord{true, false, true, false, true, "(letter)"};
        CheckInsertGroups(w, atWord, "at start");

        FormFixture::click(w.insertPage->RadioButton2);
        CheckInsertGroups(w, {false, true, false, true, true, "(letter)"}, "position, from head");

        struct Direction {
            int item;
            InsertGroups groups;
        };
        const std::vector<Direction> directions = {
            {1, {false, true, false, true, true, "(letter)"}},
            {2, {false, true, true, false, false, "(line)"}},
            {3, {false, true, true, false, false, "(line)"}},
            {0, {false, true, false, true, true, "(letter)"}},
        };
        for (const Direction& d : directions) {
            ChooseItem(w.insertPage->ComboBox5, d.item);
            CheckInsertGroups(w, d.groups, qPrintable(w.insertPage->ComboBox5->currentText()));
        }
    }

    void fromTopSurvivesATripToTheAtWordChoice()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kInsertPage);
        FormFixture::click(w.insertPage->RadioButton2);
        ChooseItem(w.insertPage->ComboBox5, 2);
        const InsertGroups fromTop{false, true, true, false, false, "(line)"};
        CheckInsertGroups(w, fromTop, "from top");

        FormFixture::click(w.insertPage->RadioButton1);
        CheckInsertGroups(w, {true, false, true, false, false, "(line)"}, "at word");
        FormFixture::click(w.insertPage->RadioButton2);
        CheckInsertGroups(w, fromTop, "position again");
    }

    void theAtWordLabelChoosesItsButtonOnlyFromPosition()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kInsertPage);
        QTest::mouseClick(w.insertPage->Label21, Qt::LeftButton);
        QVERIFY(w.insertPage->RadioButton1->isChecked());

        FormFixture::click(w.insertPage->RadioButton2);
        QVERIFY(w.insertPage->Panel5->isVisible());
        QTest::mouseClick(w.insertPage->Label21, Qt::LeftButton);
        QVERIFY(w.insertPage->RadioButton1->isChecked());
        CheckInsertGroups(w, {true, false, true, false, true, "(letter)"}, "after the label click");
    }

    void lineCountersFollowTheBoxRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << "" << "Total lines: 0";
        QTest::newRow("one line") << "a" << "Total lines: 1";
        QTest::newRow("final break adds none") << "a\nb\n" << "Total lines: 2";
        QTest::newRow("just a break") << "\n" << "Total lines: 1";
        QTest::newRow("empty lines count") << "\n\n\n" << "Total lines: 3";
        QTest::newRow("CR LF") << "a\r\nb\r\nc" << "Total lines: 3";
    }
    void lineCountersFollowTheBoxRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        FormFixture f;
        TForm1& w = *f.form;
        const std::vector<std::pair<QPlainTextEdit*, QLabel*>> counted = {
            {w.textPage->RichEdit4, w.textPage->Label27},
            {w.insertPage->RichEdit3, w.insertPage->Label32},
            {w.linePage->RichEdit5, w.linePage->Label34}};
        for (const auto& [box, counter] : counted) {
            QCOMPARE(counter->text(), QStringLiteral("Total lines: 0"));
            box->setPlainText(QStringLiteral("x\ny\nz\nw"));  // a change made by the program counts too
            QCOMPARE(counter->text(), QStringLiteral("Total lines: 4"));
            box->setPlainText(text);
            QCOMPARE(counter->text(), label);
        }
    }

    void pastingThreeLinesCountsThree()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, kReplacePage);
        f.clickTab(w.PageControl2, kTextPage);
        QApplication::clipboard()->setText(QStringLiteral("one\ntwo\nthree"));
        w.textPage->RichEdit4->setFocus();
        w.textPage->RichEdit4->paste();
        QCOMPARE(w.textPage->Label27->text(), QStringLiteral("Total lines: 3"));
        QTest::keyClick(w.textPage->RichEdit4, Qt::Key_Return);
        QCOMPARE(w.textPage->Label27->text(), QStringLiteral("Total lines: 3"));  // a final break adds none
        QTest::keyClicks(w.textPage->RichEdit4, QStringLiteral("four"));
        QCOMPARE(w.textPage->Label27->text(), QStringLiteral("Total lines: 4"));
        QCOMPARE(w.insertPage->Label32->text(), QStringLiteral("Total lines: 0"));
    }
};

static RegisterUiTest<TaskPageRulesTest> registerTaskPageRulesTest;

#include "task_page_rules_test.moc"
