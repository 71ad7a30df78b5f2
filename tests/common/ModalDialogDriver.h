#pragma once
// Drives the next modal dialog of a given class from a test, as MessageBoxDriver does for
// message boxes: once such a dialog is the active modal window, the handler gets it and
// works its controls. A handler may open further modal windows (answered by drivers of
// their own); a dialog the handler leaves open is rejected afterwards, so that the test
// goes on.
//
//     ModalDialogDriver<TInputTextDialog> driver([](TInputTextDialog *d) { d->OKBtn->click(); });
//     QVERIFY(InputText(...));
//     QVERIFY(driver.handled());

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

template <typename Dialog>
class ModalDialogDriver {
public:
    explicit ModalDialogDriver(std::function<void(Dialog *)> handler) : m_handler(std::move(handler))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer.stop();
            m_handled = true;
            QPointer<Dialog> guard(dialog);
            m_handler(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        });
        m_timer.start();
    }

    bool handled() const { return m_handled; }

private:
    std::function<void(Dialog *)> m_handler;
    QTimer m_timer;
    bool m_handled = false;
};
