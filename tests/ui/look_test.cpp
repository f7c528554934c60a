#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit4.h"
#include "ui/form_widgets.h"

#include <QLabel>
#include <QToolButton>

namespace {

// QIcon has no comparison by content, so both sides are drawn at 16 by 16 in one pixel format and
// compared as images.
QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    // A caption change of Run must not move the buttons after it.
    void toolbarButtonsHaveOneSizeThatNoCaptionChanges()
    {
        FormFixture f;
        TForm1& w = *f.form;
        const QSize size = w.SpeedButton5->size();
        for (QToolButton* button : {w.SpeedButton6, w.SpeedButton1, w.SpeedButton11, w.SpeedButton3, w.SpeedButton14,
                                    w.SpeedButton13, w.SpeedButton8, w.SpeedButton2})
            QCOMPARE(button->size(), size);
        const int previewAt = w.SpeedButton3->x();
        // The window opens on page 0, so this order makes each click a real page change and ends
        // where it began.
        for (int page : {1, 2, 0}) {
            f.clickTab(w.PageControl1, page);
            QCoreApplication::processEvents();
            QCOMPARE(w.SpeedButton1->size(), size);
            QCOMPARE(w.SpeedButton3->x(), previewAt);
        }
        // The ampersand only marks the mnemonic and is not drawn, so it is taken out of a copy of
        // the text before measuring.
        for (QToolButton* button : {w.SpeedButton1, w.SpeedButton3})
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text().remove(u'&')) < size.width());
    }

    void choosingAndOpeningAFolderHaveDifferentPictures()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(Picture(form::ChooseFolderIcon()) != Picture(form::OpenFolderIcon()));
        QVERIFY(Picture(w.saveOptions->BitBtn1->icon()) != Picture(w.saveOptions->SpeedButton7->icon()));
        QCOMPARE(Picture(w.saveOptions->BitBtn1->icon()), Picture(w.saveOptions->BitBtn2->icon()));
        QCOMPARE(Picture(w.saveOptions->SpeedButton7->icon()), Picture(w.saveOptions->SpeedButton4->icon()));
        QCOMPARE(Picture(w.Form4->SpeedButton6->icon()), Picture(w.saveOptions->BitBtn1->icon()));
    }

    void contrastRatios()
    {
        // Black and white give (1 + 0.05) / (0 + 0.05) = 21, the highest ratio, and the order of
        // the arguments makes no difference.
        QCOMPARE(form::ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(form::ContrastRatio(Qt::white, Qt::black), 21.0);
        QCOMPARE(form::ContrastRatio(QColor(119, 119, 119), QColor(119, 119, 119)), 1.0);
        QVERIFY(qAbs(form::ContrastRatio(QColor(118, 118, 118), Qt::white) - 4.54) < 0.01);
    }

    // Hints are muted but readable on light and dark pages alike.
    void hintsKeepAReadableContrast()
    {
        FormFixture f;
        const QList<QLabel*> hints = f.form->findChildren<QLabel*>(QStringLiteral("Hint"));
        // Guards the loop: with no label found it would pass without checking anything.
        QVERIFY(hints.size() >= 2);
        for (QLabel* hint : hints) {
            const QColor text = hint->palette().color(QPalette::WindowText);
            QVERIFY(hint->isEnabled());
            QVERIFY(form::ContrastRatio(text, hint->palette().color(QPalette::Window)) >= 4.5);
            QVERIFY(text != f.form->palette().color(QPalette::WindowText));  // still set apart
        }
        const struct {
            const char* name;
            QColor text, page;
        } palettes[] = {{"light", Qt::black, QColor(239, 239, 239)},
                        {"dark", QColor(252, 252, 252), QColor(42, 46, 50)},
                        {"low contrast theme", QColor(90, 90, 90), QColor(200, 200, 200)}};
        for (const auto& p : palettes) {
            QPalette palette;
            palette.setColor(QPalette::WindowText, p.text);
            palette.setColor(QPalette::Window, p.page);
            const QColor muted = form::HintColour(palette);
            // Text 90 on page 200 reaches only about 4.1 by itself, so no muted shade between them
            // can reach 4.5; the text colour itself is accepted then.
            QVERIFY2(form::ContrastRatio(muted, p.page) >= 4.5 || muted == p.text, p.name);
        }
    }
};

static RegisterUiTest<LookTest> registerLookTest;

#include "look_test.moc"
