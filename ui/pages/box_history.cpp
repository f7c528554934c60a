#include "ui/pages/box_history.h"

#include "platform/settings_store.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace {

QString QStringOf(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string TextOf(const QString& text)
{
    return text.toStdU16String();
}

// The texts as the settings keep them: a JSON list of strings, newest first.
std::vector<std::u16string> ReadTexts(SettingsStore& settings, const std::string& name)
{
    std::vector<std::u16string> texts;
    const std::optional<std::string> saved = settings.readString(name);
    if (!saved)
        return texts;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*saved));
    for (const QJsonValue& value : document.array()) {
        const std::u16string text = TextOf(value.toString());
        if (!text.empty() && texts.size() < TextHistory::kKept &&
            std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(text);
    }
    return texts;
}

// Owned by the box, so that its history goes with it.
class HistoryHolder final : public QObject {
public:
    HistoryHolder(QLineEdit* box, SettingsStore& settings)
        : QObject(box), history(settings, box->objectName().toStdString())
    {
    }
    TextHistory history;
};

void FillMenu(QMenu* menu, QLineEdit* box, TextHistory& history)
{
    menu->clear();
    for (const std::u16string& text : history.texts()) {
        QAction* item = menu->addAction(QStringOf(text));
        QObject::connect(item, &QAction::triggered, box, [box, value = QStringOf(text)] {
            box->setText(value);
            box->setFocus();
        });
    }
    if (history.texts().empty())
        menu->addAction("No texts yet")->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction("Clear history");
    clear->setEnabled(!history.texts().empty());
    QObject::connect(clear, &QAction::triggered, box, [&history] { history.clear(); });
}

}  // namespace

TextHistory::TextHistory(SettingsStore& settings, std::string boxName)
    : settings_(settings), name_("History" + std::move(boxName)), texts_(ReadTexts(settings, name_))
{
}

void TextHistory::remember(const std::u16string& text)
{
    if (text.empty())
        return;
    texts_.erase(std::remove(texts_.begin(), texts_.end(), text), texts_.end());
    texts_.insert(texts_.begin(), text);
    if (texts_.size() > kKept)
        texts_.resize(kKept);
    save();
}

void TextHistory::clear()
{
    texts_.clear();
    save();
}

void TextHistory::save()
{
    QJsonArray list;
    for (const std::u16string& text : texts_)
        list.append(QStringOf(text));
    settings_.writeString(name_, QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString());
}

TextHistory& AttachHistory(QLineEdit* box, SettingsStore& settings)
{
    auto* holder = new HistoryHolder(box, settings);
    TextHistory& history = holder->history;
    auto* menu = new QMenu(box);
    menu->setObjectName(box->objectName() + "History");
    QAction* open = box->addAction(box->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(box->objectName() + "HistoryButton");
    open->setToolTip("Recent texts");
    QObject::connect(open, &QAction::triggered, box, [box, menu, &history] {
        FillMenu(menu, box, history);
        menu->popup(box->mapToGlobal(box->rect().bottomRight()) - QPoint(menu->sizeHint().width(), 0));
    });
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, &history] { history.remember(TextOf(box->text())); });
    return history;
}
