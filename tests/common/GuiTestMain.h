#pragma once
// The main() of every window test, in place of QTEST_MAIN:
//
//     LEXMINT_GUI_TEST_MAIN(TestFrmMerge)
//
// Like QTEST_MAIN it runs the test object in a QApplication at 96 pixels per inch. On
// top of that:
// - windows are kept inside the work area and drawn in the suite's style, as the programs
//   have them (frame/DesktopApp.h);
// - a Qt warning fails the test function that caused it, unless the test expected it
//   with QTest::ignoreMessage. The windows must print none;
// - a modal window that stays open with no driver answering it (MessageBoxDriver,
//   ModalDialogDriver answer theirs within milliseconds) fails the running test function
//   with its title and text and is closed, so a regression that opens a box nobody
//   expected costs seconds, not the test library's watchdog and every later function;
// - the lines the offscreen platform plugin prints for requests it cannot carry out
//   (size hints, raising a window, grabbing the keyboard) are dropped: they tell about
//   the plugin, not about our windows, and appear under no real window system.

#include "frame/DesktopApp.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QTest>

namespace lexmint::testing {

inline QtMessageHandler &testLibMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline bool isOffscreenPluginNotice(const QString &message)
{
    static const QStringList notices = {
        QStringLiteral("This plugin does not support propagateSizeHints()"),
        QStringLiteral("This plugin does not support raise()"),
        QStringLiteral("This plugin does not support grabbing the keyboard"),
        QStringLiteral("This plugin does not support grabbing the mouse"),
        QStringLiteral("This plugin does not support setting window opacity"),
    };
    return QGuiApplication::platformName() == u"offscreen" && notices.contains(message);
}

inline void guardingMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && isOffscreenPluginNotice(message))
        return;
    // Registered just for this message: the test library then fails the running test
    // function, unless the test expects the message, which takes precedence.
    if (type == QtWarningMsg)
        QTest::failOnWarning(QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(message))));
    testLibMessageHandler()(type, context, message);
    if (type == QtCriticalMsg)
        QTest::qFail(qPrintable(QStringLiteral("Qt critical message: ") + message), context.file ? context.file : "",
                     context.line);
}

// Watches for a modal window that nobody answers; see above.
class UnexpectedModalGuard {
public:
    UnexpectedModalGuard()
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
        m_timer.start();
    }

private:
    // Long beside a driver's answer, short beside the watchdog; generous for a loaded
    // machine running tests under the sanitizers.
    static constexpr qint64 PatienceMs = 5000;

    static QString describe(QWidget *window)
    {
        QString text;
        if (auto *box = qobject_cast<QMessageBox *>(window))
            text = box->text();
        else
            for (const QLabel *label : window->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty())
                    text += (text.isEmpty() ? QString() : QStringLiteral(" / ")) + label->text();
        return QStringLiteral("an unexpected modal window \"%1\" (%2): %3")
            .arg(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()), text);
    }

    void check()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible()) {
            m_seen = nullptr;
            return;
        }
        if (window != m_seen) {
            m_seen = window;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < PatienceMs)
            return;
        m_seen = nullptr;
        const QString what = describe(window);
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

template <typename TestObject>
int runGuiTest(int argc, char **argv, const char *sourceFile)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    lexmint::UseSuiteStyle();
    lexmint::KeepWindowsInWorkArea();
    TestObject test;
    const UnexpectedModalGuard modalGuard;
    QTest::setMainSourcePath(sourceFile);
    // The test library installs its own message handler when it starts; ours goes in
    // front of it from then on.
    QTest::qInit(&test, argc, argv);
    testLibMessageHandler() = qInstallMessageHandler(guardingMessageHandler);
    const int result = QTest::qRun();
    qInstallMessageHandler(testLibMessageHandler());
    QTest::qCleanup();
    return result;
}

} // namespace lexmint::testing

#define LEXMINT_GUI_TEST_MAIN(TestObject)                                             \
    int main(int argc, char *argv[])                                                  \
    {                                                                                 \
        return lexmint::testing::runGuiTest<TestObject>(argc, argv, __FILE__);        \
    }
