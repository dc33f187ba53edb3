#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Answers the modal boxes a test opens, from inside the event loop each box
// runs: while it lives, it looks for a showing modal widget every 10 ms and
// hands it to `answer` (only the first one with Once, every one with EveryBox).
// A box that `answer` leaves open is rejected, so that a failed check inside it
// never leaves the test hanging in exec(); closedLeftOpen() then tells, so a
// test of a press that should close the box can see that it did not.
class ModalAnswerer
{
public:
    enum Repeat
    {
        Once,
        EveryBox
    };

    explicit ModalAnswerer(std::function<void(QWidget *)> answer, Repeat repeat = Once)
        : m_answer(std::move(answer)), m_repeat(repeat)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }

    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

    // How many boxes `answer` left open and this answerer had to close.
    int closedLeftOpen() const { return m_closedLeftOpen; }

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        if (m_repeat == Once)
            m_timer.stop();
        m_answer(box);
        if (!box->isVisible())
            return;
        ++m_closedLeftOpen;
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->done(QDialog::Rejected);
        else
            box->close();
    }

    std::function<void(QWidget *)> m_answer;
    Repeat m_repeat;
    int m_closedLeftOpen = 0;
    QTimer m_timer;
};
