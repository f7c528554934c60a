/*
 * Gives a label a click handler by watching its events through a filter object that is the label's
 * child.
 */
#include "ui/label_click.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

class LabelClickFilter final : public QObject {
public:
    LabelClickFilter(QLabel* label, std::function<void()> onClick) : QObject(label), onClick_(std::move(onClick)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* release = static_cast<QMouseEvent*>(event);
        // The cast holds because OnLabelClick installs the filter on a label only.
        const auto* label = static_cast<QLabel*>(watched);
        // The position is relative to the label, so a press that is dragged off it and released
        // outside does not count.
        if (release->button() == Qt::LeftButton && label->rect().contains(release->position().toPoint()))
            onClick_();
        // The label still gets the release itself.
        return false;
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

void OnLabelClick(QLabel* label, std::function<void()> onClick)
{
    label->installEventFilter(new LabelClickFilter(label, std::move(onClick)));
}
