#include "ui/file_name_text.h"

#include <QTest>

// Names as the windows show them: UTF-8 where they are UTF-8, code page 1251 otherwise.
class TestFileNameText : public QObject {
    Q_OBJECT

  private slots:
    void namesAreShownAsTheirCodePage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("index.html") << QStringLiteral("index.html");
        QTest::newRow("UTF-8") << QByteArray("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.htm")
                               << QStringLiteral("привет.htm");
        QTest::newRow("code page 1251")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2.htm") << QStringLiteral("Привет.htm");
        // One byte that is no part of UTF-8 makes the whole name a code page 1251 one.
        QTest::newRow("mixed") << QByteArray("/home/\xD0\xBF/\xE0.htm")
                               << QStringLiteral("/home/Рї/а.htm");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void namesAreShownAsTheirCodePage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(fileNameText(std::string_view(bytes.constData(), bytes.size())), shown);
    }
};

QTEST_APPLESS_MAIN(TestFileNameText)
#include "test_file_name_text.moc"
