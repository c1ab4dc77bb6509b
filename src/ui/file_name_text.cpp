/*
 * Decodes name bytes as strict UTF-8 and, if any sequence is invalid, decodes the same bytes again
 * from the start as windows-1251.
 */
#include "ui/file_name_text.h"

#include <QStringDecoder>

QString fileNameText(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), size));
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(QByteArrayView(bytes.data(), size));
}
