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
// - the lines the offscreen platform plugin prints for requests it cannot carry out
//   (size hints, raising a window, grabbing the keyboard) are dropped: they tell about
//   the plugin, not about our windows, and appear under no real window system.

#include "frame/DesktopApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRegularExpression>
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

template <typename TestObject>
int runGuiTest(int argc, char **argv, const char *sourceFile)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    lexmint::UseSuiteStyle();
    lexmint::KeepWindowsInWorkArea();
    TestObject test;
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
