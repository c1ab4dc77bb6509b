#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the desktop's place for the schemes the program hands over: every request is
// recorded as the text of its URL, and nothing is launched.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QStringList urls;
    QList<QByteArray> encoded; // as the desktop gets them, with the name's own bytes

    UrlCatcher() {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }

  public slots:
    void open(const QUrl& url) {
        urls << url.toString();
        encoded << url.toEncoded();
    }

  private:
    static QStringList schemes() {
        return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                QStringLiteral("file")};
    }
};
