#pragma once

// Finds English left in a text meant for a Chinese reader.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kvm2::test {

/// The runs of two or more Latin letters in a text, leaving out quoted input ("..." and
/// “...”) and the allowed words (units, protocol names, port and file names).
inline QStringList EnglishWords(QString text, const QStringList& allowed = {}) {
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|“[^”]*”"));
    text.remove(quoted);
    for (const QString& word : allowed)
        text.remove(word);
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (auto it = letters.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

} // namespace kvm2::test
