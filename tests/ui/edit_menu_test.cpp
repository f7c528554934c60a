#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/box_edit_menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// The items' enabled states, in the menu's order.
struct Enabled {
    // Filled by position: {false, false, false, true, false, false} means that just Paste is
    // enabled. Reordering the fields would change the meaning of such lists without a compile
    // error.
    bool undo, cut, copy, paste, del, selectAll;
};

void CheckEnabled(const TForm1& w, const Enabled& expected, const char* when)
{
    QVERIFY2(w.PopupMenu2->Undo1->isEnabled() == expected.undo, when);
    QVERIFY2(w.PopupMenu2->Cut1->isEnabled() == expected.cut, when);
    QVERIFY2(w.PopupMenu2->Copy1->isEnabled() == expected.copy, when);
    QVERIFY2(w.PopupMenu2->Paste1->isEnabled() == expected.paste, when);
    QVERIFY2(w.PopupMenu2->Delete2->isEnabled() == expected.del, when);
    QVERIFY2(w.PopupMenu2->SeleteAll1->isEnabled() == expected.selectAll, when);
}

// Opens PopupMenu2 on the box as a right click does, and closes it again.
void OpenMenuOn(TForm1& w, QPlainTextEdit* box)
{
    // Emitting the signal skips the mouse event. The menu must be visible as soon as the emit
    // returns, so the handler has to show it without blocking in a nested event loop.
    emit box->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(w.PopupMenu2->isVisible());
    w.PopupMenu2->hide();
}

}  // namespace

class EditMenuTest : public QObject {
    Q_OBJECT
private slots:
    void itemsInTheirOrderWithTheirOwnSpelling()
    {
        FormFixture f;
        QStringList captions;
        for (const QAction* action : f.form->PopupMenu2->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(captions, (QStringList{"Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Selete All"}));
    }

    void everyMultiLineBoxOpensTheMenuOnItself()
    {
        FormFixture f;
        TForm1& w = *f.form;
        for (QPlainTextEdit* box :
             {w.textPage->RichEdit2, w.insertPage->RichEdit3, w.textPage->RichEdit4, w.linePage->RichEdit5}) {
            OpenMenuOn(w, box);
            QVERIFY2(w.PopupMenu2->PopupComponent == box, qPrintable(box->objectName()));
        }
    }

    void itemsAreEnabledByTheBoxAndTheClipboard()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QPlainTextEdit* box = w.insertPage->RichEdit3;
        QApplication::clipboard()->clear();
        OpenMenuOn(w, box);
        CheckEnabled(w, {false, false, false, false, false, false}, "empty box, empty clipboard");

        QApplication::clipboard()->setText(QStringLiteral("clip"));
        OpenMenuOn(w, box);
        CheckEnabled(w, {false, false, false, true, false, false}, "text on the clipboard");

        QApplication::clipboard()->setMimeData(new QMimeData);  // something, but no text
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ab"));
        OpenMenuOn(w, box);
        CheckEnabled(w, {true, false, false, false, false, true}, "typed, nothing selected");

        QTextCursor cursor = box->textCursor();
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        OpenMenuOn(w, box);
        CheckEnabled(w, {true, true, true, false, true, true}, "one character selected");

        box->setPlainText(QStringLiteral("\n"));  // one empty line; set by the program, nothing to undo
        OpenMenuOn(w, box);
        CheckEnabled(w, {false, false, false, false, false, true}, "one empty line");
    }

    // Each item is chosen from a menu opened afresh, as the user does; the menu
    // enables the items when it opens.
    void itemsActOnTheBoxTheMenuWasOpenedOn()
    {
        FormFixture f;
        TForm1& w = *f.form;
        w.linePage->RichEdit5->setPlainText(QStringLiteral("other box"));
        w.textPage->RichEdit2->setPlainText(QStringLiteral("first\nsecond"));
        const auto choose = [&w](QPlainTextEdit* box, QAction* item) {
            OpenMenuOn(w, box);
            QVERIFY2(item->isEnabled(), qPrintable(item->text()));
            item->trigger();
        };

        choose(w.textPage->RichEdit2, w.PopupMenu2->SeleteAll1);
        QCOMPARE(w.textPage->RichEdit2->textCursor().selectedText(), QStringLiteral("first\u2029second"));
        choose(w.textPage->RichEdit2, w.PopupMenu2->Copy1);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond"));
        choose(w.textPage->RichEdit2, w.PopupMenu2->Delete2);
        QVERIFY(w.textPage->RichEdit2->toPlainText().isEmpty());
        choose(w.textPage->RichEdit2, w.PopupMenu2->Undo1);
        QCOMPARE(w.textPage->RichEdit2->toPlainText(), QStringLiteral("first\nsecond"));

        QTextCursor word = w.textPage->RichEdit2->textCursor();
        word.setPosition(0);
        word.setPosition(5, QTextCursor::KeepAnchor);
        w.textPage->RichEdit2->setTextCursor(word);
        choose(w.textPage->RichEdit2, w.PopupMenu2->Cut1);
        QCOMPARE(w.textPage->RichEdit2->toPlainText(), QStringLiteral("\nsecond"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first"));

        choose(w.linePage->RichEdit5, w.PopupMenu2->SeleteAll1);
        choose(w.linePage->RichEdit5, w.PopupMenu2->Paste1);
        QCOMPARE(w.linePage->RichEdit5->toPlainText(), QStringLiteral("first"));
        QCOMPARE(w.textPage->RichEdit2->toPlainText(), QStringLiteral("\nsecond"));
        QCOMPARE(w.linePage->Label34->text(), QStringLiteral("Total lines: 1"));
    }
};

static RegisterUiTest<EditMenuTest> registerEditMenuTest;

#include "edit_menu_test.moc"
