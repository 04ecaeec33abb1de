#pragma once

// Finds English left in a text meant for a Chinese reader.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kvm2::test {

/// Whether what stands in quotes ("..." and “...”), input that a message quotes, is read.
enum class Quotes { Read, Skipped };

/// The English words of a text: runs of Latin letters other than option names (--lang, -o),
/// placeholders in angle brackets, hexadecimal numbers, file names (IN.dat), words in capitals
/// (placeholders such as PORT, abbreviations such as CSV, MHz-like units are to be allowed)
/// and the allowed names.
inline QStringList EnglishWords(QString text, const QStringList& allowed = {},
                                Quotes quotes = Quotes::Read) {
    if (quotes == Quotes::Skipped)
        text.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|“[^”]*”")));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.remove(QRegularExpression(QStringLiteral("(?<![\\w-])--?[a-z][\\w-]*")));
    text.remove(QRegularExpression(QStringLiteral("\\b0x[0-9A-Fa-f]+\\b")));
    QStringList words;
    const QRegularExpression token(QStringLiteral("(?<!\\w)[A-Za-z][\\w.-]*"));
    const QRegularExpression fileName(QStringLiteral("\\.(dat|bin|csv|log)$"));
    const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        QString word = match.captured();
        while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char('-')))
            word.chop(1);
        if (!word.contains(letters) || word == word.toUpper() || word.contains(fileName) ||
            allowed.contains(word))
            continue;
        words << word;
    }
    return words;
}

} // namespace kvm2::test
