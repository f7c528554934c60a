#include "tests/ui/form_fixture.h"
#include "tests/ui/ui_test_registry.h"
#include "ui/Unit4.h"
#include "ui/folder_choice.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

class FolderChoiceTest : public QObject {
    Q_OBJECT
private slots:
    // Where each chooser opens: the folder in its box, else the last one chosen, else
    // wherever the system likes.
    void choosersOpenAtTheirBoxOrTheLastFolderChosen()
    {
        FormFixture f;
        TForm1& w = *f.form;
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("box")));
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("last")));
        const std::string box = f.path(QStringLiteral("box"));
        const std::string last = f.path(QStringLiteral("last"));
        struct Case {
            const char* name;
            QLineEdit* edit;
            QToolButton* button;
        };
        const Case cases[] = {{"backup folder", w.saveOptions->Edit44, w.saveOptions->BitBtn1},
                              {"results folder", w.saveOptions->Edit1, w.saveOptions->BitBtn2},
                              {"folder to scan", w.Form4->Edit1, w.Form4->SpeedButton6}};
        for (const Case& c : cases) {
            f.settings.values.erase(kLastChosenFolderSetting);
            f.folders.startFolders.clear();
            f.folders.answer.clear();
            c.edit->setText(QString::fromStdString(box));
            c.button->click();
            c.edit->setText(QStringLiteral("/no/such/folder"));
            c.button->click();
            f.settings.values[kLastChosenFolderSetting] = last;
            c.button->click();
            c.edit->setText(QString());
            c.button->click();
            f.settings.values[kLastChosenFolderSetting] = "/gone/too";
            c.button->click();
            QVERIFY2((f.folders.startFolders == std::vector<std::string>{box, "", last, last, ""}), c.name);
            QCOMPARE(f.settings.values[kLastChosenFolderSetting], std::string("/gone/too"));  // cancelled: kept
        }
    }

    void aChoiceBecomesTheLastFolderChosenForEveryBox()
    {
        FormFixture f;
        TForm1& w = *f.form;
        f.folders.answer = f.folder.path().toStdString();
        w.saveOptions->BitBtn1->click();
        QCOMPARE(f.settings.values[kLastChosenFolderSetting], f.folders.answer);
        f.folders.answer.clear();
        w.Form4->Edit1->clear();
        w.Form4->SpeedButton6->click();
        QCOMPARE(f.folders.startFolders.back(), f.folder.path().toStdString());
    }
};

static RegisterUiTest<FolderChoiceTest> registerFolderChoiceTest;

#include "folder_choice_test.moc"
