#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "tests/ui/window_fakes.h"
#include "ui/pages/box_history.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

QMenu* OpenHistory(QLineEdit* box)
{
    auto* button = box->findChild<QAction*>(box->objectName() + "HistoryButton");
    if (button == nullptr)
        return nullptr;
    button->trigger();
    auto* menu = box->findChild<QMenu*>(box->objectName() + "History");
    if (menu != nullptr)
        menu->hide();
    return menu;
}

}  // namespace

class BoxHistoryTest : public QObject {
    Q_OBJECT
private slots:
    // Newest first, once each, never empty, at most kKept; the oldest goes first.
    void keepsTheLastTextsNewestFirstWithoutRepeats()
    {
        FakeSettingsStore settings;
        TextHistory history(settings, "Edit8");
        for (const char16_t* text : {u"a", u"b", u"", u"a", u"c"})
            history.remember(text);
        QCOMPARE(history.texts(), (std::vector<std::u16string>{u"c", u"a", u"b"}));
        for (std::size_t i = 0; i < TextHistory::kKept + 1; ++i)
            history.remember(u"t" + std::u16string(1, char16_t(u'A' + i)));
        QCOMPARE(history.texts().size(), TextHistory::kKept);
        QCOMPARE(history.texts().front(), std::u16string(u"tU"));
        QCOMPARE(history.texts().back(), std::u16string(u"tB"));
        // Across a restart: what the settings keep, a line break and non-ASCII text too.
        history.remember(u"Straße\nx");
        const TextHistory again(settings, "Edit8");
        QCOMPARE(again.texts(), history.texts());
        QCOMPARE(again.texts().front(), std::u16string(u"Straße\nx"));
        QVERIFY(settings.values.count("HistoryEdit8") == 1);
        history.clear();
        QVERIFY(TextHistory(settings, "Edit8").texts().empty());
    }

    // A text the user leaves a find or replace box with is offered again, after a restart too.
    void theWindowsBoxesOfferTheirHistory()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QLineEdit* boxes[] = {w.wordPage->Edit8, w.wordPage->Edit15, w.linePage->Edit3, w.textPage->Edit45,
                              w.insertPage->Edit43};
        for (QLineEdit* box : boxes) {
            for (const char* text : {"fern", "wood", "fern"}) {
                box->setText(QString::fromUtf8(text));
                emit box->editingFinished();
            }
            QMenu* menu = OpenHistory(box);
            QVERIFY2(menu != nullptr, qPrintable(box->objectName()));
            QCOMPARE(MenuTexts(menu), (QStringList{"fern", "wood", "Clear history"}));
        }
        const auto restarted = f.makeForm(f.localFiles);
        QLineEdit* box = restarted->wordPage->Edit8;
        QMenu* menu = OpenHistory(box);
        QVERIFY(menu != nullptr);
        menu->actions().at(1)->trigger();
        QCOMPARE(box->text(), QStringLiteral("wood"));
        QCOMPARE(restarted->ReadEditTask().word.OldWord1, std::u16string(u"wood"));
        menu->actions().last()->trigger();  // Clear history
        QCOMPARE(MenuTexts(OpenHistory(box)), (QStringList{"No texts yet", "Clear history"}));
        QVERIFY(!OpenHistory(box)->actions().last()->isEnabled());
        // The other boxes keep theirs.
        QCOMPARE(MenuTexts(OpenHistory(restarted->wordPage->Edit15)).size(), 3);
    }
};

static RegisterUiTest<BoxHistoryTest> registerBoxHistoryTest;

#include "box_history_test.moc"
