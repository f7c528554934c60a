#include "platform/qt/qt_event_pump.h"

#include <QCoreApplication>

void QtEventPump::handlePendingEvents()
{
    const auto now = std::chrono::steady_clock::now();
    if (handledBefore_ && now - lastHandled_ < slice_)
        return;
    handledBefore_ = true;
    QCoreApplication::processEvents();
    lastHandled_ = std::chrono::steady_clock::now();
}
