#include "frame/Mnemonics.h"
#include "GuiTestMain.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTest>

using namespace lexmint;

class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    void lettersPerScope()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *open = new QPushButton(QStringLiteral("Open"), &window);
        auto *options = new QPushButton(QStringLiteral("Options"), &window);
        auto *go = new QPushButton(QStringLiteral("&Go"), &window);
        auto *name = new QLabel(QStringLiteral("Name:"), &window);
        name->setBuddy(new QLineEdit(&window));
        auto *plain = new QLabel(QStringLiteral("Other"), &window);
        auto *saveAs = new QPushButton(QStringLiteral("save as gif"), &window);
        auto *tabs = new QTabWidget(&window);
        auto *first = new QWidget;
        auto *second = new QWidget;
        auto *fastFirst = new QCheckBox(QStringLiteral("Fast"), first);
        auto *fastSecond = new QCheckBox(QStringLiteral("Fast"), second);
        tabs->addTab(first, QStringLiteral("First"));
        tabs->addTab(second, QStringLiteral("Second"));
        // A page of another stack is shown together with the tab's pages.
        auto *stack = new QStackedWidget(&window);
        auto *page = new QWidget;
        auto *tune = new QCheckBox(QStringLiteral("Tune"), page);
        stack->addWidget(page);
        // A dialog the window owns is a window of its own.
        auto *dialog = new QDialog(&window);
        auto *ok = new QPushButton(QStringLiteral("Open"), dialog);
        for (QWidget *w : std::initializer_list<QWidget *>{open, options, go, name, plain, saveAs, tabs, stack})
            layout->addWidget(w);

        AssignMnemonics(&window);
        QCOMPARE(open->text(), QStringLiteral("&Open"));
        QCOMPARE(options->text(), QStringLiteral("O&ptions"));   // no word start left free
        QCOMPARE(go->text(), QStringLiteral("&Go"));               // kept
        QCOMPARE(name->text(), QStringLiteral("&Name:"));
        QCOMPARE(plain->text(), QStringLiteral("Other"));          // nothing to give the focus to
        QCOMPARE(saveAs->text(), QStringLiteral("save &as gif"));   // the tab took "s"
        QCOMPARE(tabs->tabText(0), QStringLiteral("&First"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&Second"));
        // The pages are never shown together: both may use the same letter, but none the
        // window's controls use.
        QCOMPARE(fastFirst->text(), QStringLiteral("Fas&t"));
        QCOMPARE(fastSecond->text(), QStringLiteral("Fas&t"));
        QCOMPARE(tune->text(), QStringLiteral("T&une"));
        QCOMPARE(ok->text(), QStringLiteral("Open"));

        // A changed text gets a letter again; the others keep theirs.
        open->setText(QStringLiteral("Open file"));
        AssignMnemonics(&window);
        QCOMPARE(open->text(), QStringLiteral("&Open file"));
        QCOMPARE(options->text(), QStringLiteral("O&ptions"));
        QCOMPARE(withoutMnemonic(QStringLiteral("Save && &close")), QStringLiteral("Save & close"));
    }

    void moreControlsThanLetters()
    {
        QWidget window;
        QList<QPushButton *> buttons;
        for (int i = 0; i < 40; ++i)
            buttons << new QPushButton(QStringLiteral("ab"), &window);
        AssignMnemonics(&window);
        QStringList marked;
        for (QPushButton *b : buttons)
            if (b->text().contains(QLatin1Char('&')))
                marked << b->text();
        QCOMPARE(marked, (QStringList{"&ab", "a&b"}));
    }
};

LEXMINT_GUI_TEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
