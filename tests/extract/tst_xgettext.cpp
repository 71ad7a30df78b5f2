#include <QtTest>
class TestXGetText : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestXGetText)
#include "tst_xgettext.moc"
