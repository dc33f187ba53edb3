#pragma once

#include <QEvent>

// A window's system command (minimise, close...) as an event sent to the
// top-level window before it acts. Whoever filters the window's events may
// take the command over by accepting the event in its filter (returning true).
class SysCommandEvent : public QEvent
{
public:
    enum Command
    {
        ScMinimize = 61472,
        ScClose = 61536
    };

    explicit SysCommandEvent(Command command) : QEvent(eventType()), m_command(command) {}

    Command command() const { return m_command; }

    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

private:
    Command m_command;
};
