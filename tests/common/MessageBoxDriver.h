#pragma once
// Answers the next modal message box from a test: once the box is shown, the handler
// looks at it and presses a button or closes it. Use before the call that shows the box:
//
//     MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
//     QVERIFY(ConfirmDialog(...));
//     QVERIFY(driver.handled());

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

class MessageBoxDriver {
public:
    explicit MessageBoxDriver(std::function<void(QMessageBox *)> handler) : m_handler(std::move(handler))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_timer.stop();
            m_text = box->text();
            m_title = box->windowTitle();
            m_handled = true;
            QPointer<QMessageBox> guard(box);
            m_handler(box);
            // A handler that only looked at the box still lets the test go on.
            if (guard && guard->isVisible())
                guard->close();
        });
        m_timer.start();
    }

    bool handled() const { return m_handled; }
    const QString &text() const { return m_text; }
    const QString &title() const { return m_title; }

private:
    std::function<void(QMessageBox *)> m_handler;
    QTimer m_timer;
    bool m_handled = false;
    QString m_text;
    QString m_title;
};
