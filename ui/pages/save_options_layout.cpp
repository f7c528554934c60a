#include "ui/pages/save_options.h"

#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace form;

void SaveOptions::buildRows()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    CheckBox11 = CheckBox("CheckBox11", "&Cover original file ", true, "Replace old with new");
    CheckBox4 = CheckBox("CheckBox4", "&Backup", true);
    CheckBox7 = CheckBox("CheckBox7", "Rename conflic&t", true, "Uncheck means replace same result file");
    CheckBox10 = CheckBox("CheckBox10", "&Unicode", false, "Save files by Unicode");
    CheckBox6 = CheckBox("CheckBox6", "Sav&e to subfolders", true, "Save to seperate subfolders of file");
    CheckBoxKeepFormat = CheckBox("CheckBoxKeepFormat", "Keep format", true,
                                  "Write each file in the encoding, byte-order mark and line breaks it was read with");
    CheckBox10->setChecked(false);
    CheckBox10->setEnabled(false);
    CheckBox7->hide();
    CheckBox6->hide();
    ComboBoxEncoding = ComboBox("ComboBoxEncoding", {"Automatic", "UTF-8"});
    for (const std::string_view name : kNamedEncodings)
        ComboBoxEncoding->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    ComboBoxEncoding->setToolTip("What a file without a byte-order mark is read and written in");
    column->addLayout(Row({Label("Save Options:"), CheckBox11, CheckBox4, CheckBox7, CheckBoxKeepFormat, CheckBox10,
                           CheckBox6, LabelFor("Files without a mark are:", ComboBoxEncoding), ComboBoxEncoding}));

    const QIcon chooseIcon = ChooseFolderIcon();
    const QIcon openIcon = OpenFolderIcon();
    Edit44 = Edit("Edit44");
    BitBtn1 = SmallButton("BitBtn1", "Select a folder to backup", chooseIcon);
    SpeedButton7 = SmallButton("SpeedButton7", "Open the backup folder", openIcon);
    Panel11 = Panel("Panel11", Row({LabelFor("Bac&kup folder:", Edit44), Edit44, BitBtn1, SpeedButton7}, false));
    column->addWidget(Panel11);

    Edit1 = Edit("Edit1");
    BitBtn2 = SmallButton("BitBtn2", "Select a folder to save results", chooseIcon);
    SpeedButton4 = SmallButton("SpeedButton4", "Open the results folder", openIcon);
    Panel3 = Panel("Panel3", Row({LabelFor("&Results folder:", Edit1), Edit1, BitBtn2, SpeedButton4}, false));
    Panel3->hide();
    column->addWidget(Panel3);
}
