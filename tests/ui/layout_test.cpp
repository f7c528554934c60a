#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

namespace {

// Finds a label by its buddy, the widget that takes the focus when the label's mnemonic is
// pressed. The control must not be null: buddy() is null for a label without one, so a null
// argument would match the first such label. Returns null when no label points at the control.
QLabel* LabelOf(const TForm1& form, const QWidget* control)
{
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// Collects the entries in index order, so comparing the list checks the order as well as the
// texts; an empty box gives an empty list.
QStringList ItemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void windowStartsAtItsClassicSizeWhichIsItsLeast()
    {
        FormFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Quenbrook"));
        // These numbers are lower limits, so a larger least size passes too; the equality two
        // lines below ties the starting size to whatever the least size is.
        QVERIFY(f.form->minimumWidth() >= 606);
        QVERIFY(f.form->minimumHeight() >= 475);
        QCOMPARE(f.form->size(), f.form->minimumSize());
        QVERIFY(f.form->maximumWidth() > 4000 && f.form->maximumHeight() > 4000);
        QVERIFY(f.form->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    void toolbarButtonsFollowTheTable()
    {
        struct Button {
            QToolButton* TForm1::*member;
            const char* name;
            const char* caption;
            const char* hint;
            bool enabled;
            bool hidden;
        };
        const Button buttons[] = {
            {&TForm1::SpeedButton5, "SpeedButton5", "&Files", "Add Files (Ctrl+O)", true, false},
            {&TForm1::SpeedButton6, "SpeedButton6", "F&older", "Add Files of a Folder (Ctrl+Shift+O)", true, false},
            {&TForm1::SpeedButton1, "SpeedButton1", "&Run", "Run now (Ctrl+R)", true, false},
            {&TForm1::SpeedButton11, "SpeedButton11", "&Stop", "Stop editing (Esc)", false, false},
            {&TForm1::SpeedButton3, "SpeedButton3", "&Preview", "Preview results (Ctrl+P)", true, false},
            {&TForm1::SpeedButton14, "SpeedButton14", "&Delete", "Remove the selected files from list (Del)", false,
             false},
            {&TForm1::SpeedButton13, "SpeedButton13", " &Help", "Read help (F1)", true, false},
            {&TForm1::SpeedButton8, "SpeedButton8", "&About", "About the program", true, false},
            {&TForm1::SpeedButton2, "SpeedButton2", "E&xit", "Exit program", true, false},
            {&TForm1::SpeedButton9, "SpeedButton9", "&Log", "Open the log", true, true},
            {&TForm1::SpeedButton10, "SpeedButton10", "Op&tion", "Change settings", true, true},
        };
        FormFixture f;
        int previousLeft = -1;
        for (const Button& b : buttons) {
            QToolButton* button = (*f.form).*(b.member);
            QVERIFY2(button != nullptr, b.name);
            QCOMPARE(button->objectName(), QString::fromLatin1(b.name));
            QCOMPARE(button->text(), QString::fromLatin1(b.caption));
            QCOMPARE(button->toolTip(), QString::fromLatin1(b.hint));
            QVERIFY2(button->isEnabled() == b.enabled, b.name);
            QVERIFY2(button->isHidden() == b.hidden, b.name);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(!button->icon().isNull(), b.name);
            if (!b.hidden) {
                QVERIFY2(button->x() > previousLeft, b.name);  // left to right in table order
                previousLeft = button->x();
            }
        }
        QVERIFY(f.form->SpeedButton1->font().bold());
    }

    void tabSetsHaveTheirPages()
    {
        FormFixture f;
        QCOMPARE(f.form->PageControl1->objectName(), QStringLiteral("PageControl1"));
        QCOMPARE(f.form->PageControl1->count(), 3);
        QCOMPARE(f.form->PageControl1->tabText(0), QStringLiteral("Fi&les"));
        QCOMPARE(f.form->PageControl1->tabText(1), QStringLiteral("Replace/Re&move"));
        QCOMPARE(f.form->PageControl1->tabText(2), QStringLiteral("I&nsert"));
        QCOMPARE(f.form->PageControl1->currentIndex(), 0);
        QCOMPARE(f.form->PageControl2->count(), 3);
        QCOMPARE(f.form->PageControl2->tabText(0), QStringLiteral("replace &Word"));
        QCOMPARE(f.form->PageControl2->tabText(1), QStringLiteral("replace L&ine"));
        QCOMPARE(f.form->PageControl2->tabText(2), QStringLiteral("replace &Text"));
        QCOMPARE(f.form->PageControl2->currentIndex(), 0);
        // The second tab set lies inside page 1 of the first, which is why the control tables need
        // separate page codes for its three pages.
        QVERIFY(f.form->PageControl1->widget(1)->isAncestorOf(f.form->PageControl2));
    }

    // Every control of the task and save-option tables: on its page, named, with its
    // caption or label and its default.
    void controlsCarryTheirNamesCaptionsAndDefaults()
    {
        FormFixture f;
        TForm1& w = *f.form;
        struct Check {
            QAbstractButton* control;
            const char* name;
            const char* caption;
            bool checked;
            int page;  // 0 Files, 10/11/12 the Replace pages, 2 Insert
        };
        const Check checks[] = {
            {w.saveOptions->CheckBox11, "CheckBox11", "&Cover original file ", true, 0},
            {w.saveOptions->CheckBox4, "CheckBox4", "&Backup", true, 0},
            {w.saveOptions->CheckBox7, "CheckBox7", "Rename conflic&t", true, 0},
            {w.saveOptions->CheckBox10, "CheckBox10", "&Unicode", false, 0},
            {w.saveOptions->CheckBox6, "CheckBox6", "Sav&e to subfolders", true, 0},
            {w.wordPage->RadioButton5, "RadioButton5", "Replace words from a line:", true, 10},
            {w.wordPage->RadioButton6, "RadioButton6", "Replace content between: ", false, 10},
            {w.wordPage->RadioButton9, "RadioButton9", "Replace a length of words from a line:", false, 10},
            {w.wordPage->RadioButton10, "RadioButton10", "None of above:", false, 10},
            {w.wordPage->CheckBox1, "CheckBox1", "Also replace the two strings", false, 10},
            {w.wordPage->CheckBox5, "CheckBox5", " Reduce multiple spaces to one space", false, 10},
            {w.wordPage->CheckBox9, "CheckBox9", "Remove leading Control Character", false, 10},
            {w.linePage->RadioButton11, "RadioButton11", "Replace lines by content:", true, 11},
            {w.linePage->RadioButton12, "RadioButton12", "Replace lines by position:", false, 11},
            {w.linePage->RadioButton13, "RadioButton13", "None of above:", false, 11},
            {w.linePage->CheckBox2, "CheckBox2", " Remove ALL empty lines", false, 11},
            {w.linePage->CheckBox3, "CheckBox3", " Reduce multiple empty lines to one empty line", false, 11},
            {w.textPage->RadioButton7, "RadioButton7", "Replace text", true, 12},
            {w.textPage->RadioButton8, "RadioButton8", "Replace range", false, 12},
            {w.textPage->CheckBox14, "CheckBox14", "Also remove the two texts of boxes", false, 12},
            {w.insertPage->RadioButton1, "RadioButton1", "", true, 2},
            {w.insertPage->RadioButton2, "RadioButton2", "Insert to position", false, 2},
            {w.insertPage->RadioButton3, "RadioButton3", "Before the word", true, 2},
            {w.insertPage->RadioButton4, "RadioButton4", "Behind the word", false, 2},
            {w.insertPage->CheckBox8, "CheckBox8", "Do not insert to empty lines", true, 2},
        };
        const auto pageWidget = [&w](int page) -> QWidget* {
            return page >= 10 ? w.PageControl2->widget(page - 10) : w.PageControl1->widget(page);
        };
        for (const Check& c : checks) {
            QVERIFY2(c.control != nullptr, c.name);
            QCOMPARE(c.control->objectName(), QString::fromLatin1(c.name));
            QCOMPARE(c.control->text(), QString::fromLatin1(c.caption));
            QVERIFY2(c.control->isChecked() == c.checked, c.name);
            QVERIFY2(pageWidget(c.page)->isAncestorOf(c.control), c.name);
        }
        QCOMPARE(w.saveOptions->CheckBox11->toolTip(), QStringLiteral("Replace old with new"));
        QCOMPARE(w.saveOptions->CheckBox10->toolTip(), QStringLiteral("Save files by Unicode"));
        QCOMPARE(w.saveOptions->CheckBox6->toolTip(), QStringLiteral("Save to seperate subfolders of file"));
        QCOMPARE(w.saveOptions->CheckBox7->toolTip(), QStringLiteral("Uncheck means replace same result file"));

        struct Labelled {
            QWidget* control;
            const char* name;
            const char* label;  // nullptr: the control has no label of its own
            int page;
        };
        const Labelled boxes[] = {
            {w.saveOptions->Edit44, "Edit44", "Bac&kup folder:", 0},
            {w.saveOptions->Edit1, "Edit1", "&Results folder:", 0},
            {w.wordPage->Edit8, "Edit8", "Old word1: ", 10},
            {w.wordPage->Edit15, "Edit15", "New word1: ", 10},
            {w.wordPage->Edit9, "Edit9", "Old word2: ", 10},
            {w.wordPage->Edit16, "Edit16", "New word2: ", 10},
            {w.wordPage->Edit11, "Edit11", nullptr, 10},
            {w.wordPage->Edit12, "Edit12", nullptr, 10},
            {w.wordPage->Edit23, "Edit23", "New word: ", 10},
            {w.wordPage->ComboBox1, "ComboBox1", "Direction:", 10},
            {w.wordPage->UpDown1, "UpDown1", "Begin position:", 10},
            {w.wordPage->UpDown2, "UpDown2", "Length:", 10},
            {w.wordPage->Edit50, "Edit50", "New word: ", 10},
            {w.linePage->ComboBox9, "ComboBox9", nullptr, 11},
            {w.linePage->Edit3, "Edit3", nullptr, 11},
            {w.linePage->ComboBox3, "ComboBox3", nullptr, 11},
            {w.linePage->Edit4, "Edit4", nullptr, 11},
            {w.linePage->Edit21, "Edit21", "Replace the  lines with: ", 11},
            {w.linePage->ComboBox2, "ComboBox2", "Direction:", 11},
            {w.linePage->UpDown3, "UpDown3", "Begin position:", 11},
            {w.linePage->UpDown4, "UpDown4", "Number of lines:", 11},
            {w.linePage->RichEdit5, "RichEdit5", "New text: ", 11},
            {w.textPage->RichEdit2, "RichEdit2", "Old text: ", 12},
            {w.textPage->Edit45, "Edit45", "From text: ", 12},
            {w.textPage->Edit49, "Edit49", "To text: ", 12},
            {w.textPage->RichEdit4, "RichEdit4", "New text: ", 12},
            {w.insertPage->Edit43, "Edit43", "The existing word: ", 2},
            {w.insertPage->ComboBox5, "ComboBox5", "Direction:", 2},
            {w.insertPage->UpDown5, "UpDown5", "Insert position:", 2},
            {w.insertPage->RichEdit3, "RichEdit3", "New text: ", 2},
            {w.insertPage->Edit10, "Edit10", nullptr, 2},
        };
        for (const Labelled& b : boxes) {
            QVERIFY2(b.control != nullptr, b.name);
            QCOMPARE(b.control->objectName(), QString::fromLatin1(b.name));
            QCOMPARE(w.findChild<QWidget*>(QString::fromLatin1(b.name)), b.control);
            QVERIFY2(pageWidget(b.page)->isAncestorOf(b.control), b.name);
            if (b.label != nullptr) {
                const QLabel* label = LabelOf(w, b.control);
                QVERIFY2(label != nullptr, b.name);
                QCOMPARE(label->text(), QString::fromLatin1(b.label));
            }
            if (auto* edit = qobject_cast<QLineEdit*>(b.control))
                QVERIFY2(edit->text().isEmpty(), b.name);
            if (auto* box = qobject_cast<QPlainTextEdit*>(b.control))
                QVERIFY2(box->toPlainText().isEmpty() && box->lineWrapMode() == QPlainTextEdit::NoWrap, b.name);
        }

        QCOMPARE(ItemsOf(w.wordPage->ComboBox1), QStringList({"From Head of each line", "From End of each line"}));
        QCOMPARE(ItemsOf(w.linePage->ComboBox9),
                 QStringList({"Replace a line if it include: ", "Keep a line if it include: "}));
        QCOMPARE(ItemsOf(w.linePage->ComboBox3), QStringList({"Or", "And"}));
        QCOMPARE(ItemsOf(w.linePage->ComboBox2), QStringList({"From Top of the file", "From Bottom of the file"}));
        QCOMPARE(ItemsOf(w.insertPage->ComboBox5), QStringList({"From Head of each line", "From End of each line",
                                                                "From Top of the file", "From Bottom of the file"}));
        for (QComboBox* box : {w.wordPage->ComboBox1, w.linePage->ComboBox9, w.linePage->ComboBox3,
                               w.linePage->ComboBox2, w.insertPage->ComboBox5}) {
            QCOMPARE(box->currentIndex(), 0);
            QVERIFY(!box->isEditable());
        }
        QCOMPARE(w.insertPage->Label25->text(), QStringLiteral("(letter)"));
        for (QLabel* counter : {w.textPage->Label27, w.insertPage->Label32, w.linePage->Label34})
            QCOMPARE(counter->text(), QStringLiteral("Total lines: 0"));
        QCOMPARE(w.insertPage->Label21->text(), QStringLiteral("Insert to an existing word"));
    }

    void groupsShownAtStart()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(!w.saveOptions->Panel11->isHidden());
        QVERIFY(w.saveOptions->Panel3->isHidden());
        QVERIFY(w.saveOptions->CheckBox7->isHidden());
        QVERIFY(w.saveOptions->CheckBox6->isHidden());
        QVERIFY(!w.textPage->Panel9->isHidden());
        QVERIFY(w.textPage->Panel10->isHidden());
        QVERIFY(!w.insertPage->Panel1->isHidden());
        QVERIFY(w.insertPage->Panel5->isHidden());
        QVERIFY(!w.insertPage->Panel8->isHidden());
        QVERIFY(w.insertPage->Edit10->isHidden());
        QVERIFY(w.textPage->Panel9->isAncestorOf(w.textPage->RichEdit2));
        QVERIFY(w.textPage->Panel10->isAncestorOf(w.textPage->Edit45)
                && w.textPage->Panel10->isAncestorOf(w.textPage->CheckBox14));
        QVERIFY(w.insertPage->Panel1->isAncestorOf(w.insertPage->Edit43)
                && w.insertPage->Panel1->isAncestorOf(w.insertPage->RadioButton4));
        QVERIFY(w.insertPage->Panel5->isAncestorOf(w.insertPage->UpDown5)
                && w.insertPage->Panel5->isAncestorOf(w.insertPage->Label25));
        QVERIFY(w.insertPage->Panel8->isAncestorOf(w.insertPage->RichEdit3)
                && w.insertPage->Panel8->isAncestorOf(w.insertPage->Label32));
        QVERIFY(w.saveOptions->Panel11->isAncestorOf(w.saveOptions->BitBtn1)
                && w.saveOptions->Panel11->isAncestorOf(w.saveOptions->SpeedButton7));
        QVERIFY(w.saveOptions->Panel3->isAncestorOf(w.saveOptions->BitBtn2)
                && w.saveOptions->Panel3->isAncestorOf(w.saveOptions->SpeedButton4));
        QCOMPARE(w.saveOptions->BitBtn1->toolTip(), QStringLiteral("Select a folder to backup"));
        QCOMPARE(w.saveOptions->SpeedButton7->toolTip(), QStringLiteral("Open the backup folder"));
        QCOMPARE(w.saveOptions->BitBtn2->toolTip(), QStringLiteral("Select a folder to save results"));
        QCOMPARE(w.saveOptions->SpeedButton4->toolTip(), QStringLiteral("Open the results folder"));
    }

    // The two radio groups of the Insert page choose independently.
    void insertPageHasTwoRadioGroups()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, 2);
        FormFixture::click(w.insertPage->RadioButton4);
        QVERIFY(w.insertPage->RadioButton4->isChecked() && !w.insertPage->RadioButton3->isChecked());
        QVERIFY(w.insertPage->RadioButton1->isChecked());
        FormFixture::click(w.insertPage->RadioButton2);
        QVERIFY(w.insertPage->RadioButton2->isChecked() && !w.insertPage->RadioButton1->isChecked());
        QVERIFY(w.insertPage->RadioButton4->isChecked());
    }

    void spinnersRunFrom1To32000AndKeepTheLastValidValue()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.clickTab(w.PageControl1, 1);
        const struct {
            QSpinBox* spinner;
            QLineEdit* edit;
            const char* editName;
        } spinners[] = {{w.wordPage->UpDown1, w.wordPage->Edit25, "Edit25"},
                        {w.wordPage->UpDown2, w.wordPage->Edit26, "Edit26"},
                        {w.linePage->UpDown3, w.linePage->Edit2, "Edit2"},
                        {w.linePage->UpDown4, w.linePage->Edit13, "Edit13"},
                        {w.insertPage->UpDown5, w.insertPage->Edit35, "Edit35"}};
        for (const auto& s : spinners) {
            QCOMPARE(s.spinner->minimum(), 1);
            QCOMPARE(s.spinner->maximum(), 32000);
            QCOMPARE(s.spinner->value(), 1);
            QCOMPARE(s.edit->objectName(), QString::fromLatin1(s.editName));
            QVERIFY(s.spinner->isAncestorOf(s.edit));
        }
        // Typed into the visible "Length:" box.
        QLineEdit* box = w.wordPage->Edit26;
        const auto type = [box](const QString& text) {
            box->selectAll();
            QTest::keyClicks(box, text);
        };
        type(QStringLiteral("250"));
        QCOMPARE(w.wordPage->UpDown2->value(), 250);
        type(QStringLiteral("0"));
        QCOMPARE(w.wordPage->UpDown2->value(), 250);
        box->selectAll();
        box->insert(QStringLiteral("40000"));  // pasted whole: above the range, so refused
        QCOMPARE(w.wordPage->UpDown2->value(), 250);
        type(QStringLiteral("99999"));
        QVERIFY(w.wordPage->UpDown2->value() <= 32000);
        type(QStringLiteral("32000"));
        QCOMPARE(w.wordPage->UpDown2->value(), 32000);
        type(QStringLiteral("abc"));
        QCOMPARE(w.wordPage->UpDown2->value(), 32000);
        QTest::keyClick(box, Qt::Key_Tab);  // leaving the box shows the value again
        QCOMPARE(box->text(), QStringLiteral("32000"));
    }

    void fileListAndStatusStrip()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QCOMPARE(w.ListView1->objectName(), QStringLiteral("ListView1"));
        QCOMPARE(w.ListView1->model()->columnCount(), 2);
        QCOMPARE(w.ListView1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File list"));
        QCOMPARE(w.ListView1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Status"));
        // Exact equality: the two columns fill the viewport with no gap and no overhang, even with
        // no rows.
        QCOMPARE(w.ListView1->columnWidth(0) + w.ListView1->columnWidth(1), w.ListView1->viewport()->width());
        QCOMPARE(w.ListView1->textElideMode(), Qt::ElideMiddle);
        QVERIFY(w.ListView1->showGrid());
        QCOMPARE(w.ListView1->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(w.ListView1->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(w.ListView1->editTriggers(), QAbstractItemView::NoEditTriggers);

        QVERIFY(w.ProgressBar1->isHidden());
        QCOMPARE(w.ProgressBar1->maximum(), 1000);
        QVERIFY(!w.RunInProgress());
        QVERIFY(w.StatusBar1->isAncestorOf(w.StatusPanel));
        QCOMPARE(w.StatusPanel->text(),
                 QStringLiteral("Click 'Files' or 'Folder' to add files, then click 'Replace' or 'Insert' ->Preview->Run"));
    }

    // No caption may be cut off, on any page, including the groups that the window
    // shows later in place of others.
    void everyPageFitsTheWindow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const auto fits = [&w] {
            const QSize needed = w.centralWidget()->minimumSizeHint();
            return needed.width() <= w.centralWidget()->width() && needed.height() <= w.centralWidget()->height();
        };
        QVERIFY(fits());
        for (QWidget* hidden :
             {static_cast<QWidget*>(w.saveOptions->Panel3), static_cast<QWidget*>(w.saveOptions->CheckBox6),
              static_cast<QWidget*>(w.saveOptions->CheckBox7), static_cast<QWidget*>(w.textPage->Panel10),
              static_cast<QWidget*>(w.insertPage->Panel5), static_cast<QWidget*>(w.insertPage->Edit10)})
            hidden->show();
        QVERIFY(fits());
        for (QWidget* shown : {w.saveOptions->Panel11, w.textPage->Panel9, w.insertPage->Panel1, w.insertPage->Panel8})
            shown->hide();
        QVERIFY(fits());
    }

    // Maximised, each page's multi-line boxes take the room the window gains, across and down.
    void theTextBoxesTakeTheRoomOfAMaximisedWindow()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.resize(1600, 1000);
        struct Box {
            int page, replacePage;
            QWidget* box;
        };
        for (const Box& b : {Box{1, 1, w.linePage->RichEdit5}, Box{1, 2, w.textPage->RichEdit4}, Box{2, 0, w.insertPage->RichEdit3}}) {
            f.clickTab(w.PageControl1, b.page);
            if (b.page == 1)
                f.clickTab(w.PageControl2, b.replacePage);
            QCoreApplication::processEvents();
            QVERIFY2(b.box->isVisible(), qPrintable(b.box->objectName()));
            QVERIFY2(b.box->width() > 1300, qPrintable(b.box->objectName() + QString::number(b.box->width())));
            QVERIFY2(b.box->height() > 300, qPrintable(b.box->objectName() + QString::number(b.box->height())));
        }
    }
};

// Constructed during static initialisation, before main() runs; without this object nothing in the
// file would name LayoutTest to the outside.
static RegisterUiTest<LayoutTest> registerLayoutTest;

#include "layout_test.moc"
